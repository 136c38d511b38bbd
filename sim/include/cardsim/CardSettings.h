#pragma once
// The settings the control commands (group 0xA2) change on the card, kept so
// that tests and the program's log can see what arrived.
#include <cstdint>
#include <functional>
#include <string>

#include "cardsim/Bytes.h"

namespace cardsim {

class CardSim;

struct CardSettings {
    unsigned resets = 0;
    Bytes clock;           // last 8 BCD bytes of a clock setting
    int screenOn = -1;     // last forced state, -1: never forced
    Bytes timingTable;     // count byte and entries as received
    bool timingCancelled = false;
    Bytes brightness;      // 49 bytes
    Bytes screenLock;      // 2 bytes
    Bytes programLock;     // 10 or 11 bytes
    Bytes password;        // 12 bytes of the last setting
    Bytes passwordDeleted; // 6 bytes
    int delayTime = -1;
    Bytes buttonFunction;  // 6 bytes
    Bytes timingReset;     // 11 bytes
    Bytes displayMode;     // 6 bytes
    int speed = -1;
    int screenAddress = -1;
    Bytes relay;           // 2 bytes
    Bytes volume;          // 12 bytes
    Bytes firmware;        // 4 bytes
};

// Registers the setting handlers of group 0xA2 (queries keep the built-in
// answers). report, when given, receives one line per change.
void installCardSettings(CardSim& sim, std::function<void(const std::string&)> report = nullptr);

// Both of the above, the reading of stored program files and the dynamic
// areas (cardsim/DynamicAreas.h).
void installCardState(CardSim& sim, const std::string& persistDir = "",
                      std::function<void(const std::string&)> report = nullptr);

}  // namespace cardsim

#pragma once
// Faults for every request or for the Nth only, as the program's command line
// gives them, laid onto the card's scripted faults and answers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "cardsim/Fault.h"

namespace cardsim {

class CardSim;

struct FaultPlan {
    Fault fault;                     // its fields combine
    std::optional<uint16_t> refuse;  // refuse with this card error code in place of the answer
    size_t at = 0;                   // 0: every request; n: only the nth (1: the first)

    // Scripts the faults on sim. Requests are counted from 1, from this call
    // on, in arrival order over every transport and connection, undecodable
    // frames and identification searches included (applied to a fresh card,
    // the nth is the one logged as #n-1).
    // A refusal for every request leaves undecodable frames unanswered.
    void applyTo(CardSim& sim) const;
    // One line for the program's log, e.g. "delay 500 ms, bad CRC, every request".
    std::string describe() const;
};

}  // namespace cardsim

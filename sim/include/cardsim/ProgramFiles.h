#pragma once
// The card's reading of the program files it stores: every completed `ofs`
// write of type 0 (its CRC-32 already checked by the file store) is decoded,
// on a generation-5 card from header to pages; on a generation-6 card once
// the program file "Xnnn" and its data file "Dnnn" (type 9) are both stored,
// in either order, from header to the pages in the data file. Decode errors
// are logged and kept with the view; they never refuse the file.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cardsim/ClockSensorView.h"
#include "cardsim/PixelFormat.h"
#include "cardsim/ProgramView.h"

namespace cardsim {

class CardSim;

struct ProgramFiles {
    // Set by setProgramScreen; until then the card reads for colour mode 2,
    // its own type's pixel mode and dual pixel 1.
    ScreenFormat screen;
    bool screenSet = false;
    std::string showDir;   // when set, PNGs of each program go to showDir/NAME/
    ShowMoment moment;     // what clocks and sensors show in the pictures
    std::map<std::string, ProgramView> views;  // the last program stored under each name
    size_t decoded = 0;    // programs seen since the card started
    std::function<void(const std::string&)> report;
};

// Starts decoding on sim (installCardState does this too). report, when
// given, receives the decode result and every error, one line each.
void installProgramFiles(CardSim& sim, std::function<void(const std::string&)> report = nullptr);

void setProgramScreen(CardSim& sim, const ScreenFormat& screen);
void setShowDir(CardSim& sim, const std::string& dir);
void setShowMoment(CardSim& sim, const ShowMoment& moment);

// The view of the last program stored under name; nullopt when none was.
std::optional<ProgramView> programView(CardSim& sim, const std::string& name);
// Names with a view, in order.
std::vector<std::string> programNames(CardSim& sim);

// "--screen C,P,D": colour mode 1-4; P the pixel mode (0, 3, 4 or 5) or a
// controller type (0x0051) whose mode the card's table gives; dual-pixel value.
std::optional<ScreenFormat> parseScreen(const std::string& text);

}  // namespace cardsim

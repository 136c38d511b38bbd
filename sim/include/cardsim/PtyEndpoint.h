#pragma once
// The card's serial side: a pseudo-terminal whose slave path the library opens
// as its serial port. The card works the master.
#include <string>
#include <termios.h>
#include <thread>

#include "cardsim/CardSim.h"
#include "cardsim/Io.h"

namespace cardsim {

class PtyEndpoint {
public:
    explicit PtyEndpoint(CardSim& sim, Millis rawFlush = Millis{250});
    ~PtyEndpoint();
    PtyEndpoint(const PtyEndpoint&) = delete;
    PtyEndpoint& operator=(const PtyEndpoint&) = delete;

    // Opens the pty (raw mode) and starts serving; false (see error()) on failure.
    bool start();
    void stop();
    const std::string& slavePath() const { return slavePath_; }
    const std::string& error() const { return error_; }
    // The line settings as the other side last set them; false when unreadable.
    bool lineSettings(termios& t) const;

private:
    CardSim& sim_;
    Millis rawFlush_;
    int master_ = -1;
    int slaveHold_ = -1;  // keeps the line up while the library has it closed
    std::string slavePath_;
    std::string error_;
    StopSignal stop_;
    std::thread thread_;
};

}  // namespace cardsim

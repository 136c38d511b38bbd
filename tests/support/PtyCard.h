#pragma once
// A simulated card with its file stores and settings on a pseudo-terminal,
// for end-to-end tests of the serial (`_uart`) exports.
#include <cstddef>

#include "StatefulSimCard.h"
#include "cardsim/PtyEndpoint.h"

class PtyCard : public StatefulSimCard {
public:
    explicit PtyCard(cardsim::Identity id = cardsim::Identity::gen6()) : StatefulSimCard(id), pty(sim) {
        started = pty.start();
    }

    const char* path() const { return pty.slavePath().c_str(); }

    size_t count() const { return sim.requests().size(); }

    cardsim::PtyEndpoint pty;
    bool started = false;
};

// Baud index of the tests: 57600 keeps the pause after every write short.
constexpr int kFastBaud = 2;

#pragma once
// A simulated card with its file stores and settings on a pseudo-terminal,
// for end-to-end tests of the serial (`_uart`) exports.
#include <cstdint>
#include <string>
#include <vector>

#include "cardsim/CardSettings.h"
#include "cardsim/CardSim.h"
#include "cardsim/FileStores.h"
#include "cardsim/PtyEndpoint.h"

class PtyCard {
public:
    explicit PtyCard(cardsim::Identity id = cardsim::Identity::gen6()) : sim(id), pty(sim) {
        cardsim::installCardState(sim);
        started = pty.start();
    }

    const char* path() const { return pty.slavePath().c_str(); }

    std::vector<cardsim::Request> commands(uint8_t group, uint8_t code) const {
        std::vector<cardsim::Request> out;
        for (auto& r : sim.requests()) {
            if (r.kind != cardsim::RequestKind::Search && r.group == group && r.code == code) out.push_back(r);
        }
        return out;
    }
    size_t count() const { return sim.requests().size(); }

    template <class F>
    auto stores(F&& f) {
        return sim.withState([&](cardsim::CardState& s) { return f(s.ext<cardsim::FileStores>()); });
    }

    mutable cardsim::CardSim sim;
    cardsim::PtyEndpoint pty;
    bool started = false;
};

// Baud index of the tests: 57600 keeps the pause after every write short.
constexpr int kFastBaud = 2;

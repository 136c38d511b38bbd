#pragma once
// What the loopback and pseudo-terminal test cards share: a simulated card with
// its file stores and settings, and the views the tests read back from it.
#include <cstdint>
#include <vector>

#include "cardsim/CardSettings.h"
#include "cardsim/CardSim.h"
#include "cardsim/FileStores.h"

class StatefulSimCard {
public:
    explicit StatefulSimCard(cardsim::Identity id) : sim(id) { cardsim::installCardState(sim); }

    // Requests after the identification, in arrival order.
    std::vector<cardsim::Request> commands() const {
        std::vector<cardsim::Request> out;
        for (auto& r : sim.requests()) {
            if (r.kind != cardsim::RequestKind::Search) out.push_back(r);
        }
        return out;
    }
    std::vector<cardsim::Request> commands(uint8_t group, uint8_t code) const {
        std::vector<cardsim::Request> out;
        for (auto& r : commands()) {
            if (r.group == group && r.code == code) out.push_back(r);
        }
        return out;
    }

    template <class F>
    auto stores(F&& f) {
        return sim.withState([&](cardsim::CardState& s) { return f(s.ext<cardsim::FileStores>()); });
    }
    template <class F>
    auto settings(F&& f) {
        return sim.withState([&](cardsim::CardState& s) { return f(s.ext<cardsim::CardSettings>()); });
    }

    mutable cardsim::CardSim sim;
};

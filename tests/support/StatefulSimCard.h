#pragma once
// What the loopback and pseudo-terminal test cards share: a simulated card with
// its file stores and settings, and the views the tests read back from it.
#include <cstddef>
#include <cstdint>
#include <tuple>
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

// (offset, file bytes, last flag) of a write chunk.
using WriteChunk = std::tuple<uint32_t, size_t, int>;

// Every chunk of group 0xA1 and the given code the card received, in order.
inline std::vector<WriteChunk> chunksOf(const StatefulSimCard& card, uint8_t code) {
    std::vector<WriteChunk> out;
    for (auto& r : card.commands(0xA1, code)) {
        const uint32_t offset =
            r.data[5] | r.data[6] << 8 | r.data[7] << 16 | static_cast<uint32_t>(r.data[8]) << 24;
        out.emplace_back(offset, r.data.size() - 9, r.data[4]);
    }
    return out;
}

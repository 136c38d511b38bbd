#pragma once
// A simulated card with its file stores and settings, served on a loopback
// TCP port for end-to-end tests of the command exports.
#include <cstdint>
#include <string>
#include <vector>

#include "cardsim/CardSettings.h"
#include "cardsim/CardSim.h"
#include "cardsim/FileStores.h"
#include "cardsim/TcpServer.h"

class LoopbackCard {
public:
    explicit LoopbackCard(cardsim::Identity id = cardsim::Identity::gen6()) : sim(id), server(sim) {
        cardsim::installCardState(sim);
        started = server.start();
    }

    int port() const { return server.port(); }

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
    size_t searches() const {
        size_t n = 0;
        for (auto& r : sim.requests()) n += r.kind == cardsim::RequestKind::Search;
        return n;
    }

    // The search of the identification and a ping are both A2/00: skip the first.
    void scriptPingAnswer(const cardsim::Answer& a) {
        sim.scriptAnswer(cardsim::Match::command(0xA2, 0x00), cardsim::Answer::pass(), 1);
        sim.scriptAnswer(cardsim::Match::command(0xA2, 0x00), a, 1);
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
    cardsim::TcpServer server;
    bool started = false;
};

inline const char* kLoopback = "127.0.0.1";

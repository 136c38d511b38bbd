#pragma once
// A simulated card with its file stores and settings, served on a loopback
// TCP port for end-to-end tests of the command exports.
#include <cstddef>

#include "StatefulSimCard.h"
#include "cardsim/TcpServer.h"

class LoopbackCard : public StatefulSimCard {
public:
    explicit LoopbackCard(cardsim::Identity id = cardsim::Identity::gen6()) : StatefulSimCard(id), server(sim) {
        started = server.start();
    }

    int port() const { return server.port(); }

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

    cardsim::TcpServer server;
    bool started = false;
};

inline const char* kLoopback = "127.0.0.1";

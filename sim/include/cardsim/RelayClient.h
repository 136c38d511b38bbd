#pragma once
// The card connecting out to a relay server: it answers the relay's
// identification (search answer, on generation 5 also the A4/02 network
// answer; or a "tel" announcement), sends heartbeat frames on a schedule and
// answers, or echoes, whatever a client sends through the relay.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "cardsim/CardSim.h"
#include "cardsim/Io.h"

namespace cardsim {

class RelaySession;

class RelayClient {
public:
    struct Options {
        std::string host = "127.0.0.1";
        uint16_t port = 0;
        std::string telId;           // non-empty: announce "tel" + id instead of the search answer
        bool telOnConnect = false;   // announce right after connecting, not in answer to the search
        Millis heartbeatEvery{0};    // 0: no heartbeats
        Bytes heartbeatData;         // data of each heartbeat frame
        bool echo = false;           // once identified, send back every byte received
        Millis rawFlush{250};
    };
    RelayClient(CardSim& sim, Options o);
    ~RelayClient();
    RelayClient(const RelayClient&) = delete;
    RelayClient& operator=(const RelayClient&) = delete;

    // Connects and starts serving; false (see error()) when the connect fails.
    bool start();
    // Closes the link.
    void stop();
    const std::string& error() const { return error_; }

    bool identified() const { return identified_.load(); }
    bool waitIdentified(Millis timeout) const;
    // The relay (or a fault) ended the link.
    bool closed() const { return closed_.load(); }
    bool waitClosed(Millis timeout) const;
    size_t heartbeatsSent() const { return heartbeats_.load(); }
    // Bytes of the card's own, written on the link; false when it is down.
    bool send(const Bytes& b);
    bool sendHeartbeat();
    // The announcement this card sends in "tel" mode: "tel" + 11 id bytes.
    Bytes telMessage() const;

private:
    friend class RelaySession;
    void markIdentified();

    CardSim& sim_;
    Options opt_;
    int fd_ = -1;
    std::string error_;
    StopSignal stop_;
    std::thread thread_;
    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    RelaySession* session_ = nullptr;
    std::atomic<bool> identified_{false};
    std::atomic<bool> closed_{false};
    std::atomic<size_t> heartbeats_{0};
};

}  // namespace cardsim

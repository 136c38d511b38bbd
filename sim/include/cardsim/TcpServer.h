#pragma once
// The card's TCP side: listens on a loopback port and serves every connection
// on a thread of its own.
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "cardsim/CardSim.h"
#include "cardsim/Io.h"

namespace cardsim {

class TcpServer {
public:
    struct Options {
        std::string address = "127.0.0.1";
        uint16_t port = 0;   // 0: the system picks
        int backlog = 16;
        Millis rawFlush{250};
    };
    explicit TcpServer(CardSim& sim);
    TcpServer(CardSim& sim, Options o);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Binds, listens and starts accepting; false (see error()) on failure.
    bool start();
    void stop();
    uint16_t port() const { return port_; }
    const std::string& error() const { return error_; }

    // The next count accepts wait d first.
    void delayAccepts(Millis d, int count = 1);
    // Closes every open connection (the listener stays).
    void dropConnections();
    size_t accepted() const { return accepted_.load(); }
    size_t openConnections() const;

private:
    struct Conn {
        int fd = -1;
        std::thread thread;
        std::atomic<bool> done{false};
        std::unique_ptr<StopSignal> stop;
    };
    void acceptLoop();
    void reap(bool all);

    CardSim& sim_;
    Options opt_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::string error_;
    StopSignal stop_;
    std::thread acceptThread_;
    mutable std::mutex m_;
    std::list<std::unique_ptr<Conn>> conns_;
    Millis acceptDelay_{0};
    int acceptDelayCount_ = 0;
    std::atomic<size_t> accepted_{0};
    bool started_ = false;
};

}  // namespace cardsim

#pragma once
// Shared pieces of the relay benchmarks: a simulated card that connects to
// the relay and identifies itself, an echoing card end, and the two roads a
// benchmark compares (the relay, a plain forwarder).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "cardsim/CardSim.h"
#include "cardsim/Identity.h"
#include "relay/CardRegistry.h"
#include "relay/RelayServer.h"
#include "loopback_sockets.h"

namespace relaybench {

using benchsock::Accept;
using benchsock::Connect;
using benchsock::FreePort;
using benchsock::Listen;
using benchsock::NoDelay;
using benchsock::ReadExact;
using benchsock::WriteAll;

// One request frame: bytes up to the end byte.
inline cardsim::Bytes ReadFrame(int fd) {
    cardsim::Bytes f;
    uint8_t c;
    while (recv(fd, &c, 1, 0) == 1) {
        f.push_back(c);
        if (c == 0x5A && f.size() > 8) return f;
    }
    return {};
}

// Connects to the relay's card port as the simulated card and answers the
// identification with the simulator's own frames; the socket, or -1.
inline int ConnectSimCard(int serverPort, cardsim::CardSim& sim) {
    int fd = Connect(serverPort);
    if (fd < 0) return -1;
    int rounds = sim.identity().generation6() ? 1 : 2;
    for (int i = 0; i < rounds; ++i) {
        cardsim::Bytes req = ReadFrame(fd);
        cardsim::Bytes ans = req.empty() ? cardsim::Bytes{} : sim.handle(req);
        if (ans.empty() || !WriteAll(fd, ans.data(), ans.size())) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

inline int WaitPort(const std::string& barcode, int timeoutMs = 10000) {
    for (int t = 0; t < timeoutMs; t += 5) {
        int p = LookupCardPort(barcode.c_str());
        if (p > 0) return p;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

// A run starts only when the sessions of the one before have left the registry.
inline void WaitSessionsEnded() {
    for (int t = 0; t < 10000 && LiveCardSessions() > 0; t += 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Echoes everything until the peer closes.
inline void Echo(int fd) {
    std::vector<uint8_t> buf(65536);
    for (;;) {
        ssize_t n = recv(fd, buf.data(), buf.size(), 0);
        if (n <= 0 || !WriteAll(fd, buf.data(), static_cast<size_t>(n))) return;
    }
}

// A plain forwarder: accepts one client and connects it to targetPort, one
// thread per direction with blocking reads and writes.
class PlainForwarder {
public:
    explicit PlainForwarder(int targetPort) : target_(targetPort) {
        listen_ = Listen(port_);
        thread_ = std::thread([this] { Run(); });
    }
    ~PlainForwarder() {
        shutdown(listen_, SHUT_RDWR);
        thread_.join();
        close(listen_);
    }
    int port() const { return port_; }

private:
    static void Pump(int from, int to) {
        std::vector<uint8_t> buf(65536);
        for (;;) {
            ssize_t n = recv(from, buf.data(), buf.size(), 0);
            if (n <= 0 || !WriteAll(to, buf.data(), static_cast<size_t>(n))) break;
        }
        shutdown(to, SHUT_WR);
    }
    void Run() {
        int client = Accept(listen_);
        if (client < 0) return;
        int up = Connect(target_);
        std::thread a(Pump, client, up);
        std::thread b(Pump, up, client);
        a.join();
        b.join();
        close(client);
        close(up);
    }
    int target_;
    int port_ = 0;
    int listen_ = -1;
    std::thread thread_;
};

// Runs drive(client) on a client of a fresh relay whose generation-6 card
// echoes everything; noDelay sets TCP_NODELAY on the card's and the client's socket.
template <class Drive>
void RunThroughRelay(benchmark::State& state, const char* barcode, bool noDelay, Drive drive) {
    int port = FreePort();
    int handle = StartRelayServer(port);
    cardsim::CardSim sim(cardsim::Identity::gen6(0x0062, barcode));
    int card = ConnectSimCard(port, sim);
    int relayPort = WaitPort(barcode);
    int client = relayPort > 0 ? Connect(relayPort) : -1;
    if (card < 0 || client < 0) {
        state.SkipWithError(card < 0 ? "card not identified" : "no relay port");
        StopRelayServer(handle);
        return;
    }
    if (noDelay) {
        NoDelay(card);
        NoDelay(client);
    }
    std::thread echo(Echo, card);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    drive(client);
    close(client);
    StopRelayServer(handle);
    echo.join();  // the channel's end closes the card
    close(card);
    WaitSessionsEnded();
}

// The same traffic through a PlainForwarder to an echoing socket.
template <class Drive>
void RunThroughForwarder(bool noDelay, Drive drive) {
    int echoPort = 0;
    int echoListen = Listen(echoPort);
    std::thread echo([echoListen, noDelay] {
        int fd = Accept(echoListen);
        if (fd >= 0) {
            if (noDelay) NoDelay(fd);
            Echo(fd);
            close(fd);
        }
    });
    std::unique_ptr<PlainForwarder> fwd(new PlainForwarder(echoPort));
    int client = Connect(fwd->port());
    if (noDelay) NoDelay(client);
    drive(client);
    shutdown(client, SHUT_WR);
    fwd.reset();
    close(client);
    echo.join();
    close(echoListen);
}

inline long StatusField(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    }
    return -1;
}

inline void RaiseFileLimit() {
    rlimit r;
    if (getrlimit(RLIMIT_NOFILE, &r) == 0) {
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &r);
    }
}

}  // namespace relaybench

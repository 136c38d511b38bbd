#include "relay/RelayServer.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <sys/socket.h>

#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include "platform/SocketStartup.h"
#include "platform/TcpListener.h"
#include "relay/CardIdentify.h"
#include "relay/CardRegistry.h"
#include "relay/Channel.h"

std::atomic<int> g_serverRunning{0};
std::atomic<uint64_t> g_serverEpoch{0};

namespace {

// A thousand cards reconnecting after a restart must not queue for minutes.
constexpr int kCardBacklog = SOMAXCONN;
constexpr int kClientBacklog = 2;
constexpr int kBindRetries = 5;
constexpr int kBindRetryMs = 200;
constexpr int kAcceptPauseMs = 5;
constexpr int64_t kRefusalLineMs = 1000;
// Identification may take two send and answer waits (3 s + 4 s each); a
// channel ends within a round and its client-accept wait of 1 s.
constexpr int kUnloadWaitMs = 16000;

std::atomic<int> g_liveSessions{0};
std::atomic<uint64_t> g_nextSession{1};

struct AcceptThreads {
    boost::mutex mutex;
    std::map<int, std::unique_ptr<boost::thread>> byHandle;
    int next = 1;
};

AcceptThreads& TheAcceptThreads() {
    static AcceptThreads threads;
    return threads;
}

void PauseMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Counts a session from before its thread starts until its last step.
struct LiveSession {
    ~LiveSession() { g_liveSessions.fetch_sub(1); }
};

// Gives the place among the unidentified sessions back when identification ends.
struct UnidentifiedPlace {
    std::shared_ptr<std::atomic<int>> count;
    void leave() {
        if (count) {
            count->fetch_sub(1);
            count.reset();
        }
    }
    ~UnidentifiedPlace() { leave(); }
};

int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// One line a second at most, however many connections a flood brings.
void NoteRefusedConnection() {
    static std::atomic<uint64_t> refused{0};
    static std::atomic<int64_t> lastLineMs{INT64_MIN / 2};
    refused.fetch_add(1);
    const int64_t now = SteadyMs();
    int64_t last = lastLineMs.load();
    if (now - last < kRefusalLineMs || !lastLineMs.compare_exchange_strong(last, now)) {
        return;
    }
    std::printf("relay: %d card connections wait for identification; %llu more closed at once\n",
                kMaxUnidentifiedSessions, static_cast<unsigned long long>(refused.exchange(0)));
    std::fflush(stdout);
}

void StartCardSession(int cardSock, uint64_t epoch, const std::shared_ptr<std::atomic<int>>& unidentified) {
    if (unidentified->fetch_add(1) >= kMaxUnidentifiedSessions) {
        unidentified->fetch_sub(1);
        platform::CloseTcp(cardSock);
        NoteRefusedConnection();
        return;
    }
    g_liveSessions.fetch_add(1);
    try {
        boost::thread session(CardSessionThread, cardSock, epoch, unidentified);
        session.detach();
    } catch (const std::exception&) {
        g_liveSessions.fetch_sub(1);
        unidentified->fetch_sub(1);
        platform::CloseTcp(cardSock);
    }
}

ServerRun RunOf(uint64_t epoch) { return ServerRun{&g_serverRunning, &g_serverEpoch, epoch}; }

// Built at load, before anything a session touches, so that it is destroyed
// first: unloading stops every loop and waits, bounded, for live sessions
// before the registry and its mutex go away.
struct RelayUnloadGuard {
    RelayUnloadGuard() {
        (void)TheCardRegistry();
        (void)TheAcceptThreads();
    }
    ~RelayUnloadGuard() {
        g_serverRunning.store(0);
        std::map<int, std::unique_ptr<boost::thread>> threads;
        {
            AcceptThreads& a = TheAcceptThreads();
            boost::unique_lock<boost::mutex> lock(a.mutex);
            threads.swap(a.byHandle);
        }
        for (auto& entry : threads) {
            entry.second->join();
        }
        for (int waited = 0; g_liveSessions.load() > 0 && waited < kUnloadWaitMs; waited += 10) {
            PauseMs(10);
        }
    }
};

RelayUnloadGuard g_relayUnloadGuard;

}  // namespace

int LiveCardSessions() { return g_liveSessions.load(); }

void AcceptCardsThread(int listenSock, uint64_t epoch) {
    const ServerRun run = RunOf(epoch);
    auto unidentified = std::make_shared<std::atomic<int>>(0);
    while (run.live()) {
        int rc = platform::SetSocketNonBlocking(listenSock);
        if (rc != 0) {
            std::printf("ioctlsocket failed with error: %ld\n", static_cast<long>(rc));
            break;
        }
        PauseMs(kAcceptPauseMs);
        // Every connection waiting now; cards that come together are not held back.
        for (;;) {
            int card = platform::AcceptTcp(listenSock, true);
            if (card < 0) {
                break;
            }
            StartCardSession(card, epoch, unidentified);
        }
    }
    platform::CloseTcp(listenSock);
}

void CardSessionThread(int cardSock, uint64_t epoch, std::shared_ptr<std::atomic<int>> unidentified) {
    LiveSession live;
    UnidentifiedPlace place{std::move(unidentified)};
    const ServerRun run = RunOf(epoch);
    const uint64_t session = g_nextSession.fetch_add(1);
    int generation = 0;
    std::string barcode;
    int rc = IdentifyCard(cardSock, generation, barcode, &run);
    place.leave();
    if (!run.live()) {
        platform::CloseTcp(cardSock);  // the server stopped meanwhile: nothing to report
        return;
    }
    if (rc != 0) {
        platform::CloseTcp(cardSock);
        std::printf("error:%d\n", rc);
        std::fflush(stdout);
        return;
    }
    int relaySock = platform::OpenEphemeralBoundSocket();
    int port = relaySock >= 0 ? platform::LocalPortOf(relaySock) : -1;
    if (port > 0) {
        PublishCardPort(barcode, port);
    }
    bool channelRan = false;
    if (port > 0 && platform::ListenOn(relaySock, kClientBacklog) == 0) {
        RunChannel(relaySock, cardSock, port, run, session);
        channelRan = true;
    }
    EraseCardHeartbeat(session);
    if (port > 0) {
        WithdrawCardPort(barcode, port);
    }
    if (!channelRan) {
        platform::CloseTcp(cardSock);
    }
    platform::CloseTcp(relaySock);
}

int StartRelayServer(int port) {
    if (SocketLayerStart() != 0) {
        return 0;
    }
    g_serverRunning.store(1);
    if (port <= 0 || port > 65535) {
        return 0;  // cut to 16 bits it would listen where nobody looks
    }
    int listenSock = platform::OpenTcpListener(static_cast<uint16_t>(port), kCardBacklog, kBindRetries,
                                               kBindRetryMs);
    if (listenSock < 0) {
        return 0;
    }
    AcceptThreads& a = TheAcceptThreads();
    boost::unique_lock<boost::mutex> lock(a.mutex);
    int handle = a.next;
    while (handle <= 0 || a.byHandle.count(handle) != 0) {
        handle = handle <= 0 || handle == INT_MAX ? 1 : handle + 1;
    }
    a.next = handle == INT_MAX ? 1 : handle + 1;
    try {
        a.byHandle[handle] = std::make_unique<boost::thread>(AcceptCardsThread, listenSock, g_serverEpoch.load());
    } catch (const std::exception&) {
        a.byHandle.erase(handle);
        platform::CloseTcp(listenSock);
        return 0;
    }
    return handle;
}

int StopRelayServer(int handle) {
    // Before the flag: a start that follows at once takes the new epoch.
    g_serverEpoch.fetch_add(1);
    if (g_serverRunning.exchange(0) != 0 && handle != 0) {
        std::unique_ptr<boost::thread> thread;
        {
            AcceptThreads& a = TheAcceptThreads();
            boost::unique_lock<boost::mutex> lock(a.mutex);
            auto it = a.byHandle.find(handle);
            if (it != a.byHandle.end()) {
                thread = std::move(it->second);
                a.byHandle.erase(it);
            }
        }
        if (thread) {
            thread->join();
        }
    }
    // The clean-up's own result: -1 when nobody had started the sockets.
    int users = SocketLayerUsers();
    SocketLayerCleanup();
    return users > 0 ? 0 : -1;
}

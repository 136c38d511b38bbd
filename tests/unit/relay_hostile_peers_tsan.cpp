// The relay against peers that do not play along: a flood of connections that
// never identify, a client that stops reading while its card goes on sending,
// and a stop followed at once by a start.
#include <gtest/gtest.h>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RelaySimCard.h"
#include "relay/CardRegistry.h"
#include "relay/Channel.h"
#include "relay/RelayServer.h"

using namespace relaytest;

namespace {

size_t EntriesIn(const char* dir) {
    size_t n = 0;
    if (DIR* d = opendir(dir)) {
        while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}
size_t Threads() { return EntriesIn("/proc/self/task"); }
size_t Descriptors() { return EntriesIn("/proc/self/fd"); }

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Room for the flood's sockets and the relay's ends of them.
bool RaiseDescriptorLimit(rlim_t want) {
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0) return false;
    if (r.rlim_cur >= want) return true;
    if (r.rlim_max != RLIM_INFINITY && r.rlim_max < want) return false;
    r.rlim_cur = want;
    return setrlimit(RLIMIT_NOFILE, &r) == 0;
}

bool PortRefuses(int port) {
    int fd = Connect(port);
    bool refused = fd < 0;
    Close(fd);
    return refused;
}

// A card that connects again whenever the relay closes it before identifying it,
// as cards do, until it is identified or the time is up.
std::unique_ptr<SimCard> ConnectUntilIdentified(int serverPort, const std::string& barcode, int timeoutMs,
                                                int& attempts) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        auto card = std::make_unique<SimCard>(G6(barcode));
        ++attempts;
        if (card->connect(serverPort)) {
            while (!card->link->closed() && std::chrono::steady_clock::now() < end) {
                if (card->link->waitIdentified(std::chrono::milliseconds(20))) return card;
            }
        }
        card->close();
        SleepMs(50);
    }
    return nullptr;
}

class RelayFlood : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RaiseDescriptorLimit(4096)) GTEST_SKIP() << "no room for 4096 descriptors";
    }
    void TearDown() override {
        if (handle_ != 0) StopRelayServer(handle_);
        EXPECT_TRUE(WaitUntil([] { return LiveCardSessions() == 0; }, 8000));
    }
    int handle_ = 0;
};

TEST_F(RelayFlood, SilentConnectionsAreBoundedAndARealCardStillGetsIn) {
    const int port = FreePort();
    handle_ = StartRelayServer(port);
    ASSERT_NE(handle_, 0);
    SleepMs(100);
    const size_t threads0 = Threads();
    const size_t fds0 = Descriptors();

    std::atomic<bool> sampling{true};
    std::atomic<size_t> mostThreads{threads0};
    std::thread sampler([&] {
        while (sampling) {
            size_t n = Threads();
            if (n > mostThreads) mostThreads = n;
            SleepMs(5);
        }
    });

    ::testing::internal::CaptureStdout();
    const auto floodStart = std::chrono::steady_clock::now();
    std::vector<int> flood;
    for (int i = 0; i < 1000; ++i) {
        int fd = Connect(port);
        if (fd >= 0) flood.push_back(fd);
    }
    int attempts = 0;
    std::unique_ptr<SimCard> card = ConnectUntilIdentified(port, "REALCARD", 10000, attempts);
    const double floodSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - floodStart).count();
    const bool listed = card != nullptr && WaitUntil([] { return LookupCardPort("REALCARD") > 0; }, 3000);
    for (int& fd : flood) Close(fd);
    card.reset();
    EXPECT_TRUE(WaitUntil([] { return LookupCardPort("REALCARD") == -1; }, 3000));

    // Everything the flood cost is given back (the sampler is one thread more).
    const bool threadsBack = WaitUntil([&] { return Threads() <= threads0 + 1; }, 8000);
    sampling = false;
    sampler.join();
    // Failures print on standard output too: none are checked while it is taken.
    const std::string out = ::testing::internal::GetCapturedStdout();
    const bool fdsBack = WaitUntil([&] { return Descriptors() <= fds0; }, 3000);

    EXPECT_TRUE(threadsBack) << Threads() << " threads, " << threads0 << " before";
    EXPECT_TRUE(fdsBack) << Descriptors() << " descriptors, " << fds0 << " before";
    EXPECT_TRUE(listed);
    EXPECT_EQ(flood.size(), 1000u);
    // Waiting sessions, the accept loop, the card's own and its channel's threads, the sampler.
    EXPECT_LE(mostThreads.load(), threads0 + kMaxUnidentifiedSessions + 32);
    const size_t refusalLines = Count(out, "more closed at once\n");
    EXPECT_GE(refusalLines, 1u);
    EXPECT_LE(refusalLines, static_cast<size_t>(floodSeconds) + 2) << out.substr(0, 2000);
    EXPECT_LE(Count(out, "error:"), static_cast<size_t>(kMaxUnidentifiedSessions + attempts));

    // The accept loop went on: a card now gets in at the first try.
    attempts = 0;
    card = ConnectUntilIdentified(port, "LATECARD", 5000, attempts);
    ASSERT_TRUE(card != nullptr);
    EXPECT_EQ(attempts, 1);
    card->close();
}

// A channel run by hand on sockets with small buffers and a card time-out of
// 1 s: the client stops reading, the card fills every buffer on the way and
// its further bytes wait on its socket.
class ChannelTimeout : public ::testing::Test {
protected:
    void SetUp() override {
        SetCardTimeout(std::chrono::milliseconds(1000));
        listen_ = ListenLoopback(clientPort_, 2, 4096);
        ASSERT_GE(listen_, 0);
        int cardPort = 0;
        int cardListen = ListenLoopback(cardPort, 1);
        card_ = Connect(cardPort);
        relayCard_ = accept4(cardListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        close(cardListen);
        ASSERT_GE(card_, 0);
        ASSERT_GE(relayCard_, 0);
        int small = 4096;
        setsockopt(relayCard_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        channel_ = std::thread([this] {
            RunChannel(listen_, relayCard_, clientPort_, ServerRun{&running_}, uint64_t{4242});
            ended_ = true;
        });
    }
    void TearDown() override {
        running_ = 0;
        if (channel_.joinable()) channel_.join();
        Close(card_);
        if (listen_ >= 0) close(listen_);
        SetCardTimeout(std::chrono::seconds(60));
    }
    int clientPort_ = 0;
    int listen_ = -1;
    int card_ = -1;
    int relayCard_ = -1;
    std::atomic<int> running_{1};
    std::atomic<bool> ended_{false};
    std::thread channel_;
};

TEST_F(ChannelTimeout, ACardWaitingBehindAClientThatStoppedReadingStays) {
    int client = Connect(clientPort_, 2048);
    ASSERT_GE(client, 0);
    SleepMs(300);
    const Bytes stream = StreamBytes(128 * 1024);
    std::atomic<bool> beating{true};
    std::thread writer([&] {
        SendAll(card_, stream);  // blocks while the client does not read
        // The card's heartbeats from then on.
        cardsim::CardSim beats(G6("x"));
        const Bytes beat = beats.heartbeatFrame();
        while (beating && SendAll(card_, beat)) SleepMs(50);
    });
    SleepMs(3000);  // three card time-outs without reading
    EXPECT_FALSE(ended_.load());

    // The client reads again: the whole stream arrives, nothing was dropped.
    Bytes got = ReadFor(client, stream.size(), 30000);
    EXPECT_EQ(got.size(), stream.size());
    EXPECT_TRUE(got == stream);
    EXPECT_FALSE(ended_.load());
    beating = false;
    Close(card_);  // ends the heartbeats and the channel
    writer.join();
    EXPECT_TRUE(WaitUntil([&] { return ended_.load(); }, 3000));
    Close(client);
}

TEST_F(ChannelTimeout, ACardThatSendsNothingIsStillDroppedWhileTheClientWaits) {
    int client = Connect(clientPort_, 2048);
    ASSERT_GE(client, 0);
    EXPECT_TRUE(WaitUntil([&] { return ended_.load(); }, 4000));
    EXPECT_TRUE(WaitClosed(client, 3000));
    EXPECT_TRUE(WaitClosed(card_, 3000));
    Close(client);
}

class StopThenStart : public ::testing::Test {
protected:
    void TearDown() override {
        for (int h : handles_) StopRelayServer(h);
        EXPECT_TRUE(WaitUntil([] { return LiveCardSessions() == 0; }, 8000));
    }
    int Start(int port) {
        int h = StartRelayServer(port);
        if (h != 0) handles_.push_back(h);
        return h;
    }
    std::vector<int> handles_;
};

// The old server's card, its relay port, a card still identifying and the other
// loop on the shared flag all end, though the flag is set again at once.
TEST_F(StopThenStart, TheStoppedServersCardsAndLoopsEnd) {
    const int portA = FreePort();
    const int portB = FreePort();
    const int a = Start(portA);
    ASSERT_NE(a, 0);
    ASSERT_NE(Start(portB), 0);  // shares the running flag with a
    SimCard old(G6("OLDCARD"));
    ASSERT_TRUE(old.connect(portA));
    int relayPort = -1;
    ASSERT_TRUE(WaitUntil([&] { return (relayPort = LookupCardPort("OLDCARD")) > 0; }, 5000));
    int client = Connect(relayPort);
    ASSERT_GE(client, 0);
    int mute = Connect(portA);  // reads the search frame and never answers
    ASSERT_GE(mute, 0);
    EXPECT_FALSE(ReadFor(mute, 28, 3000).empty());

    ::testing::internal::CaptureStdout();
    StopRelayServer(a);
    handles_.erase(handles_.begin());
    const int portC = FreePort();
    ASSERT_NE(Start(portC), 0);

    EXPECT_TRUE(old.waitClosed(1500));
    EXPECT_TRUE(WaitClosed(client, 1500));
    EXPECT_TRUE(WaitClosed(mute, 1500));  // well before its 4 s answer wait
    EXPECT_TRUE(WaitUntil([&] { return PortRefuses(relayPort); }, 1500));
    EXPECT_TRUE(WaitUntil([&] { return PortRefuses(portB); }, 1500));
    EXPECT_TRUE(WaitUntil([] { return LookupCardPort("OLDCARD") == -1; }, 1500));
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;  // a stop is no failed card

    // The server started afterwards runs.
    SimCard fresh(G6("NEWCARD"));
    ASSERT_TRUE(fresh.connect(portC));
    EXPECT_TRUE(WaitUntil([] { return LookupCardPort("NEWCARD") > 0; }, 5000));
    fresh.close();
    Close(client);
    Close(mute);
}

}  // namespace

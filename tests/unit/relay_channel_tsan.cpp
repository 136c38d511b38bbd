// The channel's card time-out on an injected clock, and the end of idle
// channels when the server stops.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <memory>
#include <vector>

#include "RelaySimCard.h"
#include "relay/CardRegistry.h"
#include "relay/Channel.h"
#include "relay/RelayClock.h"
#include "relay/RelayServer.h"

using namespace relaytest;

namespace {

std::atomic<int64_t> g_fakeMs{100000000};
RelayTime FakeNow() { return RelayTime(std::chrono::milliseconds(g_fakeMs.load())); }

class Channel : public ::testing::Test {
protected:
    void SetUp() override {
        SetRelayClock(FakeNow);
        port_ = FreePort();
        handle_ = StartRelayServer(port_);
        ASSERT_NE(handle_, 0);
    }
    void TearDown() override {
        StopRelayServer(handle_);
        EXPECT_TRUE(WaitUntil([] { return LiveCardSessions() == 0; }, 5000));
        SetRelayClock(nullptr);
    }
    int port_ = 0;
    int handle_ = 0;
};

TEST_F(Channel, SilentCardIsDroppedWithAClientConnected) {
    SimCard card(G6("SILENT"));
    ASSERT_TRUE(card.connect(port_));
    int port = -1;
    ASSERT_TRUE(WaitUntil([&] { return (port = LookupCardPort("SILENT")) > 0; }, 5000));
    int client = Connect(port);
    SleepMs(300);

    g_fakeMs += 50000;
    Bytes b = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(card.link->send(b));  // refreshes the card's time
    EXPECT_EQ(ReadFor(client, b.size(), 3000), b);

    g_fakeMs += 60000;  // 60 s since the card's data: still alive
    ASSERT_TRUE(SendAll(client, b));  // a client's bytes do not count for the card
    SleepMs(400);
    EXPECT_FALSE(card.link->closed());

    g_fakeMs += 1000;  // 61 s
    EXPECT_TRUE(card.waitClosed(3000));
    EXPECT_TRUE(WaitClosed(client, 3000));
    EXPECT_TRUE(WaitUntil([] { return LookupCardPort("SILENT") == -1; }, 3000));
    Close(client);
}

TEST_F(Channel, StopEndsIdleChannels) {
    std::vector<std::unique_ptr<SimCard>> cards;
    for (int i = 0; i < 3; ++i) {
        cards.push_back(std::make_unique<SimCard>(G6("IDLE" + std::to_string(i))));
        ASSERT_TRUE(cards.back()->connect(port_));
    }
    ASSERT_TRUE(WaitUntil([] { return LookupCardPort("IDLE2") > 0; }, 5000));
    int client = Connect(LookupCardPort("IDLE1"));
    SleepMs(200);
    StopRelayServer(handle_);
    handle_ = 0;
    // Generous bounds: on a loaded machine (sanitizers, parallel tests) a round takes long.
    for (auto& c : cards) {
        EXPECT_TRUE(c->waitClosed(10000));
    }
    EXPECT_TRUE(WaitClosed(client, 10000));
    Close(client);
}

// A channel run by hand on sockets whose buffers the test keeps small, so that
// what a dropped client absorbed stays well below the channel's own buffer.
TEST(ChannelPending, BytesOfADroppedClientGoToTheNextOne) {
    int port = 0;
    const int listenSock = ListenLoopback(port, 2, 4096);
    ASSERT_GE(listenSock, 0);

    // The card's connection: the test writes at one end, the channel owns the other.
    int cardPort = 0;
    int cardListen = ListenLoopback(cardPort, 1);
    int card = Connect(cardPort);
    int relayCard = accept4(cardListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    close(cardListen);
    ASSERT_GE(card, 0);
    ASSERT_GE(relayCard, 0);

    std::atomic<int> running{1};
    std::thread channel(RunChannel, listenSock, relayCard, port, ServerRun{&running}, uint64_t{777});
    int first = Connect(port, 2048);
    SleepMs(300);

    const size_t total = 256 * 1024;
    const Bytes stream = StreamBytes(total);
    std::thread writer([&] { SendAll(card, stream); });
    SleepMs(500);  // the first client's buffers and the channel's are full
    Close(first);  // unread data: the channel's next send to it fails
    SleepMs(300);
    int next = Connect(port);
    Bytes got = ReadUntilIdle(next, 1000, 20000);
    writer.join();

    // One unbroken tail of the stream; only what the first client's socket
    // buffers held (a few KiB) is gone, never the 20,480 bytes kept pending.
    ASSERT_FALSE(got.empty());
    size_t lost = total - std::min(got.size(), total);
    EXPECT_EQ(Bytes(stream.begin() + static_cast<long>(lost), stream.end()), got);
    EXPECT_LT(lost, 20480u);

    running = 0;
    channel.join();
    Close(next);
    Close(card);
    close(listenSock);
}

}  // namespace

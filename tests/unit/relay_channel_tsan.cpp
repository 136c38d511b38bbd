// The channel's card time-out on an injected clock, and the end of idle
// channels when the server stops.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "RelayTestCard.h"
#include "relay/CardRegistry.h"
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
    int card = ConnectCard(port_, {6, "SILENT", 0x0062});
    ASSERT_GE(card, 0);
    int port = -1;
    ASSERT_TRUE(WaitUntil([&] { return (port = LookupCardPort("SILENT")) > 0; }, 5000));
    int client = Connect(port);
    SleepMs(300);

    g_fakeMs += 50000;
    Bytes b = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(SendAll(card, b));  // refreshes the card's time
    EXPECT_EQ(ReadFor(client, b.size(), 3000), b);
    g_fakeMs += 60000;  // 60 s since the data: still alive
    SleepMs(300);
    ASSERT_TRUE(SendAll(client, b));
    EXPECT_EQ(ReadFor(card, b.size(), 3000), b);

    g_fakeMs += 1000;  // 61 s
    EXPECT_TRUE(WaitClosed(card, 3000));
    EXPECT_TRUE(WaitClosed(client, 3000));
    EXPECT_TRUE(WaitUntil([] { return LookupCardPort("SILENT") == -1; }, 3000));
    Close(card);
    Close(client);
}

TEST_F(Channel, StopEndsIdleChannels) {
    int cards[3];
    for (int i = 0; i < 3; ++i) {
        cards[i] = ConnectCard(port_, {6, "IDLE" + std::to_string(i), 0x0062});
        ASSERT_GE(cards[i], 0);
    }
    ASSERT_TRUE(WaitUntil([] { return LookupCardPort("IDLE2") > 0; }, 5000));
    int client = Connect(LookupCardPort("IDLE1"));
    SleepMs(200);
    StopRelayServer(handle_);
    handle_ = 0;
    for (int& c : cards) {
        EXPECT_TRUE(WaitClosed(c, 2000));
        Close(c);
    }
    EXPECT_TRUE(WaitClosed(client, 2000));
    Close(client);
}

}  // namespace

// The card registry: barcode order, the 20-byte list entries, the newest session
// of a barcode, and the card time-out on an injected clock.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "relay/CardRegistry.h"
#include "relay/RelayClock.h"

namespace {

std::atomic<int64_t> g_fakeMs{1000000};

RelayTime FakeNow() { return RelayTime(std::chrono::milliseconds(g_fakeMs.load())); }

class CardRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { SetRelayClock(FakeNow); }
    void TearDown() override {
        SetRelayClock(nullptr);
        CardRegistry& r = TheCardRegistry();
        boost::unique_lock<boost::mutex> lock(r.mutex);
        r.portByBarcode.clear();
        r.heartbeatBySession.clear();
    }
};

TEST_F(CardRegistryTest, ListsCardsInByteOrderAsTwentyByteEntries) {
    PublishCardPort("b2", 0x2222);
    PublishCardPort("G6CARD0123456789", 0x1234);
    PublishCardPort("\xC0z", 0x0102);  // a byte above 0x7F sorts last
    PublishCardPort("AB", 0x7FFF0001);

    std::vector<uint8_t> raw(5 * 20, 0xEE);
    int n = CopyCardList(reinterpret_cast<CardListEntry*>(raw.data()));
    ASSERT_EQ(n, 4);
    const std::vector<uint8_t> expected = {
        'A', 'B', 0x00, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
        0x01, 0x00, 0xFF, 0x7F,
        'G', '6', 'C', 'A', 'R', 'D', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
        0x34, 0x12, 0x00, 0x00,
        'b', '2', 0x00, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
        0x22, 0x22, 0x00, 0x00,
        0xC0, 'z', 0x00, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
        0x02, 0x01, 0x00, 0x00,
        // the fifth entry is not touched
        0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
        0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(raw, expected);
}

TEST_F(CardRegistryTest, LooksUpExactBarcodes) {
    PublishCardPort("ABC", 5000);
    EXPECT_EQ(LookupCardPort("ABC"), 5000);
    EXPECT_EQ(LookupCardPort("AB"), -1);
    EXPECT_EQ(LookupCardPort("ABCD"), -1);
    EXPECT_EQ(LookupCardPort(""), -1);
    EXPECT_EQ(LookupCardPort(nullptr), -1);
    EXPECT_EQ(CopyCardList(nullptr), 1);  // NULL asks for the count only
}

TEST_F(CardRegistryTest, EmptyRegistryWritesNothing) {
    CardListEntry e;
    std::memset(&e, 0x55, sizeof e);
    EXPECT_EQ(CopyCardList(&e), 0);
    EXPECT_EQ(CopyCardList(nullptr), 0);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&e);
    for (size_t i = 0; i < sizeof e; ++i) {
        EXPECT_EQ(p[i], 0x55) << i;
    }
}

TEST_F(CardRegistryTest, NewerSessionKeepsItsEntryWhenTheOlderEnds) {
    PublishCardPort("CARD", 6001);
    PublishCardPort("CARD", 6002);
    EXPECT_EQ(LookupCardPort("CARD"), 6002);
    WithdrawCardPort("CARD", 6001);
    EXPECT_EQ(LookupCardPort("CARD"), 6002);
    WithdrawCardPort("CARD", 6002);
    EXPECT_EQ(LookupCardPort("CARD"), -1);
}

TEST_F(CardRegistryTest, TimesOutOnlyAfterMoreThanSixtySeconds) {
    struct {
        int64_t silentMs;
        bool timedOut;
    } cases[] = {{0, false}, {59999, false}, {60000, false}, {60001, true}, {61000, true}};
    for (const auto& c : cases) {
        const uint64_t session = 7;
        g_fakeMs = 5000000;
        TouchCardHeartbeat(session, 4000, RelayNow());
        g_fakeMs += c.silentMs;
        EXPECT_EQ(IsCardTimedOut(session), c.timedOut) << c.silentMs;
        EraseCardHeartbeat(session);
    }
    EXPECT_FALSE(IsCardTimedOut(12345));  // no record
}

TEST_F(CardRegistryTest, DataRefreshesTheTimeAndKeepsThePort) {
    g_fakeMs = 9000000;
    TouchCardHeartbeat(3, 4100, RelayNow());
    g_fakeMs += 50000;
    TouchCardHeartbeat(3, 9999, RelayNow());
    g_fakeMs += 50000;
    EXPECT_FALSE(IsCardTimedOut(3));
    CardRegistry& r = TheCardRegistry();
    boost::unique_lock<boost::mutex> lock(r.mutex);
    EXPECT_EQ(r.heartbeatBySession.at(3).port, 4100);
}

// Sessions of a reused socket number are distinct records.
TEST_F(CardRegistryTest, SessionsAreKeptApart) {
    g_fakeMs = 1000000;
    TouchCardHeartbeat(20, 1, RelayNow());
    g_fakeMs += 61000;
    TouchCardHeartbeat(21, 2, RelayNow());
    EXPECT_TRUE(IsCardTimedOut(20));
    EXPECT_FALSE(IsCardTimedOut(21));
}

TEST_F(CardRegistryTest, ConcurrentSessionsAndQueries) {
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &go] {
            while (!go) {
            }
            for (int i = 0; i < 200; ++i) {
                std::string barcode = "T" + std::to_string(t) + "-" + std::to_string(i % 10);
                uint64_t session = static_cast<uint64_t>(t * 1000 + i);
                PublishCardPort(barcode, 1000 + i);
                TouchCardHeartbeat(session, 1000 + i, RelayNow());
                (void)IsCardTimedOut(session);
                EraseCardHeartbeat(session);
                WithdrawCardPort(barcode, 1000 + i);
            }
        });
    }
    threads.emplace_back([&go] {
        std::vector<CardListEntry> entries(64);
        while (!go) {
        }
        for (int i = 0; i < 200; ++i) {
            int n = CopyCardList(entries.data());
            EXPECT_LE(n, 40);
            (void)LookupCardPort("T1-3");
        }
    });
    go = true;
    for (auto& th : threads) {
        th.join();
    }
    EXPECT_EQ(CopyCardList(std::vector<CardListEntry>(1).data()), 0);
}

}  // namespace

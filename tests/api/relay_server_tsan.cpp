// The relay server through its exports, with cards and clients on loopback.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "RelayTestCard.h"
#include "zm_sdk_dual_server.h"

using namespace relaytest;

namespace {

std::vector<CardListEntry> CardList() {
    std::vector<CardListEntry> entries(64);
    int n = zmDual_Get_CardList(entries.data());
    entries.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return entries;
}

std::string BarcodeOf(const CardListEntry& e) { return std::string(e.barcode, strnlen(e.barcode, 16)); }

int WaitPort(const char* barcode, int timeoutMs = 5000) {
    int port = -1;
    WaitUntil([&] { return (port = zmDual_Get_Port_Barcode(barcode)) > 0; }, timeoutMs);
    return port;
}

Bytes Seq(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

class RelayServer : public ::testing::Test {
protected:
    void SetUp() override {
        port_ = FreePort();
        handle_ = zmDual_Start_Server(port_);
        ASSERT_NE(handle_, 0);
    }
    void TearDown() override {
        if (handle_ != 0) {
            zmDual_Stop_Server(handle_);
        }
        // Sessions leave the registry once their channels end.
        EXPECT_TRUE(WaitUntil([] { return CardList().empty(); }, 3000));
    }
    int port_ = 0;
    int handle_ = 0;
};

TEST_F(RelayServer, CardsOfBothGenerationsReachTheirClients) {
    int g6 = ConnectCard(port_, {6, "G6CARD0123456789", 0x0062});
    int g5 = ConnectCard(port_, {5, "G5CARD000001", 0x0051});
    ASSERT_GE(g6, 0);
    ASSERT_GE(g5, 0);
    ASSERT_TRUE(WaitUntil([] { return CardList().size() == 2; }, 5000));

    std::vector<CardListEntry> list = CardList();
    EXPECT_EQ(BarcodeOf(list[0]), "G5CARD000001");
    EXPECT_EQ(list[0].barcode[12], '\0');
    EXPECT_EQ(std::string(list[1].barcode, 16), "G6CARD0123456789");
    EXPECT_EQ(list[0].port, zmDual_Get_Port_Barcode("G5CARD000001"));
    EXPECT_EQ(list[1].port, zmDual_Get_Port_Barcode("G6CARD0123456789"));
    EXPECT_NE(list[0].port, list[1].port);

    struct Pair {
        int card;
        int client;
        int generation;
    } pairs[] = {{g6, Connect(list[1].port), 6}, {g5, Connect(list[0].port), 5}};
    for (Pair& p : pairs) {
        ASSERT_GE(p.client, 0);
        SleepMs(150);  // the channel takes the client in within its rounds
        Bytes request = Seq(64, static_cast<uint8_t>(p.generation));
        ASSERT_TRUE(SendAll(p.client, request));
        EXPECT_EQ(ReadFor(p.card, request.size(), 3000), request);

        // A heartbeat in the middle of an answer never reaches the client.
        Bytes head = Seq(10, 0x40);
        Bytes tail = Seq(12, 0x60);
        Bytes chunk = head;
        Bytes hb = Heartbeat(p.generation);
        chunk.insert(chunk.end(), hb.begin(), hb.end());
        chunk.insert(chunk.end(), tail.begin(), tail.end());
        ASSERT_TRUE(SendAll(p.card, chunk));
        Bytes expected = head;
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(ReadFor(p.client, expected.size(), 3000), expected);
    }

    // A data answer that carries A4 82 passes whole.
    Bytes answer = AnswerFrame(7, 0x0062, 0xA2, 0x81, Bytes{0xA4, 0x82, 0x00, 0xA4, 0x82});
    ASSERT_TRUE(SendAll(g6, answer));
    EXPECT_EQ(ReadFor(pairs[0].client, answer.size(), 3000), answer);

    ASSERT_EQ(zmDual_Stop_Server(handle_), 0);
    handle_ = 0;
    for (Pair& p : pairs) {
        EXPECT_TRUE(WaitClosed(p.card, 2000));
        EXPECT_TRUE(WaitClosed(p.client, 2000));
        Close(p.card);
        Close(p.client);
    }
}

TEST_F(RelayServer, AnnouncedCardIsFoundByItsId) {
    int card = ConnectCard(port_, {0, "ABC"});
    ASSERT_GE(card, 0);
    EXPECT_GT(WaitPort("ABC"), 0);
    Close(card);
    EXPECT_TRUE(WaitUntil([] { return zmDual_Get_Port_Barcode("ABC") == -1; }, 3000));
}

TEST_F(RelayServer, NewestClientReplacesTheCurrentOne) {
    int card = ConnectCard(port_, {6, "REPLACE", 0x0062});
    int port = WaitPort("REPLACE");
    ASSERT_GT(port, 0);
    int first = Connect(port);
    SleepMs(150);
    int second = Connect(port);
    EXPECT_TRUE(WaitClosed(first, 3000));
    SleepMs(150);
    Bytes b = Seq(32, 3);
    ASSERT_TRUE(SendAll(card, b));
    EXPECT_EQ(ReadFor(second, b.size(), 3000), b);
    ASSERT_TRUE(SendAll(second, b));
    EXPECT_EQ(ReadFor(card, b.size(), 3000), b);
    Close(first);
    Close(second);
    Close(card);
}

// The card's bytes that the first client did not take go to the next one, in
// order; a client that goes away mid-send does not take the host with it.
TEST_F(RelayServer, PendingBytesGoToTheNextClient) {
    int card = ConnectCard(port_, {6, "PENDING", 0x0062});
    int port = WaitPort("PENDING");
    ASSERT_GT(port, 0);
    int slow = Connect(port, 4096);
    SleepMs(150);

    const size_t total = 4 * 1024 * 1024;
    Bytes stream(total);
    for (size_t i = 0; i < total; ++i) stream[i] = static_cast<uint8_t>((i * 31 + i / 251) & 0xFF);
    std::thread writer([&] { SendAll(card, stream); });
    SleepMs(500);  // the relay's buffer for the client fills up
    Close(slow);   // unread data: the relay's next send fails
    SleepMs(300);
    int next = Connect(port);
    ASSERT_GE(next, 0);
    Bytes got = ReadUntilIdle(next, 1000, 20000);
    writer.join();
    ASSERT_FALSE(got.empty());
    // Whatever arrives is one unbroken tail of the stream, down to its last byte.
    size_t start = total - std::min(got.size(), total);
    EXPECT_EQ(Bytes(stream.begin() + static_cast<long>(start), stream.end()), got);
    EXPECT_GE(got.size(), 20480u);
    Close(next);
    Close(card);
}

TEST_F(RelayServer, TwoSessionsOfOneBarcode) {
    int older = ConnectCard(port_, {6, "TWIN", 0x0062});
    int olderPort = WaitPort("TWIN");
    ASSERT_GT(olderPort, 0);
    int newer = ConnectCard(port_, {6, "TWIN", 0x0062});
    int newerPort = -1;
    ASSERT_TRUE(WaitUntil([&] { return (newerPort = zmDual_Get_Port_Barcode("TWIN")) != olderPort; }, 5000));
    Close(older);
    SleepMs(500);
    EXPECT_EQ(zmDual_Get_Port_Barcode("TWIN"), newerPort);
    EXPECT_EQ(CardList().size(), 1u);
    Close(newer);
    EXPECT_TRUE(WaitUntil([] { return zmDual_Get_Port_Barcode("TWIN") == -1; }, 3000));
}

struct FailureCase {
    const char* name;
    CardIdentity id;
    const char* printed;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class IdentificationFailure : public RelayServer, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(IdentificationFailure, PrintsTheCodeAndLeavesNoEntry) {
    const FailureCase& c = GetParam();
    ::testing::internal::CaptureStdout();
    int card = ConnectCard(port_, c.id);
    // The session closes the card once it gives up.
    bool closed = card >= 0 && WaitClosed(card, 6000);
    SleepMs(200);  // the line follows the close
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(closed);
    EXPECT_NE(out.find(c.printed), std::string::npos) << out;
    EXPECT_EQ(zmDual_Get_Port_Barcode(c.id.barcode.c_str()), -1);
    EXPECT_TRUE(CardList().empty());
    Close(card);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, IdentificationFailure,
    ::testing::Values(FailureCase{"g6_byte30_zero", {6, "NOPE6", 0x0062, 0}, "error:-1\n"},
                      FailureCase{"g5_41_bytes", {5, "NOPE5", 0x0051, 1, 41}, "error:-1\n"},
                      FailureCase{"g5_empty_barcode", {5, "", 0x0051}, "error:-1\n"},
                      FailureCase{"unknown_family", {6, "NOPE", 0x0099}, "error:-1\n"},
                      FailureCase{"g6_type_58", {6, "NOPE58", 0x0058}, "error:-1\n"},
                      FailureCase{"empty_announcement", {0, ""}, "error:-1\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A family without a frame of its own gets no second request.
TEST_F(RelayServer, Family5FFailsWithoutASecondRequest) {
    ::testing::internal::CaptureStdout();
    int card = Connect(port_);
    ASSERT_GE(card, 0);
    ASSERT_FALSE(ReadFrame(card, 3000).empty());
    ASSERT_TRUE(SendAll(card, AnswerFrame(5, 0x005F, 0xA2, 0x80, G5SearchData(0x005F))));
    Bytes more = ReadFor(card, 1, 6000);
    SleepMs(200);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(more.empty());
    EXPECT_NE(out.find("error:-1\n"), std::string::npos) << out;
    Close(card);
}

// A broken answer reports the parser's code.
TEST_F(RelayServer, BadChecksumReportsTheParserCode) {
    ::testing::internal::CaptureStdout();
    int card = Connect(port_);
    ASSERT_GE(card, 0);
    ASSERT_FALSE(ReadFrame(card, 3000).empty());
    Bytes answer = AnswerFrame(7, 0x0062, 0xA2, 0x80, G6SearchData(0x0062, "CRC"));
    answer[8 + 28 + 9 + 31] ^= 0x01;  // a barcode byte: the CRC no longer matches
    ASSERT_TRUE(SendAll(card, answer));
    EXPECT_TRUE(WaitClosed(card, 6000));
    SleepMs(200);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("error:-3\n"), std::string::npos) << out;
    EXPECT_EQ(zmDual_Get_Port_Barcode("CRC"), -1);
    Close(card);
}

// Heartbeats before the search answer are skipped, also when they come alone.
TEST_F(RelayServer, HeartbeatsBeforeTheAnswerAreSkipped) {
    int card = Connect(port_);
    ASSERT_GE(card, 0);
    ASSERT_FALSE(ReadFrame(card, 3000).empty());
    ASSERT_TRUE(SendAll(card, Heartbeat(6)));
    SleepMs(100);
    ASSERT_TRUE(SendAll(card, Heartbeat(6)));
    SleepMs(100);
    Bytes both = Heartbeat(6);
    Bytes answer = AnswerFrame(7, 0x0062, 0xA2, 0x80, G6SearchData(0x0062, "AFTERBEATS"));
    both.insert(both.end(), answer.begin(), answer.end());
    ASSERT_TRUE(SendAll(card, both));
    EXPECT_GT(WaitPort("AFTERBEATS"), 0);
    Close(card);
}

// An answer that comes in pieces is gathered up to its end byte.
TEST_F(RelayServer, AnswerInPiecesIsGathered) {
    int card = Connect(port_);
    ASSERT_GE(card, 0);
    ASSERT_FALSE(ReadFrame(card, 3000).empty());
    Bytes answer = AnswerFrame(7, 0x0062, 0xA2, 0x80, G6SearchData(0x0062, "PIECES"));
    ASSERT_TRUE(SendAll(card, Bytes(answer.begin(), answer.begin() + 20)));
    SleepMs(200);
    ASSERT_TRUE(SendAll(card, Bytes(answer.begin() + 20, answer.end())));
    EXPECT_GT(WaitPort("PIECES"), 0);
    Close(card);
}

TEST(RelayServerLifecycle, PortZeroAndStopWithoutServer) {
    EXPECT_EQ(zmDual_Start_Server(0), 0);
    EXPECT_EQ(zmDual_Start_Server(-5), 0);
    EXPECT_EQ(zmDual_Stop_Server(0), 0);
    EXPECT_EQ(zmDual_Stop_Server(0), 0);
    EXPECT_EQ(zmDual_Stop_Server(0), -1);
    EXPECT_EQ(zmDual_Get_Port_Barcode(nullptr), -1);
    EXPECT_EQ(zmDual_Get_CardList(nullptr), -1);
}

TEST(RelayServerLifecycle, PortHeldByAnotherListener) {
    int port = FreePort();
    int holder = zmDual_Start_Server(port);
    ASSERT_NE(holder, 0);
    EXPECT_EQ(zmDual_Start_Server(port), 0);  // after its bind retries
    EXPECT_EQ(zmDual_Stop_Server(holder), 0);
    EXPECT_EQ(zmDual_Stop_Server(0), 0);
}

}  // namespace

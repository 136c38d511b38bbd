// The relay server through its exports, with simulated cards that connect out
// to it and clients on the cards' relay ports, all on loopback.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "RelaySimCard.h"
#include "zm_sdk_dual_server.h"

using namespace relaytest;
using cardsim::Answer;
using cardsim::Fault;
using cardsim::Match;
using Options = cardsim::RelayClient::Options;

namespace {

std::vector<CardListEntry> CardList() {
    std::vector<CardListEntry> entries(64);
    int n = zmDual_Get_CardList(entries.data());
    entries.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return entries;
}

std::string BarcodeOf(const CardListEntry& e) { return std::string(e.barcode, strnlen(e.barcode, 16)); }

int WaitPort(const std::string& barcode, int timeoutMs = 5000) {
    int port = -1;
    WaitUntil([&] { return (port = zmDual_Get_Port_Barcode(barcode.c_str())) > 0; }, timeoutMs);
    return port;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Seq(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

Options Echoing() {
    Options o;
    o.echo = true;
    return o;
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

// The whole road: two generations, the list in barcode order, requests and
// answers both ways with the cards' heartbeats removed, and a stop that ends
// every channel.
TEST_F(RelayServer, CardsOfBothGenerationsReachTheirClients) {
    SimCard g6(G6("G6CARD0123456789"));
    SimCard g5(G5("G5CARD000001"));
    g6.sim.setAnswer(0xA2, 0x01, Answer::data({0xA4, 0x82, 0x00, 0xA4, 0x82}));  // passes whole
    Options beating;
    beating.heartbeatEvery = std::chrono::milliseconds(50);
    ASSERT_TRUE(g6.connect(port_, beating));
    ASSERT_TRUE(g5.connect(port_, beating));
    ASSERT_TRUE(WaitUntil([] { return CardList().size() == 2; }, 5000));

    EXPECT_EQ(zmDual_Get_CardList(nullptr), 2);  // the count, for sizing the array
    std::vector<CardListEntry> list = CardList();
    EXPECT_EQ(BarcodeOf(list[0]), "G5CARD000001");
    EXPECT_EQ(list[0].barcode[12], '\0');
    EXPECT_EQ(std::string(list[1].barcode, 16), "G6CARD0123456789");
    EXPECT_EQ(list[0].port, zmDual_Get_Port_Barcode("G5CARD000001"));
    EXPECT_EQ(list[1].port, zmDual_Get_Port_Barcode("G6CARD0123456789"));
    EXPECT_NE(list[0].port, list[1].port);

    struct Pair {
        SimCard& card;
        int client;
        Bytes request;
    } pairs[] = {{g6, Connect(list[1].port), G6Request(2)}, {g5, Connect(list[0].port), G5Request(2)}};
    for (Pair& p : pairs) {
        ASSERT_GE(p.client, 0);
        p.card.sim.clearRequests();
        ASSERT_TRUE(WaitUntil([&] { return p.card.link->heartbeatsSent() > 2; }, 3000));
        ASSERT_TRUE(SendAll(p.client, p.request));
        ASSERT_TRUE(p.card.sim.waitForRequests(1));
        cardsim::Request seen = p.card.sim.requests().back();
        EXPECT_EQ(seen.wire, p.request);
        ASSERT_FALSE(seen.answer.empty());
        // Only the answer arrives, though heartbeats kept coming all along. The idle
        // window is wide: under the sanitizers a loaded machine can pause the relay.
        Bytes got = ReadUntilIdle(p.client, 1500, 8000);
        EXPECT_EQ(got, seen.answer);
    }

    ASSERT_EQ(zmDual_Stop_Server(handle_), 0);
    handle_ = 0;
    for (Pair& p : pairs) {
        EXPECT_TRUE(p.card.waitClosed(10000));
        EXPECT_TRUE(WaitClosed(p.client, 10000));
        Close(p.client);
    }
}

// A heartbeat inside a chunk of the card's bytes is cut out; the rest goes on.
TEST_F(RelayServer, HeartbeatInsideAChunkIsCutOut) {
    SimCard card(G6("CHUNK"));
    ASSERT_TRUE(card.connect(port_, Echoing()));
    int port = WaitPort("CHUNK");
    ASSERT_GT(port, 0);
    int client = Connect(port);
    SleepMs(200);  // the channel takes the client in within its rounds
    Bytes head = Seq(10, 0x40), tail = Seq(12, 0x60);
    ASSERT_TRUE(card.link->send(Cat({head, card.sim.heartbeatFrame(), tail})));
    EXPECT_EQ(ReadUntilIdle(client, 400, 3000), Cat({head, tail}));
    Bytes up = Seq(64, 1);
    ASSERT_TRUE(SendAll(client, up));
    EXPECT_EQ(ReadFor(client, up.size(), 3000), up);  // echoed by the card
    Close(client);
    card.close();
}

TEST_F(RelayServer, AnnouncedCardIsFoundByItsId) {
    SimCard card(G6("unused"));
    Options o;
    o.telId = "ABC";
    ASSERT_TRUE(card.connect(port_, o));
    EXPECT_GT(WaitPort("ABC"), 0);
    card.close();
    EXPECT_TRUE(WaitUntil([] { return zmDual_Get_Port_Barcode("ABC") == -1; }, 3000));
}

TEST_F(RelayServer, NewestClientReplacesTheCurrentOne) {
    SimCard card(G6("REPLACE"));
    ASSERT_TRUE(card.connect(port_, Echoing()));
    int port = WaitPort("REPLACE");
    ASSERT_GT(port, 0);
    int first = Connect(port);
    SleepMs(150);
    int second = Connect(port);
    EXPECT_TRUE(WaitClosed(first, 3000));
    SleepMs(150);
    Bytes b = Seq(32, 3);
    ASSERT_TRUE(SendAll(second, b));
    EXPECT_EQ(ReadFor(second, b.size(), 3000), b);
    Close(first);
    Close(second);
    card.close();
}

// The card's bytes that the first client did not take go to the next one, in
// order; the client that went away mid-send does not take the host with it.
TEST_F(RelayServer, PendingBytesGoToTheNextClient) {
    SimCard card(G6("PENDING"));
    ASSERT_TRUE(card.connect(port_));
    int port = WaitPort("PENDING");
    ASSERT_GT(port, 0);
    int slow = Connect(port, 4096);
    SleepMs(150);

    const size_t total = 4 * 1024 * 1024;
    const Bytes stream = StreamBytes(total);
    std::thread writer([&] { card.link->send(stream); });
    SleepMs(500);  // the relay's buffer for the client fills up
    Close(slow);   // with unread data: the relay's next send fails
    SleepMs(300);
    int next = Connect(port);
    ASSERT_GE(next, 0);
    Bytes got = ReadUntilIdle(next, 1000, 20000);
    writer.join();
    ASSERT_GE(got.size(), 20480u);
    // Whatever arrives is one unbroken tail of the stream, down to its last byte.
    size_t start = total - std::min(got.size(), total);
    EXPECT_EQ(Bytes(stream.begin() + static_cast<long>(start), stream.end()), got);
    Close(next);
    card.close();
}

TEST_F(RelayServer, TwoSessionsOfOneBarcode) {
    SimCard older(G6("TWIN"));
    ASSERT_TRUE(older.connect(port_));
    int olderPort = WaitPort("TWIN");
    ASSERT_GT(olderPort, 0);
    SimCard newer(G6("TWIN"));
    ASSERT_TRUE(newer.connect(port_));
    int newerPort = -1;
    ASSERT_TRUE(WaitUntil([&] { return (newerPort = zmDual_Get_Port_Barcode("TWIN")) != olderPort; }, 5000));
    older.close();
    SleepMs(1500);  // the older session has ended and cleaned up
    EXPECT_EQ(zmDual_Get_Port_Barcode("TWIN"), newerPort);
    EXPECT_EQ(CardList().size(), 1u);
    newer.close();
    EXPECT_TRUE(WaitUntil([] { return zmDual_Get_Port_Barcode("TWIN") == -1; }, 3000));
}

// Heartbeats before the search answer are skipped, in the answer's chunk or
// ahead of it; an answer in pieces is gathered up to its end byte.
TEST_F(RelayServer, IdentificationGetsPastHeartbeatsAndPieces) {
    struct Case {
        const char* barcode;
        Fault fault;
    };
    cardsim::CardSim beats(G6("x"));
    Fault two;
    two.leading = Cat({beats.heartbeatFrame(), beats.heartbeatFrame()});
    Fault apart;
    apart.leading = beats.heartbeatFrame();
    apart.leadingPause = std::chrono::milliseconds(300);
    Case cases[] = {{"TWOBEATS", two}, {"BEATAPART", apart}, {"PIECES", Fault::split(20, std::chrono::milliseconds(300))}};
    for (Case& c : cases) {
        SimCard card(G6(c.barcode));
        card.sim.injectFault(Match::command(0xA2, 0x00), c.fault);
        ASSERT_TRUE(card.connect(port_));
        EXPECT_GT(WaitPort(c.barcode), 0) << c.barcode;
        card.close();
    }
}

struct FailureCase {
    const char* name;
    cardsim::Identity id;
    Options options;
    std::optional<Fault> fault;
    const char* printed;
    size_t requestsSeen;  // by the card before the relay gave up
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

cardsim::Identity WithByte30Zero() {
    cardsim::Identity id = G6("NOPE6");
    id.searchData = id.searchAnswerData();
    id.searchData[30] = 0;
    return id;
}

cardsim::Identity WithModuleData(size_t n) {
    cardsim::Identity id = G5("NOPE5");
    id.networkInfoG5 = id.networkInfo5();
    id.networkInfoG5.resize(n, 0);
    return id;
}

cardsim::Identity WithShortSearchData() {
    cardsim::Identity id = G6("SHORT");
    id.searchData = id.searchAnswerData();
    id.searchData.resize(46);
    return id;
}

Options Announcing(const std::string& id) {
    Options o;
    o.telId = id;
    return o;
}

Options Beating() {
    Options o;
    o.heartbeatEvery = std::chrono::milliseconds(50);
    return o;
}

Fault Closing() {
    Fault f;
    f.closeBefore = true;
    return f;
}

class IdentificationFailure : public RelayServer, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(IdentificationFailure, PrintsTheCodeAndLeavesNoEntry) {
    const FailureCase& c = GetParam();
    SimCard card(c.id);
    if (c.fault) {
        card.sim.injectFault(Match::any(), *c.fault);
    }
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(card.connect(port_, c.options));
    bool closed = card.waitClosed(6000);  // the session closes the card once it gives up
    SleepMs(200);                         // the line follows the close
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(closed);
    EXPECT_NE(out.find(c.printed), std::string::npos) << out;
    EXPECT_EQ(card.sim.requests().size(), c.requestsSeen);
    EXPECT_TRUE(CardList().empty());
    card.close();
}

INSTANTIATE_TEST_SUITE_P(
    Cards, IdentificationFailure,
    ::testing::Values(
        FailureCase{"g6_byte30_zero", WithByte30Zero(), {}, {}, "error:-1\n", 1},
        FailureCase{"g6_answer_46_bytes", WithShortSearchData(), {}, {}, "error:-1\n", 1},
        FailureCase{"g5_module_41_bytes", WithModuleData(41), {}, {}, "error:-1\n", 2},
        FailureCase{"g5_empty_barcode", G5(""), {}, {}, "error:-1\n", 2},
        FailureCase{"family_5f_no_second_request", G5("NOPE5F", 0x005F), {}, {}, "error:-1\n", 1},
        FailureCase{"unknown_family", G5("NOPE99", 0x0099), {}, {}, "error:-1\n", 1},
        FailureCase{"family_58", G6("NOPE58", 0x0058), {}, {}, "error:-1\n", 1},
        FailureCase{"empty_announcement", G6("x"), Announcing(std::string(1, '\0')), {}, "error:-1\n", 1},
        FailureCase{"bad_crc", G6("CRC"), {}, Fault::wrongCrc(), "error:-3\n", 1},
        FailureCase{"bad_xor", G6("XOR"), {}, Fault::wrongXor(), "error:-2\n", 1},
        FailureCase{"wrong_version", G6("VER"), {}, Fault::wrongVersion(9), "error:-4\n", 1},
        FailureCase{"card_closes", G6("GONE"), {}, Closing(), "error:-1\n", 1},
        FailureCase{"card_silent", G6("MUTE"), {}, Fault::silence(), "error:-1\n", 1},
        // Heartbeats are skipped only while the answer's wait lasts.
        FailureCase{"heartbeats_but_no_answer", G6("BEATING"), Beating(), Fault::silence(), "error:-1\n", 1}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A peer on the card port that answers the relay by hand.
struct RawCard {
    int fd = -1;
    ~RawCard() { Close(fd); }
};

// The search frame every session opens with: serial 2, CRC 0xB823, XOR 0xE3.
const Bytes kSearchFrame = {0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xFE, 0xFF, 0x00, 0x80,
                            0x00, 0x00, 0xFE, 0x01, 0x02, 0x00, 0x04, 0x00, 0x23, 0xB8, 0xE3, 0xA2,
                            0x00, 0x00, 0x00, 0x5A};

// Generation-6 heartbeat: 28-byte header (version 7), command 01 A4 82, no data.
const Bytes kHeartbeat6 = {0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xFE, 0xFF, 0x00, 0x80,
                           0x07, 0x00, 0x62, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                           0x01, 0xA4, 0x82, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5A};

const Bytes kAnnounceRaw = {'t', 'e', 'l', 'R', 'A', 'W', 0, 0, 0, 0, 0, 0, 0, 0};

// An announcement is taken only as the first thing a card sends; in place of
// a later answer it is a failed answer like any other bytes that are no frame.
TEST_F(RelayServer, AnnouncementInPlaceOfALaterAnswerFails) {
    struct Case {
        const char* name;
        bool generation5;  // answer the search, then announce instead of the module answer
    } cases[] = {{"after_a_heartbeat", false}, {"instead_of_the_module_answer", true}};
    for (const Case& c : cases) {
        RawCard card;
        ::testing::internal::CaptureStdout();
        card.fd = Connect(port_);
        ASSERT_GE(card.fd, 0) << c.name;
        EXPECT_EQ(ReadFor(card.fd, kSearchFrame.size(), 3000), kSearchFrame) << c.name;
        if (c.generation5) {
            cardsim::CardSim sim(G5("G5RAW"));
            ASSERT_TRUE(SendAll(card.fd, sim.searchAnswerFrame(2)));
            EXPECT_FALSE(ReadUntilIdle(card.fd, 300, 3000).empty()) << c.name;
        } else {
            ASSERT_TRUE(SendAll(card.fd, kHeartbeat6));
            SleepMs(300);
        }
        ASSERT_TRUE(SendAll(card.fd, kAnnounceRaw));
        EXPECT_TRUE(WaitClosed(card.fd, 6000)) << c.name;
        SleepMs(200);  // the line follows the close
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("error:-1\n"), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(zmDual_Get_Port_Barcode("RAW"), -1) << c.name;
        EXPECT_TRUE(CardList().empty()) << c.name;
    }
}

// Ports outside 1..65535 start nothing: 70000 would otherwise listen on 4464.
TEST(RelayServerLifecycle, PortOutOfRangeAndStopWithoutServer) {
    EXPECT_EQ(zmDual_Start_Server(0), 0);
    EXPECT_EQ(zmDual_Start_Server(-5), 0);
    EXPECT_EQ(zmDual_Start_Server(65536), 0);
    EXPECT_EQ(zmDual_Start_Server(65536 + FreePort()), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(zmDual_Stop_Server(0), 0) << i;
    }
    EXPECT_EQ(zmDual_Stop_Server(0), -1);
    EXPECT_EQ(zmDual_Get_Port_Barcode(nullptr), -1);
    EXPECT_EQ(zmDual_Get_CardList(nullptr), 0);
}

TEST(RelayServerLifecycle, PortHeldByAnotherListener) {
    int port = FreePort();
    int holder = zmDual_Start_Server(port);
    ASSERT_NE(holder, 0);
    EXPECT_EQ(zmDual_Start_Server(port), 0);  // after its bind retries
    EXPECT_EQ(zmDual_Stop_Server(holder), 0);
    EXPECT_EQ(zmDual_Stop_Server(0), 0);
}

// Stopping either of two servers ends both loops; each handle is its own.
TEST(RelayServerLifecycle, TwoServersShareTheRunningFlag) {
    const int portB = FreePort();
    int a = zmDual_Start_Server(FreePort());
    int b = zmDual_Start_Server(portB);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(zmDual_Stop_Server(a), 0);
    // The second server's loop ends too and closes its card port.
    EXPECT_TRUE(WaitUntil(
        [&] {
            int fd = Connect(portB);
            bool refused = fd < 0;
            Close(fd);
            return refused;
        },
        3000));
    EXPECT_EQ(zmDual_Stop_Server(b), 0);
}

}  // namespace

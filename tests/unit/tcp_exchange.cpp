// The TCP transport and the exchange end to end against the card simulator on
// loopback: identification, requests byte for byte, every answer fault, a peer
// that goes away, and the bulk frames.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "cardsim/CardSim.h"
#include "cardsim/TcpServer.h"
#include "link/SdkGlobals.h"
#include "link/TcpPeer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using cardsim::Answer;
using cardsim::Fault;
using cardsim::Match;
using cardsim::Millis;

struct Card {
    cardsim::CardSim sim;
    cardsim::TcpServer server{sim};
    explicit Card(cardsim::Identity id) : sim(std::move(id)) { EXPECT_TRUE(server.start()) << server.error(); }
    Bytes Wire(size_t i) const {
        const auto all = sim.requests();
        return i < all.size() ? all[i].wire : Bytes{};
    }
};

cardsim::Identity Gen5() {
    cardsim::Identity id = cardsim::Identity::gen5(0x0051);
    id.byte5 = 0;
    return id;
}

cardsim::Identity Gen6() {
    cardsim::Identity id = cardsim::Identity::gen6(0x0062);
    id.byte5 = 0;
    return id;
}

const Bytes kSearch = HexBytes("A5*8 FE FF 00 80 00 00 FE 01 02 00 04 00 23 B8 E3 A2 00 00 00 5A");
const Bytes kData6 = {0x34, 0x00, 0x00, 0x00, 0x00, 0x00};

}  // namespace

TEST(TcpIdentify, BothGenerationsAndTheRefusals) {
    struct Case {
        const char* name;
        cardsim::Identity id;
        Fault fault;
        int expected;
        uint16_t type;
    };
    cardsim::Identity v6 = Gen6();
    v6.frameVersion = 6;
    const Case cases[] = {
        {"generation 5", Gen5(), Fault{}, 0, 0x0051},
        {"generation 6", Gen6(), Fault{}, 0, 0x0062},
        {"other type word", cardsim::Identity::gen6(0x0164), Fault{}, 0, 0x0164},
        {"version 6", v6, Fault{}, -4, 0xFFFE},
        {"wrong start byte", Gen6(), Fault::wrongStart(), -1, 0xFFFE},
        {"no answer", Gen6(), Fault::silence(), -1, 0xFFFE},
    };
    for (const Case& c : cases) {
        Card card(c.id);
        card.sim.injectFault(Match::any(), c.fault);
        KW_Client peer;
        EXPECT_EQ(peer.init("127.0.0.1", card.server.port()), c.expected) << c.name;
        EXPECT_EQ(peer.m_DeviceType, c.type) << c.name;
        EXPECT_EQ(card.Wire(0), kSearch) << c.name;
        EXPECT_EQ(g_lastTcpPort.load(), card.server.port());
    }
}

TEST(TcpIdentify, CardThatAcceptsLate) {
    // The kernel completes the handshake at once; the search then waits for
    // the card to take the connection within the 4 s answer wait.
    struct Case {
        Millis delay;
        int expected;
        uint16_t type;
    };
    for (const Case& c : {Case{Millis{1000}, 0, 0x0062}, Case{Millis{5000}, -1, 0xFFFE}}) {
        Card card(Gen6());
        card.server.delayAccepts(c.delay);
        KW_Client peer;
        EXPECT_EQ(peer.init("127.0.0.1", card.server.port()), c.expected) << c.delay.count();
        EXPECT_EQ(peer.m_DeviceType, c.type) << c.delay.count();
    }
}

TEST(TcpExchange, Generation5RequestAndAnswerByteForByte) {
    Card card(Gen5());
    // Data answer A2/93 with data 51 00 5A A5 and answer byte 5 = 0x11.
    card.sim.scriptAnswer(Match::command(0xA2, 0x13),
                          Answer::raw(HexBytes("A5*8 00 80 FE FF 05 11 51 00 00 00 04 00 00 84 96 00 00 00 00 00 "
                                               "00 00 0D 00 61 62 DC 01 A2 93 00 00 00 00 04 00 51 00 5B 02 A6 02 5A")));
    KW_Client peer;
    ASSERT_EQ(peer.init("127.0.0.1", card.server.port()), 0);
    uint8_t out[8] = {};
    int16_t capacity = sizeof out;
    EXPECT_EQ(peer.exec_cmd(0xA2, 0x13, kData6.data(), kData6.size(), out, capacity), 0);
    EXPECT_EQ(card.Wire(1), HexBytes("A5*8 FE FF 00 80 05 00 51 00 00 00 04 00 00 84 96 00 00 00 00 00 00 00 0B 00 "
                                     "FE DA EC 01 A2 13 06 00 34 00 00 00 00 00 5A"));
    EXPECT_EQ(capacity, 4);
    EXPECT_EQ(Bytes(out, out + 5), (Bytes{0x51, 0x00, 0x5A, 0xA5, 0x00}));
    EXPECT_EQ(peer.m_cAnswerByte5, 0x11);
}

TEST(TcpExchange, Generation6RequestAndAnswerByteForByte) {
    Card card(Gen6());
    card.sim.scriptAnswer(Match::command(0xA2, 0x13),
                          Answer::raw(HexBytes("A5*8 00 80 FE FF 07 11 62 00 00 00 04 00 FF 00 96 00 00 00 00 00 00 "
                                               "00 0D 00 2F B7 00 0D 01 A2 93 00 00 00 00 04 00 62 00 5B 01 A6 01 5A")));
    KW_Client peer;
    ASSERT_EQ(peer.init("127.0.0.1", card.server.port()), 0);
    uint8_t out[8] = {};
    int16_t capacity = sizeof out;
    EXPECT_EQ(peer.exec_cmd(0xA2, 0x13, kData6.data(), kData6.size(), out, capacity), 0);
    EXPECT_EQ(card.Wire(1), HexBytes("A5*8 FE FF 00 80 07 00 62 00 00 00 04 00 FF 00 96 00 00 00 00 00 00 00 0B 00 "
                                     "FE DA 00 A6 01 01 A2 13 06 00 34 00 00 00 00 00 5A"));
    EXPECT_EQ(capacity, 4);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x62, 0x00, 0x5B, 0xA6}));
}

namespace {

struct FaultCase {
    const char* name;
    Answer answer;
    Fault fault;
    int expected;
    int16_t capacityAfter;  // -100: not checked
};

const Bytes kEight = {1, 2, 3, 4, 5, 6, 7, 8};

std::vector<FaultCase> FaultCases() {
    return {
        {"clean", Answer::data(kEight), Fault{}, 0, 8},
        {"acknowledged", Answer::ack(), Fault{}, 0, -100},
        {"refused 0x0102", Answer::refuse(0x0102), Fault{}, 258, -100},
        {"wrong code", Answer::data(kEight).withGroupCode(0xA2, 0x94), Fault{}, -5, -100},
        {"no answer", Answer::data(kEight), Fault::silence(), -1, 8},
        {"answer after 3 s", Answer::data(kEight), Fault::delayed(Millis{3000}), 0, 8},
        {"answer after 4.5 s", Answer::data(kEight), Fault::delayed(Millis{4500}), -1, 8},
        {"split in two writes", Answer::data(kEight), Fault::split(20, Millis{300}), 0, 8},
        {"wrong start byte", Answer::data(kEight), Fault::wrongStart(), -1, 8},
        {"wrong end byte", Answer::data(kEight), Fault::wrongEnd(), -1, 8},
        {"wrong XOR", Answer::data(kEight), Fault::wrongXor(), -2, -100},
        {"wrong CRC", Answer::data(kEight), Fault::wrongCrc(), -3, -100},
        {"wrong version", Answer::data(kEight), Fault::wrongVersion(6), -4, -100},
        {"scrambled", Answer::data(kEight), Fault::scrambled(200), 0, 8},
        {"longer than asked", Answer::data(kEight), Fault::longer(4), 1, 8},
        {"connection closed", Answer::data(kEight), Fault::close(), -1, 8},
        {"bytes after the frame", Answer::data(kEight), Fault::extraBytes({0x00, 0x01}), -1, 8},
        {"data length past the frame", Answer::data(kEight), Fault::lyingLength(200), -3, -100},
        {"closed after the answer", Answer::data(kEight), Fault::closeAfterAnswer(), 0, 8},
        // A frame of the card's own ahead of the answer is taken for the answer.
        {"heartbeat first", Answer::data(kEight),
         Fault::before(HexBytes("A5*8 00 80 FE FF 07 00 62 00 00 00 02 00 FF 00 96 00 00 00 00 00 00 00 09 00 "
                                "A4 13 00 31 01 A4 82 00 00 00 00 00 00 5A"),
                       Millis{200}),
         -5, -100},
    };
}

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class TcpAnswerFault : public testing::TestWithParam<FaultCase> {};

}  // namespace

TEST_P(TcpAnswerFault, MapsToItsResult) {
    const FaultCase& c = GetParam();
    Card card(Gen6());
    card.sim.scriptAnswer(Match::command(0xA2, 0x13), c.answer);
    card.sim.injectFault(Match::command(0xA2, 0x13), c.fault);
    KW_Client peer;
    ASSERT_EQ(peer.init("127.0.0.1", card.server.port()), 0);
    uint8_t out[8] = {};
    int16_t capacity = sizeof out;
    EXPECT_EQ(peer.exec_cmd(0xA2, 0x13, kData6.data(), kData6.size(), out, capacity), c.expected);
    if (c.capacityAfter != -100) {
        EXPECT_EQ(capacity, c.capacityAfter);
    }
    if (c.expected == 0 && c.capacityAfter == 8) {
        EXPECT_EQ(Bytes(out, out + 8), kEight);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, TcpAnswerFault, testing::ValuesIn(FaultCases()),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p) {
                                 if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                             }
                             return n;
                         });

TEST(TcpExchange, PeerThatClosesBeforeTheSend) {
    // The default disposition would end the process on a write to a reset connection.
    std::signal(SIGPIPE, SIG_DFL);
    Card card(Gen6());
    KW_Client peer;
    ASSERT_EQ(peer.init("127.0.0.1", card.server.port()), 0);
    card.server.dropConnections();
    int16_t capacity = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(peer.exec_cmd(0xA2, 0x01, nullptr, 0, nullptr, capacity), -1) << i;
    }
}

TEST(TcpExchange, TypeWithoutWriterSendsNothing) {
    Card card(cardsim::Identity::gen6(0x0056));
    KW_Client peer;
    ASSERT_EQ(peer.init("127.0.0.1", card.server.port()), 0);
    EXPECT_EQ(peer.m_DeviceType, 0x0056);
    int16_t capacity = 0;
    EXPECT_EQ(peer.exec_cmd(0xA2, 0x01, nullptr, 0, nullptr, capacity), -1);
    EXPECT_EQ(card.sim.requests().size(), 1u);
}

TEST(TcpBulk, WholeFrameAndThousandBytePieces) {
    Card card(Gen6());
    KW_Client peer;
    ASSERT_EQ(peer.init("127.0.0.1", card.server.port()), 0);

    const Bytes small = {0x01, 0xA7, 0x05, 0x00, 0x00};
    int16_t capacity = 0;
    EXPECT_EQ(peer.send_recv_cmd(small.data(), small.size(), nullptr, capacity), 0);
    ASSERT_TRUE(card.sim.waitForRequests(2));
    EXPECT_EQ(card.Wire(1), HexBytes("A5*8 FE FF 00 80 F0 00 62 00 00 00 00 00 05 00 00 00 01 A7 05 00 00 B5 DD 5A"));

    // Commands whose frames run to several pieces reach the card as one frame each.
    for (size_t n : {size_t{2473}, size_t{2973}, size_t{40000}}) {
        Bytes cmd(n, 0x00);
        cmd[0] = 0x01;
        cmd[1] = 0xA7;
        cmd[2] = 0x06;
        for (size_t i = 5; i < n; ++i) cmd[i] = static_cast<uint8_t>(i * 7);
        card.sim.clearRequests();
        capacity = 0;  // an acknowledgement leaves the body length in it
        EXPECT_EQ(peer.send_recv_cmd_1K(cmd.data(), static_cast<uint32_t>(n), nullptr, capacity), 0) << n;
        const auto reqs = card.sim.requests();
        ASSERT_EQ(reqs.size(), 1u) << n;
        EXPECT_EQ(reqs[0].kind, cardsim::RequestKind::Bulk);
        EXPECT_TRUE(reqs[0].valid()) << reqs[0].error;
        EXPECT_EQ(reqs[0].command, cmd) << n;
    }
    card.sim.clearRequests();
    capacity = 0;
    const Bytes big(30000, 0x5A);  // escapes to about 60 KB, still one send
    EXPECT_EQ(peer.send_recv_cmd(big.data(), big.size(), nullptr, capacity), 0);
    ASSERT_EQ(card.sim.requests().size(), 1u);
    EXPECT_EQ(card.sim.requests()[0].command, big);
}

TEST(TcpBulk, AnswersOfTheBulkSenders) {
    struct Case {
        const char* name;
        Answer answer;
        int expected;
    };
    const Case cases[] = {
        {"refused 0x8001", Answer::refuse(0x8001), -32767},
        {"data answer", Answer::data({0x11, 0x22}).withGroupCode(0xA7, 0x80), -6},
        {"answer over 1000 bytes", Answer::data(Bytes(1200, 0x11)).withGroupCode(0xA7, 0x80), -1},
    };
    const Bytes cmd = {0x01, 0xA7, 0x05, 0x00, 0x00};
    for (bool pieces : {false, true}) {
        for (const Case& c : cases) {
            Card card(Gen6());
            card.sim.scriptAnswer(Match::groupOnly(0xA7), c.answer);
            KW_Client peer;
            ASSERT_EQ(peer.init("127.0.0.1", card.server.port()), 0);
            int16_t capacity = 0;
            testing::internal::CaptureStdout();
            const int rc = pieces ? peer.send_recv_cmd_1K(cmd.data(), cmd.size(), nullptr, capacity)
                                  : peer.send_recv_cmd(cmd.data(), cmd.size(), nullptr, capacity);
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(rc, c.expected) << c.name << " pieces=" << pieces;
        }
    }
}

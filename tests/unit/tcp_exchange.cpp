// The TCP transport and the exchange end to end against the card simulator on
// loopback: identification, requests byte for byte, every answer fault, a peer
// that goes away, and the bulk frames.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "ExchangeCard.h"
#include "HexBytes.h"
#include "cardsim/CardSim.h"
#include "cardsim/TcpServer.h"
#include "core/SdkGlobals.h"
#include "link/TcpPeer.h"

namespace {

using namespace exchangetest;
using cardsim::Answer;
using cardsim::Fault;
using cardsim::Match;
using cardsim::Millis;

using Card = EndpointCard<cardsim::TcpServer>;

}  // namespace

TEST(TcpIdentify, BothGenerationsAndTheRefusals) {
    for (const IdentifyCase& c : IdentifyCases()) {
        Card card(c.id);
        card.sim.injectFault(Match::any(), c.fault);
        KW_Client peer;
        EXPECT_EQ(peer.init("127.0.0.1", card.endpoint.port()), c.expected) << c.name;
        EXPECT_EQ(peer.m_DeviceType, c.type) << c.name;
        EXPECT_EQ(card.Wire(0), kSearch) << c.name;
        EXPECT_EQ(g_lastTcpPort.load(), card.endpoint.port());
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
        card.endpoint.delayAccepts(c.delay);
        KW_Client peer;
        EXPECT_EQ(peer.init("127.0.0.1", card.endpoint.port()), c.expected) << c.delay.count();
        EXPECT_EQ(peer.m_DeviceType, c.type) << c.delay.count();
    }
}

TEST(TcpExchange, RequestsAndAnswersOfBothGenerationsByteForByte) {
    for (const ByteForByteCase& c : ByteForByteCases()) {
        Card card(c.id);
        card.sim.scriptAnswer(Match::command(0xA2, 0x13), Answer::raw(c.answer));
        KW_Client peer;
        ASSERT_EQ(peer.init("127.0.0.1", card.endpoint.port()), 0);
        uint8_t out[8] = {};
        int16_t capacity = sizeof out;
        EXPECT_EQ(peer.exec_cmd(0xA2, 0x13, kData6.data(), kData6.size(), out, capacity), 0);
        EXPECT_EQ(card.Wire(1), c.request);
        EXPECT_EQ(capacity, 4);
        EXPECT_EQ(Bytes(out, out + 4), c.data);
        EXPECT_EQ(out[4], 0x00);  // nothing written past the data
        EXPECT_EQ(peer.m_cAnswerByte5, 0x11);
    }
}

namespace {

struct FaultCase {
    const char* name;
    Answer answer;
    Fault fault;
    int expected;
    int16_t capacityAfter;  // -100: not checked
};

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
    ASSERT_EQ(peer.init("127.0.0.1", card.endpoint.port()), 0);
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

INSTANTIATE_TEST_SUITE_P(Faults, TcpAnswerFault, testing::ValuesIn(FaultCases()), CaseName());

TEST(TcpExchange, PeerThatClosesBeforeTheSend) {
    // The default disposition would end the process on a write to a reset connection.
    std::signal(SIGPIPE, SIG_DFL);
    Card card(Gen6());
    KW_Client peer;
    ASSERT_EQ(peer.init("127.0.0.1", card.endpoint.port()), 0);
    card.endpoint.dropConnections();
    int16_t capacity = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(peer.exec_cmd(0xA2, 0x01, nullptr, 0, nullptr, capacity), -1) << i;
    }
}

TEST(TcpExchange, TypeWithoutWriterSendsNothing) {
    Card card(cardsim::Identity::gen6(0x0056));
    KW_Client peer;
    ASSERT_EQ(peer.init("127.0.0.1", card.endpoint.port()), 0);
    EXPECT_EQ(peer.m_DeviceType, 0x0056);
    int16_t capacity = 0;
    EXPECT_EQ(peer.exec_cmd(0xA2, 0x01, nullptr, 0, nullptr, capacity), -1);
    EXPECT_EQ(card.sim.requests().size(), 1u);
}

TEST(TcpBulk, WholeFrameAndThousandBytePieces) {
    Card card(Gen6());
    KW_Client peer;
    ASSERT_EQ(peer.init("127.0.0.1", card.endpoint.port()), 0);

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
            ASSERT_EQ(peer.init("127.0.0.1", card.endpoint.port()), 0);
            int16_t capacity = 0;
            testing::internal::CaptureStdout();
            const int rc = pieces ? peer.send_recv_cmd_1K(cmd.data(), cmd.size(), nullptr, capacity)
                                  : peer.send_recv_cmd(cmd.data(), cmd.size(), nullptr, capacity);
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(rc, c.expected) << c.name << " pieces=" << pieces;
        }
    }
}

// The serial transport and the exchange end to end against the card simulator
// on a pseudo-terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ExchangeCard.h"
#include "cardsim/CardSim.h"
#include "cardsim/PtyEndpoint.h"
#include "link/SerialPortPeer.h"

namespace {

using namespace exchangetest;
using cardsim::Answer;
using cardsim::Fault;
using cardsim::Match;
using cardsim::Millis;

// Runs KW_serialPort against a simulated card on the other end of a pseudo-terminal and checks
// both the results and the bytes that reached the card. A test first scripts answers or faults on
// card.sim, then calls init, which sends the identification request, and then runs its exchange.
// The simulator records requests in order, so request 0 is the search and the first command is
// request 1. Each case gets its own card, which keeps scripts and recordings apart.
struct SerialCard : EndpointCard<cardsim::PtyEndpoint> {
    using EndpointCard::EndpointCard;
    const char* path() const { return endpoint.slavePath().c_str(); }
};

}  // namespace

TEST(SerialIdentify, BothGenerationsAndTheRefusals) {
    for (const IdentifyCase& c : IdentifyCases()) {
        SerialCard card(c.id);
        // Must come before init, because init itself sends the request that the fault applies to.
        card.sim.injectFault(Match::any(), c.fault);
        KW_serialPort port;
        EXPECT_EQ(port.init(card.path(), 2), c.expected) << c.name;
        EXPECT_EQ(port.m_DeviceType, c.type) << c.name;
        // The search bytes are the same for either generation and go out even when identification
        // is then refused.
        EXPECT_EQ(card.Wire(0), kSearch) << c.name;
    }
}

TEST(SerialIdentify, LineAsTheCardSeesIt) {
    for (auto [index, speed] : {std::pair<uint8_t, speed_t>{1, B9600}, {2, B57600}}) {
        SerialCard card(Gen6());
        KW_serialPort port;
        ASSERT_EQ(port.init(card.path(), index), 0);
        termios tio{};
        ASSERT_TRUE(card.endpoint.lineSettings(tio));
        EXPECT_EQ(cfgetospeed(&tio), speed);
        // CSIZE is a mask over several bits, so the field is isolated and compared as a whole;
        // testing for CS8 alone would not be exact.
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u);
    }
}

TEST(SerialExchange, RequestsAndAnswersOfBothGenerationsByteForByte) {
    for (const ByteForByteCase& c : ByteForByteCases()) {
        SerialCard card(c.id);
        card.sim.scriptAnswer(Match::command(0xA2, 0x13), Answer::raw(c.answer));
        KW_serialPort port;
        ASSERT_EQ(port.init(card.path(), 2), 0);
        uint8_t out[8] = {};
        // Goes in as the room in the buffer, 8, and comes back as the number of data bytes
        // received, 4.
        int16_t capacity = sizeof out;
        EXPECT_EQ(port.exec_cmd(0xA2, 0x13, kData6.data(), kData6.size(), out, capacity), 0);
        EXPECT_EQ(card.Wire(1), c.request);
        EXPECT_EQ(capacity, 4);
        EXPECT_EQ(Bytes(out, out + 4), c.data);
    }
}

namespace {

struct FaultCase {
    const char* name;
    Answer answer;
    Fault fault;
    int expected;
    bool lineClearedAfter = true;  // a late answer is still in flight for the next exchange
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FaultCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// A refusal code comes back as a positive result, 0x0102 being 258. Silence and wrong start or end
// bytes give -1, a bad XOR -2, a bad CRC -3, a wrong version -4, and more data than the buffer
// holds 1. The two delays lie on either side of the receive window: 1.5 s still succeeds, 2.5 s
// does not.
std::vector<FaultCase> FaultCases() {
    return {
        {"clean", Answer::data(kEight), Fault{}, 0},
        {"refused 0x0102", Answer::refuse(0x0102), Fault{}, 258},
        {"no answer", Answer::data(kEight), Fault::silence(), -1},
        {"answer after 1.5 s", Answer::data(kEight), Fault::delayed(Millis{1500}), 0},
        {"answer after 2.5 s", Answer::data(kEight), Fault::delayed(Millis{2500}), -1, false},
        {"split in two writes", Answer::data(kEight), Fault::split(20, Millis{300}), 0},
        {"wrong start byte", Answer::data(kEight), Fault::wrongStart(), -1},
        {"wrong end byte", Answer::data(kEight), Fault::wrongEnd(), -1},
        {"wrong XOR", Answer::data(kEight), Fault::wrongXor(), -2},
        {"wrong CRC", Answer::data(kEight), Fault::wrongCrc(), -3},
        {"wrong version", Answer::data(kEight), Fault::wrongVersion(6), -4},
        {"scrambled", Answer::data(kEight), Fault::scrambled(17), 0},
        {"longer than asked", Answer::data(kEight), Fault::longer(4), 1},
        {"bytes after the frame", Answer::data(kEight), Fault::extraBytes({0x11, 0x22, 0x5A}), 0},
    };
}

class SerialAnswerFault : public testing::TestWithParam<FaultCase> {};

}  // namespace

TEST_P(SerialAnswerFault, MapsToItsResult) {
    const FaultCase& c = GetParam();
    SerialCard card(Gen6());
    card.sim.scriptAnswer(Match::command(0xA2, 0x13), c.answer);
    // Tied to this one command, so neither identification nor the follow-up command 0x14 is
    // disturbed.
    card.sim.injectFault(Match::command(0xA2, 0x13), c.fault);
    card.sim.setAnswer(0xA2, 0x14, Answer::data({0x42}));
    KW_serialPort port;
    ASSERT_EQ(port.init(card.path(), 2), 0);
    uint8_t out[8] = {};
    int16_t capacity = sizeof out;
    EXPECT_EQ(port.exec_cmd(0xA2, 0x13, kData6.data(), kData6.size(), out, capacity), c.expected);
    if (c.expected == 0 && capacity == 8) {
        EXPECT_EQ(Bytes(out, out + 8), kEight);
    }
    // The answer sent after 2.5 s would arrive in the middle of the next exchange, so that case
    // ends here.
    if (!c.lineClearedAfter) return;
    // Whatever the card left on the line, the next exchange starts clean.
    capacity = sizeof out;
    // A second command with a different answer shows that no rest of the first one is taken for
    // its reply.
    EXPECT_EQ(port.exec_cmd(0xA2, 0x14, nullptr, 0, out, capacity), 0) << c.name;
    EXPECT_EQ(out[0], 0x42);
}

INSTANTIATE_TEST_SUITE_P(Faults, SerialAnswerFault, testing::ValuesIn(FaultCases()), CaseName());

TEST(SerialExchange, ExclusiveOpen) {
    SerialCard card(Gen6());
    KW_serialPort first;
    ASSERT_EQ(first.init(card.path(), 2), 0);
    KW_serialPort second;
    // The first object still holds the port, so the open itself fails and no search is sent.
    EXPECT_EQ(second.init(card.path(), 2), -1);
    EXPECT_EQ(card.sim.requests().size(), 1u);  // the refused open wrote nothing

    // A second init on the same object closes its port first.
    EXPECT_EQ(first.init(card.path(), 1), 0);
    first.Close();
    EXPECT_EQ(second.init(card.path(), 2), 0);
    // One search each for the first init, the repeated init and the second object's init after
    // Close.
    EXPECT_EQ(card.sim.requests().size(), 3u);
}

TEST(SerialExchange, TypeWithoutWriterSendsNothing) {
    SerialCard card(cardsim::Identity::gen6(0x0056));
    KW_serialPort port;
    // Identification accepts this type; only the later command fails, for want of a writer.
    ASSERT_EQ(port.init(card.path(), 2), 0);
    int16_t capacity = 0;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(port.exec_cmd(0xA2, 0x01, nullptr, 0, nullptr, capacity), -1);
    // Well under the receive window, which shows that the call gives up without waiting for an
    // answer.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
    EXPECT_EQ(card.sim.requests().size(), 1u);
}

TEST(SerialBulk, PiecesReachTheCardAsOneFrame) {
    SerialCard card(Gen6());
    KW_serialPort port;
    ASSERT_EQ(port.init(card.path(), 2), 0);
    Bytes cmd(2473, 0x00);
    cmd[0] = 0x01;
    cmd[1] = 0xA7;
    cmd[2] = 0x06;
    // Only the low byte is kept, so i = 20 gives 260, stored as 4. Neighbouring bytes always
    // differ, so a byte lost or doubled where two pieces meet changes the command.
    for (size_t i = 5; i < cmd.size(); ++i) cmd[i] = static_cast<uint8_t>(i * 13);
    // Drops the search sent by init, so the count below covers the bulk command alone.
    card.sim.clearRequests();
    int16_t capacity = 0;
    EXPECT_EQ(port.send_recv_cmd_1K(cmd.data(), static_cast<uint32_t>(cmd.size()), nullptr, capacity), 0);
    auto reqs = card.sim.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_TRUE(reqs[0].valid()) << reqs[0].error;
    EXPECT_EQ(reqs[0].command, cmd);

    card.sim.clearRequests();
    capacity = 0;
    // The same command through the other entry point, whose length is 16 bits wide, must reach the
    // card with the same content.
    EXPECT_EQ(port.send_recv_cmd(cmd.data(), static_cast<uint16_t>(cmd.size()), nullptr, capacity), 0);
    reqs = card.sim.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].command, cmd);
}

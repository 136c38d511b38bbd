// zmDual_program_pictureArea against a simulated generation-5 card: the file
// write it sends, the settings it leaves, a refusal, a refused connect, and
// a silent card that holds up no other thread's export.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "HexBytes.h"
#include "LoopbackCard.h"
#include "ProgramCalls.h"
#include "cardsim/ProgramFiles.h"
#include "text/ScreenSettings.h"
#include "zm_sdk_dual_server.h"

namespace {

using cardsim::Answer;
using cardsim::Fault;
using cardsim::Match;

// One empty kind-0 area at x 943 under the "P000" header.
const std::vector<uint8_t> kFile43 = HexBytes(
    "00 50 30 30 30 00 00 01 00 00 FF FF FF 12 12 FF FF 12 12 00 00 00 01 0C 00 00 00 "
    "00 AF 03 00 00 50 00 50 00 00 00 00 D2 D1 F9 A4");

int closedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

class PictureAreaSend : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(card.started);
        zmDual_program_deleteProgram();
        zmDual_program_setScreenParams_G56(1, 0x0062, 1);
    }
    void TearDown() override { zmDual_program_deleteProgram(); }

    LoopbackCard card{cardsim::Identity::gen5()};
};

}  // namespace

TEST_F(PictureAreaSend, WritesP000AndLeavesItsSettings) {
    EXPECT_EQ(zmDual_program_pictureArea(12345, kLoopback, card.port()), 0);
    const auto heads = card.commands(0xA1, 0x02);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(ToHex(heads[0].data), ToHex(HexBytes("50 30 30 30 00 2B 00 00 00 01 D2 D1 F9 A4")));
    // The whole head frame as worked by hand: serial 4, no bytes to escape.
    EXPECT_EQ(ToHex(heads[0].wire),
              ToHex(HexBytes("A5*8 FE FF 00 80 05 00 51 00 00 00 04 00 00 84 96 00 00 00 00 00 00 00 "
                             "13 00 38 5D B5 01 A1 02 0E 00 50 30 30 30 00 2B 00 00 00 01 D2 D1 F9 A4 5A")));
    const auto chunks = card.commands(0xA1, 0x03);
    ASSERT_EQ(chunks.size(), 1u);
    std::vector<uint8_t> expected = HexBytes("50 30 30 30 01 00 00 00 00");
    expected.insert(expected.end(), kFile43.begin(), kFile43.end());
    EXPECT_EQ(ToHex(chunks[0].data), ToHex(expected));
    EXPECT_EQ(chunks[0].serial, 6);
    EXPECT_EQ(chunks[0].commandLength, 0x39);
    EXPECT_EQ(chunks[0].body.size(), 84u);
    EXPECT_EQ(chunks[0].crc, 0x08FA);  // FA 08 on the wire
    const auto v = cardsim::programView(card.sim, "P000");
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->ok()) << (v->errors.empty() ? "" : v->errors[0]);

    const ScreenParams s = currentScreenParams();
    EXPECT_EQ(s.colorMode, 2);
    EXPECT_EQ(s.controllerType, 0x0062);  // untouched
    EXPECT_EQ(s.pixelMode, 0);
    EXPECT_EQ(s.dualPixel, 2);
}

TEST_F(PictureAreaSend, OverwritesHeaderAndAreaZeroOfTheHostsProgram) {
    ProgramHeaderG5 h = programHeader(7);
    ASSERT_EQ(zmDual_program_addProgram(&h), 0);
    AreaHeader a = areaAt(0, 0, 16, 16);
    ASSERT_EQ(zmDual_program_AddArea(0, &a), 0);
    ASSERT_EQ(zmDual_program_AddArea(3, &a), 0);
    EXPECT_EQ(zmDual_program_pictureArea(0, kLoopback, card.port()), 0);
    const auto v = cardsim::programView(card.sim, "P000");
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->ok());
    // Area 3 stays (and goes first); area 0 is replaced at the end.
    ASSERT_EQ(v->areas.size(), 2u);
    EXPECT_EQ(v->areas[0].width, 16);
    EXPECT_EQ(v->areas[1].x, 943);
}

TEST_F(PictureAreaSend, ARefusalGivesItsCodeAndNoChunk) {
    card.sim.scriptAnswer(Match::command(0xA1, 0x02), Answer::refuse(0x0102));
    EXPECT_EQ(zmDual_program_pictureArea(0, kLoopback, card.port()), 0x0102);
    EXPECT_TRUE(card.commands(0xA1, 0x03).empty());
}

TEST_F(PictureAreaSend, ARefusedConnectIsMinusOne) {
    EXPECT_EQ(zmDual_program_pictureArea(0, kLoopback, closedPort()), -1);
    // The program was built all the same.
    ProgramFileInfoG5 info;
    EXPECT_EQ(integrate(nullptr, &info), kFile43);
}

TEST_F(PictureAreaSend, ASilentCardHoldsUpNoOtherExport) {
    card.sim.injectFault(Match::command(0xA2, 0x00), Fault::silence());
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        EXPECT_EQ(zmDual_program_pictureArea(0, kLoopback, card.port()), -1);
        sent = true;
    });
    ASSERT_TRUE(card.sim.waitForRequests(1));  // it is connected and waits
    ProgramFileInfoG5 info{};
    EXPECT_EQ(zmDual_program_freeBuffer(&info), 0);
    EXPECT_EQ(zmDual_program_setScreenParams_G56(1, 0x0051, 1), 0);
    EXPECT_EQ(zmDual_program_deleteProgram(), 0);
    EXPECT_FALSE(sent.load());
    sender.join();
    EXPECT_TRUE(sent.load());
}

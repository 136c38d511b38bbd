// Card search and network commands on a private network, against simulated cards
// answering by UDP broadcast and TCP.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PrivateNetwork.h"
#include "SearchRecords.h"
#include "cardsim/CardSim.h"
#include "cardsim/TcpServer.h"
#include "cardsim/UdpCard.h"
#include "zm_sdk_dual_server.h"

namespace {

using cardsim::Bytes;
using cardsim::CardSim;
using cardsim::Identity;

// 52 search data bytes no default would produce.
Bytes SearchData(uint16_t type) {
    Bytes d(52);
    for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<uint8_t>(0x30 + i);
    d[0] = static_cast<uint8_t>(type);
    d[1] = static_cast<uint8_t>(type >> 8);
    return d;
}

Bytes Pattern(size_t n, uint8_t seed) {
    Bytes d(n);
    for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(seed + i * 7);
    return d;
}

Identity CardOfType(uint16_t type) {
    Identity id = Identity::forType(type);
    id.searchData = SearchData(type);
    return id;
}

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(privnet::Enter(), ""); }

    // A card at 10.77.0.2 answering broadcasts on port 5007.
    CardSim& StartUdpCard(uint16_t type,
                          cardsim::UdpCard::ReplyTo replyTo = cardsim::UdpCard::ReplyTo::Sender,
                          int copies = 1) {
        udpSim = std::make_unique<CardSim>(CardOfType(type));
        cardsim::UdpCard::Options o;
        o.address = privnet::kCardAddress;
        o.replyTo = replyTo;
        o.copies = copies;
        udpCard = std::make_unique<cardsim::UdpCard>(*udpSim, o);
        EXPECT_TRUE(udpCard->start()) << udpCard->error();
        return *udpSim;
    }

    std::unique_ptr<CardSim> udpSim;
    std::unique_ptr<cardsim::UdpCard> udpCard;
};

TEST_F(NetworkTest, UdpPingSendsTheSearchFrameAndTakesUnicastOrBroadcastReplies) {
    // Search frame: FFFE, 8000, version 0, 0, 01FE, serial 2, length 4, CRC B823, XOR E3, A2 00 00 00.
    const Bytes searchWire = cardsim::fromHex(
        "A5 A5 A5 A5 A5 A5 A5 A5 FE FF 00 80 00 00 FE 01 02 00 04 00 23 B8 E3 A2 00 00 00 5A");
    for (auto replyTo : {cardsim::UdpCard::ReplyTo::Sender, cardsim::UdpCard::ReplyTo::Broadcast}) {
        SCOPED_TRACE(replyTo == cardsim::UdpCard::ReplyTo::Sender ? "unicast reply" : "broadcast reply");
        CardSim& card = StartUdpCard(0x0062, replyTo);
        ControllerInfo info;
        std::memset(&info, 0xEE, sizeof info);
        ASSERT_EQ(zmDual_cmd_udpPing(&info), 0);
        EXPECT_EQ(RecordOf(info), SearchRecord(SearchData(0x0062), privnet::kCardAddress));

        const auto requests = card.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].wire, searchWire);
        EXPECT_EQ(requests[1].kind, cardsim::RequestKind::Gen6);
        EXPECT_EQ(requests[1].group, 0xA2);
        EXPECT_EQ(requests[1].code, 0x00);
        EXPECT_EQ(requests[1].typeWord, 0x0062);
        EXPECT_EQ(requests[1].destination, 0xFFFE);
        udpCard->stop();
    }
}

TEST_F(NetworkTest, UdpPingFailuresLeaveTheRecordAlone) {
    struct Case {
        const char* name;
        cardsim::Fault fault;
        int result;
    } cases[] = {
        {"version byte 6", cardsim::Fault::wrongVersion(6), -4},
        {"no end byte", cardsim::Fault::wrongEnd(), -1},
        {"no start byte", cardsim::Fault::wrongStart(), -1},
        {"silence", cardsim::Fault::silence(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardSim& card = StartUdpCard(0x0051);
        card.injectFault(cardsim::Match::command(0xA2, 0x00), c.fault, 1);
        ControllerInfo info;
        std::memset(&info, 0xEE, sizeof info);
        EXPECT_EQ(zmDual_cmd_udpPing(&info), c.result);
        std::array<uint8_t, 52> untouched;
        untouched.fill(0xEE);
        EXPECT_EQ(RecordOf(info), untouched);
        EXPECT_EQ(card.requests().size(), 1u) << "nothing after a failed probe";
        udpCard->stop();
    }
    EXPECT_EQ(zmDual_cmd_udpPing(nullptr), -1);
}

TEST_F(NetworkTest, NetworkInformationOfBothGenerationsByBroadcastAndTcp) {
    constexpr size_t kCanary = 16;
    struct Case {
        const char* name;
        uint16_t type;
        size_t answer;  // data bytes the card sends
        size_t room;    // the export's buffer size
        int result;
        int (*call)(uint8_t*);
    } cases[] = {
        {"generation 5", 0x0051, 40, 64, 0, zmDual_cmd_udpNetworkSearch},
        {"generation 5, longer than 64", 0x0051, 70, 64, 1, zmDual_cmd_udpNetworkSearch},
        {"generation 6", 0x0062, 342, 342, 0, zmDual_cmd_udpNetworkSearch_6G},
        {"generation 6, 600 bytes", 0x0062, 600, 342, 1, zmDual_cmd_udpNetworkSearch_6G},
        {"web form", 0x0062, 595, 595, 0, zmDual_cmd_udpNetworkSearch_6G_Web},
        {"web form, 600 bytes", 0x0062, 600, 595, 1, zmDual_cmd_udpNetworkSearch_6G_Web},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardSim& card = StartUdpCard(c.type);
        const Bytes info = Pattern(c.answer, 0x11);
        card.setAnswer(0xA4, c.type == 0x0051 ? 0x02 : 0x03, cardsim::Answer::data(info));
        Bytes out(c.room + kCanary, 0xEE);
        EXPECT_EQ(c.call(out.data()), c.result);
        const size_t copied = std::min(c.answer, c.room);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + copied), Bytes(info.begin(), info.begin() + copied));
        EXPECT_EQ(Bytes(out.begin() + copied, out.end()), Bytes(out.size() - copied, 0xEE));
        udpCard->stop();
    }

    // The same generation-6 query over TCP, 595-byte form.
    CardSim tcpCard(CardOfType(0x0062));
    tcpCard.setAnswer(0xA4, 0x03, cardsim::Answer::data(Pattern(600, 0x22)));
    cardsim::TcpServer server(tcpCard);
    ASSERT_TRUE(server.start()) << server.error();
    Bytes out(595 + kCanary, 0xEE);
    EXPECT_EQ(zmDual_cmd_tcpNetworkSearch_6G_Web("127.0.0.1", server.port(), out.data()), 1);
    const Bytes expected = Pattern(600, 0x22);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 595), Bytes(expected.begin(), expected.begin() + 595));
    EXPECT_EQ(Bytes(out.begin() + 595, out.end()), Bytes(kCanary, 0xEE));
    EXPECT_EQ(zmDual_cmd_tcpNetworkSearch_6G_Web("127.0.0.1", server.port(), nullptr), -1);
}

TEST_F(NetworkTest, ACommandWithoutAnswerFailsAndLeavesTheBufferAlone) {
    // The probe is answered, the query is not: the request still in the receive buffer
    // must never be read as the answer.
    CardSim& card = StartUdpCard(0x0062);
    card.injectFault(cardsim::Match::command(0xA4, 0x03), cardsim::Fault::silence(), 1);
    Bytes out(342, 0xEE);
    EXPECT_EQ(zmDual_cmd_udpNetworkSearch_6G(out.data()), -1);
    EXPECT_EQ(out, Bytes(342, 0xEE));
    EXPECT_EQ(card.requests().size(), 2u);
}

TEST_F(NetworkTest, SetIpSendsTheNetworkRecord) {
    CardSim& card = StartUdpCard(0x0051);
    const uint8_t block8[8] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18};
    const uint8_t block12[12] = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C};
    ASSERT_EQ(zmDual_cmd_udpSetIP(1, "192.168.1.10", "255.255.255.0", "192.168.1.1", 5005, 1, "8.8.8.8",
                                  0x1234, block8, 0xABCD, block12),
              0);
    const auto requests = card.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].group, 0xA4);
    EXPECT_EQ(requests[1].code, 0x01);
    EXPECT_EQ(requests[1].destination, 0xFFFE);
    EXPECT_EQ(requests[1].data, cardsim::fromHex("01 C0 A8 01 0A FF FF FF 00 C0 A8 01 01 8D 13 01 "
                                                 "08 08 08 08 34 12 11 12 13 14 15 16 17 18 CD AB "
                                                 "21 22 23 24 25 26 27 28 29 2A 2B 2C "
                                                 "00 00 00 00 00 00 00"));

    // Low byte / low 16 bits of the int arguments; addresses at their limits.
    card.clearRequests();
    ASSERT_EQ(zmDual_cmd_udpSetIP(0x1FF, "0.0.0.0", "255.255.255.255", "1.2.3.4", 0x12345, 0x102,
                                  "010.001.0.9", -1, block8, 0x10000, block12),
              0);
    ASSERT_EQ(card.requests().size(), 2u);
    EXPECT_EQ(card.requests()[1].data, cardsim::fromHex("FF 00 00 00 00 FF FF FF FF 01 02 03 04 45 23 02 "
                                                        "0A 01 00 09 FF FF 11 12 13 14 15 16 17 18 00 00 "
                                                        "21 22 23 24 25 26 27 28 29 2A 2B 2C "
                                                        "00 00 00 00 00 00 00"));

    card.setAnswer(0xA4, 0x01, cardsim::Answer::refuse(0x0102));
    EXPECT_EQ(zmDual_cmd_udpSetIP(1, "1.2.3.4", "1.2.3.4", "1.2.3.4", 0, 0, "1.2.3.4", 0, block8, 0, block12),
              0x0102);
}

TEST_F(NetworkTest, MalformedAddressesAreRefusedBeforeAnythingIsSent) {
    StartUdpCard(0x0051);
    const uint8_t block8[8] = {};
    const uint8_t block12[12] = {};
    const char* bad[] = {"192.168.1", "1.2.3.4.5", "256.1.1.1", "1a.2.3.4", "", "1.2.3.1234",
                         "1..2.3",    " 1.2.3.4",  "1.2.3.4 ", "-1.2.3.4", "1.2.3.",  nullptr};
    for (const char* text : bad) {
        SCOPED_TRACE(text == nullptr ? "NULL" : text);
        // The text in each of the four address positions.
        EXPECT_EQ(zmDual_cmd_udpSetIP(1, text, "1.2.3.4", "1.2.3.4", 0, 0, "1.2.3.4", 0, block8, 0, block12), -1);
        EXPECT_EQ(zmDual_cmd_udpSetIP(1, "1.2.3.4", text, "1.2.3.4", 0, 0, "1.2.3.4", 0, block8, 0, block12), -1);
        EXPECT_EQ(zmDual_cmd_udpSetIP(1, "1.2.3.4", "1.2.3.4", text, 0, 0, "1.2.3.4", 0, block8, 0, block12), -1);
        EXPECT_EQ(zmDual_cmd_udpSetIP(1, "1.2.3.4", "1.2.3.4", "1.2.3.4", 0, 0, text, 0, block8, 0, block12), -1);
    }
    EXPECT_EQ(zmDual_cmd_udpSetIP(1, "1.2.3.4", "1.2.3.4", "1.2.3.4", 0, 0, "1.2.3.4", 0, nullptr, 0, block12), -1);
    EXPECT_EQ(zmDual_cmd_udpSetIP(1, "1.2.3.4", "1.2.3.4", "1.2.3.4", 0, 0, "1.2.3.4", 0, block8, 0, nullptr), -1);

    const char* badMac[] = {"00-1A-2B-3C-4D-5E", "1-2-3-4-5", "1-2-3-4-5-6-7", "1-2-3-4-5-256",
                            "1-2-3-4-5-", "1:2:3:4:5:6", "", nullptr};
    for (const char* text : badMac) {
        SCOPED_TRACE(text == nullptr ? "NULL" : text);
        EXPECT_EQ(zmDual_cmd_udpSetMac(text), -1);
    }
    EXPECT_EQ(udpCard->received(), 0u);
}

TEST_F(NetworkTest, SetMacSendsSixDecimalFields) {
    CardSim& card = StartUdpCard(0x0062);
    ASSERT_EQ(zmDual_cmd_udpSetMac("0-1-2-3-4-255"), 0);
    auto requests = card.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].group, 0xA4);
    EXPECT_EQ(requests[1].code, 0x00);
    EXPECT_EQ(requests[1].data, cardsim::fromHex("00 01 02 03 04 FF"));

    card.clearRequests();
    ASSERT_EQ(zmDual_cmd_udpSetMac("10-32-84-00200-17-99"), 0);
    ASSERT_EQ(card.requests().size(), 2u);
    EXPECT_EQ(card.requests()[1].data, cardsim::fromHex("0A 20 54 C8 11 63"));
}

}  // namespace

// zmDual_cmd_searchController on a private network: the Wi-Fi module, its access
// point and the broadcast search, in that order.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "PrivateNetwork.h"
#include "SearchRecords.h"
#include "cardsim/CardSim.h"
#include "cardsim/TcpServer.h"
#include "cardsim/UdpCard.h"
#include "cardsim/WifiModule.h"
#include "zm_sdk_dual_server.h"

namespace {

using cardsim::Bytes;
using cardsim::CardSim;

// Builds a 52-byte search answer with two fixed leading bytes and the rest counting up from the
// tag: tag 0x40 puts 0x42 at index 2. Different tags make the answers of different cards
// distinguishable in the record.
Bytes SearchData(uint8_t tag) {
    Bytes d(52);
    d[0] = 0x62;
    d[1] = 0x00;
    for (size_t i = 2; i < d.size(); ++i) d[i] = static_cast<uint8_t>(tag + i);
    return d;
}

std::unique_ptr<CardSim> Card(uint8_t tag) {
    cardsim::Identity id = cardsim::Identity::gen6();
    id.searchData = SearchData(tag);
    return std::make_unique<CardSim>(id);
}

class CardSearchTest : public ::testing::Test {
protected:
    // Enter returns an error text, empty on success. A failure here is fatal, so gtest skips the
    // test body and no server tries the private addresses.
    void SetUp() override { ASSERT_EQ(privnet::Enter(), ""); }

    void StartModule() {
        cardsim::WifiModule::Options o;
        o.address = privnet::kModuleAddress;
        module = std::make_unique<cardsim::WifiModule>(o);
        ASSERT_TRUE(module->start()) << module->error();
    }
    // A card's TCP server on port 5005 at address.
    std::unique_ptr<cardsim::TcpServer> StartTcp(CardSim& card, const char* address) {
        cardsim::TcpServer::Options o;
        o.address = address;
        o.port = 5005;
        auto server = std::make_unique<cardsim::TcpServer>(card, o);
        // EXPECT, because gtest's ASSERT macros work only in functions returning void.
        EXPECT_TRUE(server->start()) << server->error();
        return server;
    }
    // The fixture keeps the card: it must outlive the thread that answers for it.
    CardSim& StartUdpCard(std::unique_ptr<CardSim> card) {
        udpSim = std::move(card);
        cardsim::UdpCard::Options o;
        o.address = privnet::kCardAddress;
        udpCard = std::make_unique<cardsim::UdpCard>(*udpSim, o);
        EXPECT_TRUE(udpCard->start()) << udpCard->error();
        return *udpSim;
    }

    std::unique_ptr<cardsim::WifiModule> module;
    // Declared before udpCard so that it is destroyed after it: members go in reverse order, and
    // the server still uses this card until it stops.
    std::unique_ptr<CardSim> udpSim;
    std::unique_ptr<cardsim::UdpCard> udpCard;
};

// All three routes have a card, so the record's tag and address show which one won. The zero
// request counts show that the search stops at the first answer and leaves the other cards alone.
TEST_F(CardSearchTest, CardBehindTheWifiModuleAnswersFirst) {
    auto behindModule = Card(0x40);
    auto accessPoint = Card(0x50);
    StartModule();
    auto moduleTcp = StartTcp(*behindModule, privnet::kModuleAddress);
    auto apTcp = StartTcp(*accessPoint, privnet::kAccessPointAddress);
    CardSim& broadcast = StartUdpCard(Card(0x60));

    ControllerInfo info;
    // The 0xEE fill makes any record byte the call leaves unwritten show up in the comparison.
    std::memset(&info, 0xEE, sizeof info);
    ASSERT_EQ(zmDual_cmd_searchController(&info), 0);
    EXPECT_EQ(RecordOf(info), SearchRecord(SearchData(0x40), privnet::kModuleAddress));
    EXPECT_EQ(module->texts(), std::vector<std::string>{"AT"});
    EXPECT_EQ(behindModule->requests().size(), 2u);  // identification, then the search command
    EXPECT_EQ(accessPoint->requests().size(), 0u);
    EXPECT_EQ(broadcast.requests().size(), 0u);
}

// The module runs, but no card server listens at its address. The access point's server lives in
// the inner block, so its end takes that route away and the second search has only the broadcast
// card left.
TEST_F(CardSearchTest, ModuleWithoutServerFallsBackToTheAccessPointThenToBroadcast) {
    auto accessPoint = Card(0x50);
    StartModule();
    CardSim& broadcast = StartUdpCard(Card(0x60));
    {
        auto apTcp = StartTcp(*accessPoint, privnet::kAccessPointAddress);
        ControllerInfo info;
        ASSERT_EQ(zmDual_cmd_searchController(&info), 0);
        EXPECT_EQ(RecordOf(info), SearchRecord(SearchData(0x50), privnet::kAccessPointAddress));
        EXPECT_EQ(accessPoint->requests().size(), 2u);
        EXPECT_EQ(broadcast.requests().size(), 0u);
    }
    // No access point either: the broadcast search of the same pass.
    module->clearTexts();
    ControllerInfo info;
    ASSERT_EQ(zmDual_cmd_searchController(&info), 0);
    EXPECT_EQ(RecordOf(info), SearchRecord(SearchData(0x60), privnet::kCardAddress));
    // One "AT" means one pass: the broadcast card was found in the same pass in which the other
    // two routes failed.
    EXPECT_EQ(module->texts(), std::vector<std::string>{"AT"});
    EXPECT_EQ(broadcast.requests().size(), 2u);
}

TEST_F(CardSearchTest, AnAnswerThatFailsInOnePassIsNotReusedByTheNext) {
    // The broadcast card answers the first search command with more than 1024 bytes (result 1),
    // then normally: the record holds only the second answer.
    auto card = Card(0x60);
    Bytes big(1100, 0x99);
    // The identification uses the same command as the search, so it would consume a scripted
    // answer. The pass entries let it through to the normal answer, and each entry serves one
    // request, in the order given.
    card->scriptAnswer(cardsim::Match::command(0xA2, 0x00), cardsim::Answer::pass(), 1);  // probe
    card->scriptAnswer(cardsim::Match::command(0xA2, 0x00), cardsim::Answer::data(big), 1);
    card->scriptAnswer(cardsim::Match::command(0xA2, 0x00), cardsim::Answer::pass(), 1);  // probe
    card->scriptAnswer(cardsim::Match::command(0xA2, 0x00), cardsim::Answer::data(Bytes(10, 0x77)), 1);
    StartModule();
    module->setResponder([](const std::string&) { return std::nullopt; });
    CardSim& broadcast = StartUdpCard(std::move(card));
    ControllerInfo info;
    ASSERT_EQ(zmDual_cmd_searchController(&info), 0);
    // Ten bytes of the second answer, zeros up to index 32, then the card's address as text. A
    // 0x99 left over from the oversized answer would show in the gap.
    std::array<uint8_t, 52> expected{};
    std::memset(expected.data(), 0x77, 10);
    std::memcpy(expected.data() + 32, privnet::kCardAddress, std::strlen(privnet::kCardAddress));
    EXPECT_EQ(RecordOf(info), expected);
    // Two passes of identification and search, one request for each scripted entry.
    EXPECT_EQ(broadcast.requests().size(), 4u);
}

// Nothing listens on any route. One "AT" per pass gives the three texts, and the record has to
// come back zeroed over its 0xEE fill although the call fails.
TEST_F(CardSearchTest, NoCardAnywhereGivesThreePassesAndAZeroRecord) {
    StartModule();
    module->setResponder([](const std::string&) { return std::nullopt; });
    ControllerInfo info;
    std::memset(&info, 0xEE, sizeof info);
    EXPECT_EQ(zmDual_cmd_searchController(&info), -1);
    EXPECT_EQ(RecordOf(info), (std::array<uint8_t, 52>{}));
    EXPECT_EQ(module->texts(), (std::vector<std::string>{"AT", "AT", "AT"}));
    EXPECT_EQ(zmDual_cmd_searchController(nullptr), -1);
}

}  // namespace

// Searches and network information on a serial port, against a simulated card on a
// pseudo-terminal.
#include <gtest/gtest.h>

#include <termios.h>

#include <array>
#include <cstring>
#include <memory>

#include "cardsim/CardSim.h"
#include "cardsim/PtyEndpoint.h"
#include "zm_sdk_dual_server.h"

namespace {

using cardsim::Bytes;

Bytes Pattern(size_t n, uint8_t seed) {
    Bytes d(n);
    for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(seed + i * 3);
    return d;
}

class SerialSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        cardsim::Identity id = cardsim::Identity::gen6();
        id.searchData = Pattern(52, 0x40);
        id.searchData[0] = 0x62;
        id.searchData[1] = 0x00;
        card = std::make_unique<cardsim::CardSim>(id);
        pty = std::make_unique<cardsim::PtyEndpoint>(*card);
        ASSERT_TRUE(pty->start()) << pty->error();
    }
    // The card hears the search only when the line runs at speed.
    void AnswerOnlyAt(speed_t speed) {
        card->on(0xA2, 0x00, [this, speed](const cardsim::Request&, cardsim::CardState&) {
            termios t{};
            if (!pty->lineSettings(t) || cfgetospeed(&t) != speed) return cardsim::Answer::none();
            return cardsim::Answer::pass();
        });
    }
    size_t Searches() const {
        size_t n = 0;
        for (const auto& r : card->requests()) n += r.kind == cardsim::RequestKind::Search;
        return n;
    }
    std::unique_ptr<cardsim::CardSim> card;
    std::unique_ptr<cardsim::PtyEndpoint> pty;
};

TEST_F(SerialSearchTest, SearchTriesNinetySixHundredThenFiftySevenSixHundred) {
    AnswerOnlyAt(B57600);
    ControllerInfo info;
    std::memset(&info, 0xEE, sizeof info);
    ASSERT_EQ(zmDual_cmd_uart_searchController(&info, pty->slavePath().c_str()), 0);
    std::array<uint8_t, 52> record;
    std::memcpy(record.data(), &info, sizeof info);
    const Bytes expected = card->identity().searchData;
    EXPECT_EQ(Bytes(record.begin(), record.end()), expected);
    EXPECT_EQ(Searches(), 2u);  // one unanswered at 9600, one at 57600
    EXPECT_EQ(card->requests().back().group, 0xA2);
    EXPECT_EQ(card->requests().back().kind, cardsim::RequestKind::Gen6);

    EXPECT_EQ(zmDual_cmd_uart_searchController(&info, nullptr), -1);
    EXPECT_EQ(zmDual_cmd_uart_searchController(nullptr, pty->slavePath().c_str()), -1);
}

TEST_F(SerialSearchTest, NetworkInformationRetriesUpToThreeTimes) {
    AnswerOnlyAt(B9600);
    const Bytes info = Pattern(600, 0x05);
    card->setAnswer(0xA4, 0x03, cardsim::Answer::data(Bytes(info.begin(), info.begin() + 342)));
    card->injectFault(cardsim::Match::command(0xA2, 0x00), cardsim::Fault::silence(), 2);
    Bytes out(342 + 8, 0xEE);
    EXPECT_EQ(zmDual_cmd_uart_search_Net_6G(out.data(), pty->slavePath().c_str(), 1), 0);
    EXPECT_EQ(Searches(), 3u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 342), Bytes(info.begin(), info.begin() + 342));
    EXPECT_EQ(Bytes(out.begin() + 342, out.end()), Bytes(8, 0xEE));

    // A longer answer is cut to the form's size; only a result of 0 ends the attempts early.
    card->setAnswer(0xA4, 0x03, cardsim::Answer::data(info));
    card->clearRequests();
    Bytes web(595 + 8, 0xEE);
    EXPECT_EQ(zmDual_cmd_uart_search_Net_6G_Web(web.data(), pty->slavePath().c_str(), 1), 1);
    EXPECT_EQ(Searches(), 3u);
    EXPECT_EQ(Bytes(web.begin(), web.begin() + 595), Bytes(info.begin(), info.begin() + 595));
    EXPECT_EQ(Bytes(web.begin() + 595, web.end()), Bytes(8, 0xEE));
}

TEST_F(SerialSearchTest, NetworkInformationGivesTheLastAttemptsResult) {
    card->setAnswer(0xA4, 0x03, cardsim::Answer::refuse(0x0007));
    Bytes out(342, 0xEE);
    EXPECT_EQ(zmDual_cmd_uart_search_Net_6G(out.data(), pty->slavePath().c_str(), 2), 7);
    EXPECT_EQ(Searches(), 3u);
    EXPECT_EQ(out, Bytes(342, 0xEE));
    EXPECT_EQ(zmDual_cmd_uart_search_Net_6G(out.data(), "/dev/zmdual-no-such-port", 2), -1);
    EXPECT_EQ(zmDual_cmd_uart_search_Net_6G(nullptr, pty->slavePath().c_str(), 2), -1);
}

}  // namespace

// The simulator's command-line faults (silent, delay, refuse, close, bad CRC,
// each for every request or the Nth) as a host meets them: the result codes of
// the exports over loopback TCP and a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "LoopbackCard.h"
#include "PtyCard.h"
#include "cardsim/Codec.h"
#include "cardsim/FaultPlan.h"
#include "zm_sdk_dual_server.h"

using cardsim::Fault;
using cardsim::FaultPlan;
using cardsim::Millis;

namespace {

FaultPlan Plan(Fault f, size_t at = 0, std::optional<uint16_t> refuse = std::nullopt) {
    FaultPlan p;
    p.fault = f;
    p.at = at;
    p.refuse = refuse;
    return p;
}

int Status(int port) {
    uint8_t status[61] = {};
    return zmDual_cmd_check_controllerStatus(kLoopback, port, status);
}

struct PlanCase {
    const char* name;
    FaultPlan plan;
    // Results of three status calls in a row: each is the identification
    // search (requests 1, 3, 5) and then the status query (2, 4, 6).
    std::vector<int> results;
};

std::ostream& operator<<(std::ostream& o, const PlanCase& c) { return o << c.name; }

class FaultPlanOverTcp : public ::testing::TestWithParam<PlanCase> {};

TEST_P(FaultPlanOverTcp, ResultsOfThreeCalls) {
    const PlanCase& c = GetParam();
    LoopbackCard card;
    ASSERT_TRUE(card.started);
    c.plan.applyTo(card.sim);
    std::vector<int> got;
    for (size_t i = 0; i < c.results.size(); ++i) got.push_back(Status(card.port()));
    EXPECT_EQ(got, c.results);
}

// The identification looks only at the frame bytes and the version, so a bad
// CRC or a refusal of the search still identifies the card.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaultPlanOverTcp,
    ::testing::Values(
        PlanCase{"BadCrcEveryRequest", Plan(Fault::wrongCrc()), {ZMDUAL_ERR_CRC, ZMDUAL_ERR_CRC, ZMDUAL_ERR_CRC}},
        PlanCase{"RefuseEveryRequest", Plan(Fault{}, 0, 0x0108), {264, 264, 264}},
        PlanCase{"CloseEveryRequest", Plan(Fault::close()), {ZMDUAL_ERR_FAILED, ZMDUAL_ERR_FAILED, ZMDUAL_ERR_FAILED}},
        PlanCase{"ShortDelayIsWaitedFor", Plan(Fault::delayed(Millis(300))), {0, 0}},
        PlanCase{"BadCrcAtTheSecond", Plan(Fault::wrongCrc(), 2), {-3, 0, 0}},
        PlanCase{"RefuseAtTheFourth", Plan(Fault{}, 4, 0x0108), {0, 264, 0}},
        PlanCase{"CloseAtTheThird", Plan(Fault::close(), 3), {0, -1, 0}},
        PlanCase{"SilentAtTheSixth", Plan(Fault::silence(), 6), {0, 0, -1}},
        PlanCase{"DelayPastTheAnswerWaitAtTheSecond", Plan(Fault::delayed(Millis(4500)), 2), {-1, 0}},
        PlanCase{"CombinedAtTheSecond", Plan([] {
                     Fault f = Fault::delayed(Millis(100));
                     f.badCrc = true;
                     return f;
                 }(), 2), {-3, 0}}),
    [](const ::testing::TestParamInfo<PlanCase>& i) { return std::string(i.param.name); });

// The named results as the wire produces them: each fault on the status query
// (the second request of the call) against the code a host tests for.
TEST(FaultPlan, NamedResults) {
    struct Case {
        const char* name;
        Fault fault;
        int result;
    } cases[] = {
        {"no fault", Fault{}, ZMDUAL_OK},
        {"wrong start byte", Fault::wrongStart(), ZMDUAL_ERR_FAILED},
        {"wrong end byte", Fault::wrongEnd(), ZMDUAL_ERR_FAILED},
        {"wrong XOR", Fault::wrongXor(), ZMDUAL_ERR_XOR},
        {"wrong CRC", Fault::wrongCrc(), ZMDUAL_ERR_CRC},
        {"version 9", Fault::wrongVersion(9), ZMDUAL_ERR_VERSION},
        {"10 bytes past the 61 of the room", Fault::longer(10), ZMDUAL_TRUNCATED},
    };
    for (const Case& c : cases) {
        LoopbackCard card;
        ASSERT_TRUE(card.started);
        Plan(c.fault, 2).applyTo(card.sim);
        EXPECT_EQ(Status(card.port()), c.result) << c.name;
    }
    LoopbackCard card;
    card.sim.scriptAnswer(cardsim::Match::command(0xA2, 0x0F), cardsim::Answer::ack());  // no data
    EXPECT_EQ(Status(card.port()), ZMDUAL_OK) << "an acknowledgement of a query";
    card.sim.scriptAnswer(cardsim::Match::command(0xA2, 0x0F), cardsim::Answer::data({1}).withGroupCode(0xA3, 0x8F));
    EXPECT_EQ(Status(card.port()), ZMDUAL_ERR_ANSWER) << "another group";
    card.sim.scriptAnswer(cardsim::Match::command(0xA2, 0x0F), cardsim::Answer::refuse(0x0203));
    EXPECT_EQ(Status(card.port()), 0x0203) << "a refusal";
}

// Frames that fail to decode stay unanswered under a refusal for every
// request, and they count as requests for the Nth.
TEST(FaultPlan, UndecodableFramesCount) {
    cardsim::CardSim sim;
    Plan(Fault{}, 0, 0x0108).applyTo(sim);
    const cardsim::Bytes junk = {0xA5, 0x01, 0x02, 0x5A};
    EXPECT_TRUE(sim.handle(junk).empty());

    cardsim::CardSim second;
    Plan(Fault::silence(), 2).applyTo(second);
    EXPECT_TRUE(second.handle(junk).empty());
    EXPECT_TRUE(second.handle(cardsim::encodeSearchRequest(2)).empty());  // the second request
    EXPECT_FALSE(second.handle(cardsim::encodeSearchRequest(4)).empty());
}

TEST(FaultPlan, DescribesItself) {
    FaultPlan every = Plan(Fault::delayed(Millis(500)));
    every.fault.badCrc = true;
    EXPECT_EQ(every.describe(), "delay 500 ms, bad CRC, every request");
    EXPECT_EQ(Plan(Fault::silence(), 3, 7).describe(), "silent, refuse with error 7, request 3 only (logged as #2)");
    EXPECT_EQ(Plan(Fault::close(), 1).describe(), "close, request 1 only (logged as #0)");
}

// On a pseudo-terminal a close cannot hang up: that answer is only dropped.
TEST(FaultPlan, SerialPortMeetsTheSameFaults) {
    PtyCard card;
    ASSERT_TRUE(card.started);
    FaultPlan p = Plan(Fault::wrongCrc(), 2);
    p.applyTo(card.sim);
    EXPECT_EQ(zmDual_cmd_coerceOnOff_uart(card.path(), kFastBaud, 1), -3);
    EXPECT_EQ(zmDual_cmd_coerceOnOff_uart(card.path(), kFastBaud, 1), 0);
    Plan(Fault::close(), 2).applyTo(card.sim);  // counted from here on
    EXPECT_EQ(zmDual_cmd_coerceOnOff_uart(card.path(), kFastBaud, 1), -1);
}

}  // namespace

// Clock and sensor programs built through the exports, written with
// zmDual_cmd_ofsWriteFile to a simulated generation-5 card over loopback TCP:
// the card reads every record without a finding and composes the glyphs it
// would show at a given time and reading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LoopbackCard.h"
#include "ProgramCalls.h"
#include "cardsim/Codec.h"
#include "cardsim/ProgramFileG5.h"
#include "cardsim/ProgramFiles.h"
#include "zm_sdk_dual_server.h"

using cardsim::Bytes;
using cardsim::Identity;

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kUming = "/usr/share/fonts/truetype/arphic/uming.ttc";

std::string errorsOf(const cardsim::ProgramView& v) {
    std::string s;
    for (const auto& e : v.errors) s += e + "\n";
    return s;
}

// A one-line date, week and time clock (area 1), an analog clock (area 2) and
// a titled temperature sensor (area 3).
Bytes buildProgram() {
    const ProgramHeaderG5 header = programHeader(21);
    EXPECT_EQ(zmDual_program_addProgram(&header), 0);
    const AreaHeader digital = areaAt(0, 0, 192, 16, 2);
    const AreaHeader analog = areaAt(0, 16, 32, 32, 2);
    const AreaHeader sensor = areaAt(40, 16, 96, 24, 3);
    EXPECT_EQ(zmDual_program_AddArea(1, &digital), 0);
    EXPECT_EQ(zmDual_program_AddArea(2, &analog), 0);
    EXPECT_EQ(zmDual_program_AddArea(3, &sensor), 0);
    ClockContent c{};
    c.color = 2;
    c.font = kDejaVu;
    c.fontSize = 9;
    c.dateShown = 1;
    c.dateFormat = 0;
    c.weekShown = 1;
    c.weekFormat = 2;
    c.timeShown = 1;
    c.timeFormat = 0;
    EXPECT_EQ(zmDual_program_fontPath_timeAreaAddContent(1, &c), 0);
    ClockHandsG5 hands{};
    hands.hourHandLength = 8;
    hands.minuteHandLength = 12;
    hands.color1 = 1;
    hands.color2 = 2;
    hands.color3 = 3;
    const ClockDialColors dial = {1, 2, 3};
    EXPECT_EQ(zmDual_program_timeAreaAddAnalogClock(2, &hands, 2, &dial), 0);
    EXPECT_EQ(zmDual_program_SetSensorAreaTemperature_G5(3, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                         "\xCE\xC2\xB6\xC8", 14, kUming, 80),
              0);
    return integrate();
}

struct Screen {
    int colourMode;
    uint16_t type;
};

class ClockSensorOnCard : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override { zmDual_program_deleteProgram(); }
    void TearDown() override { zmDual_program_deleteProgram(); }
};

TEST_P(ClockSensorOnCard, TheCardReadsAndComposesEveryArea) {
    const Screen s = GetParam();
    zmDual_program_setScreenParams_G56(s.colourMode, s.type, 1);
    const Bytes file = buildProgram();
    ASSERT_FALSE(file.empty());

    LoopbackCard card(Identity::gen5());
    ASSERT_TRUE(card.started);
    cardsim::setProgramScreen(card.sim, cardsim::ScreenFormat::forController(s.colourMode, s.type, 1));
    cardsim::ShowMoment at;
    ASSERT_TRUE(cardsim::parseClockTime("2024-06-01 09:05:07", at));
    at.sensorValue = -12.5;
    cardsim::setShowMoment(card.sim, at);
    cardsim::setShowDir(card.sim, "show");
    ASSERT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, card.port(), "P021", 0, static_cast<int>(file.size()), 1,
                                      file.data()),
              0);
    const auto v = cardsim::programView(card.sim, "P021");
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->ok()) << errorsOf(*v);
    ASSERT_EQ(v->areas.size(), 3u);

    const auto& digital = v->areas[0];
    ASSERT_TRUE(digital.clock);
    std::vector<uint8_t> codes;
    std::vector<int> hms;
    for (const auto& u : digital.clock->units) {
        codes.push_back(u.code);
        if (u.code >= 3 && u.code <= 5) hms.insert(hms.end(), u.shown.begin(), u.shown.end());
    }
    EXPECT_EQ(codes, (std::vector<uint8_t>{0, 1, 2, 7, 3, 4, 5}));
    EXPECT_EQ(hms, (std::vector<int>{0, 9, 0, 5, 0, 7}));
    EXPECT_EQ(digital.clock->units[0].shown, (std::vector<int>{2, 0, 2, 4}));
    EXPECT_EQ(digital.clock->units[3].shown, std::vector<int>{5});  // a Saturday
    ASSERT_TRUE(digital.composed);

    const auto& analog = v->areas[1];
    ASSERT_TRUE(analog.clock);
    ASSERT_EQ(analog.clock->analogUnit.size(), 14u);
    EXPECT_EQ(analog.clock->analogUnit[6], 8);
    EXPECT_EQ(analog.clock->analogUnit[9], 12);

    const auto& sensor = v->areas[2];
    ASSERT_TRUE(sensor.sensor);
    ASSERT_TRUE(sensor.sensor->table);
    EXPECT_EQ(sensor.sensor->table->glyphs.size(), 15u);  // digits, ".", "+", "-", the unit, the title
    // The title, then "-" "1" "2" "." "5" and the degree sign.
    EXPECT_EQ(sensor.sensor->shown, (std::vector<int>{14, 12, 1, 2, 10, 5, 13}));
}

INSTANTIATE_TEST_SUITE_P(ColourModes, ClockSensorOnCard,
                         ::testing::Values(Screen{1, 0x0051}, Screen{2, 0x0051}, Screen{3, 0x0051},
                                           Screen{4, 0x0166}, Screen{4, 0x0066}),
                         [](const auto& info) {
                             return "mode" + std::to_string(info.param.colourMode) + "_type" +
                                    std::to_string(info.param.type);
                         });

// The reader is strict: a glyph table's length field one off is a finding.
TEST(ClockSensorOnCardStrict, AGlyphLengthOffByOneIsAFinding) {
    zmDual_program_deleteProgram();
    zmDual_program_setScreenParams_G56(2, 0x0051, 1);
    Bytes file = buildProgram();
    zmDual_program_deleteProgram();
    const auto screen = cardsim::ScreenFormat::forController(2, 0x0051, 1);
    const auto clean = cardsim::decodeProgramFileG5(file, screen, "P021");
    ASSERT_TRUE(clean.ok()) << errorsOf(clean);
    ASSERT_TRUE(clean.areas[0].clock);
    // The first unit's table starts after its 6 + 2 head bytes.
    const size_t unitAt = clean.areas[0].offset + 12 + clean.areas[0].clock->background.size() + 1;
    const size_t tableAt = unitAt + 8;
    ASSERT_EQ(cardsim::get32(file, tableAt) + 4, clean.areas[0].clock->units[0].table->length);
    for (int delta : {+1, -1}) {
        SCOPED_TRACE(delta);
        Bytes bad = file;
        const uint32_t len = cardsim::get32(bad, tableAt);
        cardsim::put32(bad, tableAt, static_cast<uint32_t>(len + delta));
        cardsim::put32(bad, bad.size() - 4, cardsim::crc32IsoHdlc(bad.data(), bad.size() - 4));
        const auto v = cardsim::decodeProgramFileG5(bad, screen, "P021");
        EXPECT_FALSE(v.ok());
    }
}

}  // namespace

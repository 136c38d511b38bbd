// Generation-6 clocks, a counter and a sensor built through the exports and
// sent as both files with zmDual_cmd_ofsWriteFile to a simulated
// generation-6 card: it reads every record and resource without a finding
// and composes what it would show.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LoopbackCard.h"
#include "cardsim/Codec.h"
#include "cardsim/ProgramFileG6.h"
#include "cardsim/ProgramFiles.h"
#include "zm_sdk_dual_server.h"

using cardsim::Bytes;
using cardsim::Identity;

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kUming = "/usr/share/fonts/truetype/arphic/uming.ttc";

AreaParamsG6 areaParams(uint8_t kind, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    AreaParamsG6 p{};
    p.header.kind = kind;
    p.header.x = x;
    p.header.y = y;
    p.header.width = w;
    p.header.height = h;
    return p;
}

std::string errorsOf(const cardsim::ProgramView& v) {
    std::string s;
    for (const auto& e : v.errors) s += e + "\n";
    return s;
}

struct Files {
    Bytes program, data;
};

// A one-line date, week and time clock, an analog clock, a temperature sensor
// and, where the screen allows one, a counter.
Files buildProgram(bool counter) {
    ProgramHeaderG6 header{};
    header.programNumber = 31;
    EXPECT_EQ(zmDual_program_addProgram_G6(&header), 0);
    const AreaParamsG6 digital = areaParams(2, 0, 0, 192, 16), analog = areaParams(2, 0, 16, 32, 32),
                       sensor = areaParams(3, 40, 16, 96, 24), count = areaParams(2, 0, 48, 192, 16);
    EXPECT_EQ(zmDual_program_addArea_G6(1, &digital), 0);
    EXPECT_EQ(zmDual_program_addArea_G6(2, &analog), 0);
    EXPECT_EQ(zmDual_program_addArea_G6(3, &sensor), 0);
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
    EXPECT_EQ(zmDual_program_fontPath_timeAreaAddContent_G6(1, &c), 0);
    ClockHandsG6 hands{};
    hands.hourHandLength = 8;
    hands.minuteHandLength = 12;
    hands.color1 = 1;
    hands.color2 = 2;
    hands.color3 = 3;
    const ClockDialColors dial = {1, 2, 3};
    EXPECT_EQ(zmDual_program_timeAreaAddAnalogClock_G6(2, &hands, 2, &dial), 0);
    EXPECT_EQ(zmDual_program_SetSensorArea_G6(3, 0, 0, 0, "\xCE\xC2\xB6\xC8", kUming, 14, 0, 0, 0, 0, 0, 0,
                                              10, 0, 80),
              0);
    if (counter) {
        EXPECT_EQ(zmDual_program_addArea_G6(4, &count), 0);
        EXPECT_EQ(zmDual_program_fontPath_timeAreaAddContent_G6(4, &c), 0);
        ClockCounter k{};
        k.color = 1;
        EXPECT_EQ(zmDual_program_timeAreaAddCounterTimer_G6(4, &k, "d", "h", "m", "s", "T"), 0);
    }
    ProgramFileInfoG6 info;
    Files f;
    if (zmDual_program_IntegrateProgramFile_G6(&info) != 0) return f;
    f.program.assign(info.programData, info.programData + info.programLength);
    f.data.assign(info.dataData, info.dataData + info.dataLength);
    zmDual_program_freeBuffer_G6(&info);
    return f;
}

struct Screen {
    int colourMode;
    uint16_t type;
    size_t analogUnit;
    bool separators;
};

class ClockSensorG6OnCard : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override { zmDual_program_deleteProgram(); }
    void TearDown() override { zmDual_program_deleteProgram(); }
};

TEST_P(ClockSensorG6OnCard, TheCardReadsAndComposesEveryArea) {
    const Screen s = GetParam();
    zmDual_program_setScreenParams_G56(s.colourMode, s.type, 1);
    const bool counter = s.colourMode != 4;
    const Files f = buildProgram(counter);
    ASSERT_FALSE(f.program.empty());

    Identity id = Identity::gen6();
    id.typeWord = s.type;
    LoopbackCard card(id);
    ASSERT_TRUE(card.started);
    cardsim::setProgramScreen(card.sim, cardsim::ScreenFormat::forController(s.colourMode, s.type, 1));
    cardsim::ShowMoment at;
    ASSERT_TRUE(cardsim::parseClockTime("2024-06-01 09:05:07", at));
    at.sensorValue = -12.5;
    at.counterSeconds = 90061;  // 1 day, 1 hour, 1 minute, 1 second
    cardsim::setShowMoment(card.sim, at);
    cardsim::setShowDir(card.sim, "show");
    auto send = [&](const char* name, int type, const Bytes& b) {
        return zmDual_cmd_ofsWriteFile(kLoopback, card.port(), name, type, static_cast<int>(b.size()), 1, b.data());
    };
    ASSERT_EQ(send("D031", 9, f.data), 0);
    ASSERT_EQ(send("P031", 0, f.program), 0);
    const auto v = cardsim::programView(card.sim, "P031");
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->ok()) << errorsOf(*v);
    ASSERT_EQ(v->areas.size(), counter ? 4u : 3u);

    const auto& digital = v->areas[0];
    ASSERT_TRUE(digital.clock);
    std::vector<int> hms;
    size_t separators = 0;
    for (const auto& u : digital.clock->units) {
        if (u.code >= 3 && u.code <= 5) hms.insert(hms.end(), u.shown.begin(), u.shown.end());
        if (u.code == 12) ++separators;
    }
    EXPECT_EQ(hms, (std::vector<int>{0, 9, 0, 5, 0, 7}));
    EXPECT_EQ(separators, s.separators ? 4u : 0u);  // two "-", two ":"

    const auto& analog = v->areas[1];
    ASSERT_TRUE(analog.clock);
    EXPECT_EQ(analog.clock->analogUnit.size(), s.analogUnit);

    const auto& sensor = v->areas[2];
    ASSERT_TRUE(sensor.sensor);
    ASSERT_TRUE(sensor.sensor->table);
    EXPECT_EQ(sensor.sensor->shown, (std::vector<int>{14, 12, 1, 2, 10, 5, 13}));

    if (counter) {
        const auto& k = v->areas[3];
        ASSERT_TRUE(k.clock);
        ASSERT_EQ(k.clock->units.size(), 1u);
        EXPECT_EQ(k.clock->units[0].shown,
                  (std::vector<int>{0, 0, 1, 10, 0, 1, 11, 0, 1, 12, 0, 1, 13}));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ClockSensorG6OnCard,
                         ::testing::Values(Screen{1, 0x0062, 14, false}, Screen{2, 0x0062, 14, false},
                                           Screen{3, 0x0062, 14, false}, Screen{4, 0x0166, 23, true},
                                           Screen{4, 0x0066, 17, true}),
                         [](const auto& info) {
                             return "mode" + std::to_string(info.param.colourMode) + "_type" +
                                    std::to_string(info.param.type);
                         });

// The reader is strict: a unit's glyph length one off is a finding.
TEST(ClockSensorG6Strict, AGlyphLengthOffByOneIsAFinding) {
    zmDual_program_deleteProgram();
    zmDual_program_setScreenParams_G56(2, 0x0062, 1);
    const Files f = buildProgram(false);
    zmDual_program_deleteProgram();
    const auto screen = cardsim::ScreenFormat::forController(2, 0x0062, 1);
    const auto clean = cardsim::decodeProgramFileG6(f.program, f.data, screen, "P031", "D031");
    ASSERT_TRUE(clean.ok()) << errorsOf(clean);
    // The first unit of the digital clock: 48 bytes of head, then x, y, code,
    // alignment, a 2-byte colour group, the u32 offset and the u32 length.
    const size_t lengthAt = clean.areas[0].offset + 48 + 12;
    const uint32_t len = cardsim::get32(f.program, lengthAt);
    ASSERT_TRUE(clean.areas[0].clock && clean.areas[0].clock->units[0].table);
    ASSERT_EQ(len, clean.areas[0].clock->units[0].table->length);
    for (int delta : {+1, -1}) {
        SCOPED_TRACE(delta);
        Bytes bad = f.program;
        cardsim::put32(bad, lengthAt, static_cast<uint32_t>(len + delta));
        cardsim::put32(bad, bad.size() - 4, cardsim::crc32IsoHdlc(bad.data(), bad.size() - 4));
        EXPECT_FALSE(cardsim::decodeProgramFileG6(bad, f.data, screen, "P031", "D031").ok());
    }
}

}  // namespace

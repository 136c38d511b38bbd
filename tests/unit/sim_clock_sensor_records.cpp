// The simulator's reading of clock and sensor records on hand-made bytes:
// what it accepts, and hostile offsets and lengths that must give findings.
#include <gtest/gtest.h>

#include "cardsim/AreaRecordG6.h"
#include "cardsim/ClockSensorRecords.h"

using namespace cardsim;

namespace {

ScreenFormat singleColour() {
    ScreenFormat f;
    f.colourMode = 1;
    f.pixelMode = 0;
    return f;
}

// An 8 x 2 analog clock in one bit plane: 2 background bytes.
const Bytes kAnalogG5 = fromHex("02 00 00 00 00 08 00 02 00 00 00 00 FF FF 01 00 00 00 00 08 01 "
                                "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D");

TEST(SimClockRecords, GenerationFiveAnalogByHand) {
    AreaView a;
    std::vector<std::string> errors;
    decodeClockRecordG5(kAnalogG5, singleColour(), a, errors, "area 0");
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(a.clock);
    EXPECT_EQ(a.clock->background, fromHex("FF FF"));
    EXPECT_EQ(a.clock->analogUnit.size(), 14u);
    for (size_t cut : {1u, 13u}) {
        Bytes shorter(kAnalogG5.begin(), kAnalogG5.end() - static_cast<long>(cut));
        AreaView b;
        std::vector<std::string> e;
        decodeClockRecordG5(shorter, singleColour(), b, e, "area 0");
        EXPECT_FALSE(e.empty()) << cut;
    }
}

TEST(SimClockRecords, GenerationSixCounterOffsetsFarOutsideTheDataFile) {
    const Bytes data = fromHex("09 44 30 30 31 00*8 00 00 00 00");
    for (uint32_t at : {0xFFFFFFFEu, 0xFFFFFFFFu, 0u, 14u}) {
        SCOPED_TRACE(at);
        // 8 x 2 single colour: background of 2 bytes at 14; counter table at `at`.
        Bytes r = fromHex("02 00 00 00 00 08 00 02 00 00 00*27 00 00 0E 00 00 00 02 00 00 00 01 "
                          "00 00 00 00 09 00 01 00*13 00 00 00 00 00 00 00 00");
        put32(r, 48 + 6 + 14, at);
        ASSERT_EQ(r.size(), 76u);
        Bytes d = data;
        d.insert(d.begin() + 13, {0xFF, 0xFF});
        DataCursor c;
        c.data = &d;
        c.end = d.size() - 4;
        AreaView a;
        std::vector<std::string> errors;
        decodeClockRecordG6(r, singleColour(), c, a, errors, "area 0");
        EXPECT_FALSE(errors.empty());  // no counter table anywhere
    }
}

TEST(SimSensorRecords, GenerationSixLengthsAndGlyphCounts) {
    // Type 10 (no glyphs), one entry: 56 bytes.
    const Bytes r = fromHex("03 10 00 08 00 50 00 10 00 00 00 0A 65 00 01 00 01 00 00 00 00 00 00 00 00 "
                            "01 00 00 11 22 33 44 00 00 64 88 77 66 55 01 D1 04 03 02 01 A1 B1 00 0E 00 00 00 "
                            "00 00 00 00");
    const Bytes data = fromHex("09 44 30 30 31 00*8 00 00 00 00");
    DataCursor c;
    c.data = &data;
    c.end = data.size() - 4;
    AreaView a;
    std::vector<std::string> errors;
    decodeSensorRecordG6(r, c, a, errors, "area 0");
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(a.sensor);
    EXPECT_EQ(a.sensor->sensorType, 10);
    EXPECT_EQ(a.sensor->params, fromHex("00 11 22 33 44 00 00 64"));
    // A glyph table that runs past the data file is a finding.
    Bytes bad = r;
    put32(bad, 52, 100);
    AreaView b;
    std::vector<std::string> e;
    DataCursor c2 = c;
    decodeSensorRecordG6(bad, c2, b, e, "area 0");
    EXPECT_FALSE(e.empty());
    std::string why;
    EXPECT_TRUE(sensorGlyphCountOk(0, 0, 1, 15, &why));
    EXPECT_FALSE(sensorGlyphCountOk(0, 1, 0, 15, &why));
    EXPECT_TRUE(sensorGlyphCountOk(5, 0, 0, 10, &why));
}

}  // namespace

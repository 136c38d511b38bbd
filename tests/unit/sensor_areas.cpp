// Sensor areas: the glyph entry lists by type, the unit sizes of both
// generations, and the tables and records on pinned fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClockFixture.h"
#include "areas/SensorGlyphTable.h"
#include "areas/SensorUnitSize.h"
#include "areas/ZmHumidityArea.h"
#include "areas/ZmTemperatureAreaG5.h"
#include "areas/ZmUniversalSensorArea.h"
#include "text/FontOpenError.h"

using namespace clocktest;

namespace {

// Follows a sensor's glyphs from the entry list through the glyph table to the finished area
// record. listOf turns an entry list into one line of text, so whole lists can be compared as
// strings; the table tests then expect one parsed record per entry, and the area tests expect that
// table behind or beside the record's fixed bytes. Building a table opens a font, while listing
// entries needs none.
std::string listOf(const std::vector<GlyphEntry>& entries) {
    std::string s;
    for (const GlyphEntry& e : entries) {
        // The separator precedes every entry but the first, so an entry that is itself a space
        // shows up as two spaces, as in the wind case with flag 0.
        if (!s.empty()) s += ' ';
        s += e.text + "@" + std::to_string(e.pixelSize);
    }
    return s;
}

const std::string kDigits = "0@20 1@20 2@20 3@20 4@20 5@20 6@20 7@20 8@20 9@20 .@20";
// A hex escape runs on as long as hex digits follow, so the @ after each name is also what ends
// its last escape.
const std::string kWind =
    "\xB1\xB1\xB7\xE7@20 \xB6\xAB\xB1\xB1\xB7\xE7@20 \xB6\xAB\xB7\xE7@20 "
    "\xB6\xAB\xC4\xCF\xB7\xE7@20 \xC4\xCF\xB7\xE7@20 \xCE\xF7\xC4\xCF\xB7\xE7@20 "
    "\xCE\xF7\xB7\xE7@20 \xCE\xF7\xB1\xB1\xB7\xE7@20";

struct EntryCase {
    int type, selector, flag;
    std::string title, expected;
};

TEST(SensorGlyphEntries, ListsByTypeSelectorAndTitle) {
    // The sizes are fixed at 20 and 7, so the suffix tells which size an entry took: the unit gets
    // 7, all else 20. For type 0 the selector picks the unit, and 2 gives none. The title comes in
    // only with flag 1, so "x" is dropped; wind puts a space in its place with flag 0 and nothing
    // when the title is empty. Types 10, 11 and 13 give an empty list even with a title.
    const std::vector<EntryCase> cases = {
        {0, 0, 0, "", kDigits + " +@20 -@20 \xA1\xE6@7"},
        {0, 1, 1, "T", kDigits + " +@20 -@20 F@7 T@20"},
        {0, 2, 1, "", kDigits + " +@20 -@20"},
        {1, 0, 1, "H", kDigits + " %RH@7 H@20"},
        {2, 0, 0, "x", kDigits + " dB@7"},
        {3, 0, 0, "", kDigits + " ug/m3@7"},
        {4, 0, 0, "", kDigits + " ug/m3@7"},
        {5, 0, 0, "", kWind + "  @20 NOD@20"},
        {5, 0, 1, "W", kWind + " W@20 NOD@20"},
        {5, 0, 1, "", kWind + " NOD@20"},
        {6, 0, 0, "", kDigits + " m/s@7"},
        {7, 0, 0, "", kDigits + " KPa@7"},
        {8, 0, 0, "", kDigits + " Km/h@7"},
        {9, 0, 0, "", kDigits + " Lux@7"},
        {12, 0, 1, "I", kDigits + " /cm3@7 I@20"},
        {10, 0, 1, "t", ""},
        {11, 0, 1, "t", ""},
        {13, 0, 1, "t", ""},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(listOf(sensorGlyphEntries(static_cast<uint8_t>(c.type),
                                            static_cast<uint8_t>(c.selector), 20, 7,
                                            static_cast<uint8_t>(c.flag), c.title)),
                  c.expected);
    }
}

TEST(SensorUnitSize, BothGenerationsInSinglePrecision) {
    // Exact arithmetic would give 53 here and 63 for 42 and 150. The expected 52 and 62 come from
    // single-precision rounding followed by a cut to a whole number, so using doubles or
    // regrouping the product can shift a result by one.
    EXPECT_EQ(sensorUnitSizeG5(53, 100), 52);
    EXPECT_EQ(sensorUnitSizeG5(29, 100), 29);
    EXPECT_EQ(sensorUnitSizeG5(42, 150), 62);
    EXPECT_EQ(sensorUnitSizeG6(100, 53), 53);
    EXPECT_EQ(sensorUnitSizeG6(20, 600), 120);
    // 50 * 255 / 100 is 127.5, and the fraction is cut, not rounded.
    EXPECT_EQ(sensorUnitSizeG6(50, 255), 127);
}

// Tables on a pinned CJK font: one glyph per entry, every length agreeing.
TEST(SensorGlyphTable, OneRecordPerEntry) {
    for (int type : {0, 1, 2, 5, 9}) {
        SCOPED_TRACE(type);
        std::vector<uint8_t> table;
        // The 7 is a marker: wind, type 5, sets the byte to 0 and the other types must leave it
        // alone.
        uint8_t areaByte = 7;
        const int32_t n =
            buildSensorGlyphTable(table, static_cast<uint8_t>(type), 0, 16, 12, 1, "\xCE\xC2", kUming,
                                  &areaByte);
        ASSERT_EQ(static_cast<size_t>(n), table.size());
        const size_t expected = sensorGlyphEntries(static_cast<uint8_t>(type), 0, 16, 12, 1,
                                                   "\xCE\xC2").size();
        EXPECT_EQ(parseTable(table).size(), expected);
        EXPECT_EQ(areaByte, type == 5 ? 0 : 7);
    }
    // Starts with stale bytes to show that a type without entries empties the table as well as
    // returning 0. The area byte may be null.
    std::vector<uint8_t> table{1, 2, 3};
    EXPECT_EQ(buildSensorGlyphTable(table, 10, 0, 16, 12, 1, "t", kUming, nullptr), 0);
    EXPECT_TRUE(table.empty());
    EXPECT_THROW(buildSensorGlyphTable(table, 0, 0, 16, 12, 0, "", "/nonexistent.ttf", nullptr),
                 FontOpenError);
}

TEST(SensorAreasG5, RecordsCarryDisplayBytesAndTheTable) {
    setScreenParams(1, 0x0051, 1);
    ZmHumidityArea h;
    // Byte 0 stays as given; the rest are four 16-bit values, low byte first: x 1, y 2, width 64,
    // height 16.
    const uint8_t raw[9] = {4, 1, 0, 2, 0, 64, 0, 16, 0};
    h.setOwnHeader(raw);
    h.setAreaHeader(raw);
    const uint8_t display[7] = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_EQ(h.SetNoise(display, "N", 14, kUming, 50), 0);
    const std::vector<uint8_t> rec = h.WriteAreaData();
    ASSERT_EQ(rec.size(), 18u + h.m_glyphTable.size());
    // The fixed part is 9 header bytes, a 0, the 7 display bytes in order and a 1; the glyph table
    // starts at byte 18.
    EXPECT_EQ(std::vector<uint8_t>(rec.begin(), rec.begin() + 18),
              (std::vector<uint8_t>{4, 1, 0, 2, 0, 64, 0, 16, 0, 0, 1, 2, 3, 4, 5, 6, 7, 1}));
    EXPECT_EQ(parseTable(rec, 18).size(), 13u);  // digits, point, "dB", title

    // A refused size keeps what the area had.
    const std::vector<uint8_t> table = h.m_glyphTable;
    // All nines, unlike the stored 1 to 7, so a refused call that had already copied its display
    // bytes would show in the record.
    const uint8_t other[7] = {9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(h.SetHumidity(other, "", 300, kUming, 50), -1);
    // One percent of 14 is 0.14, which is cut to 0.
    EXPECT_EQ(h.SetHumidity(other, "", 14, kUming, 1), -1);  // unit size 0
    EXPECT_EQ(h.WriteAreaData(), rec);
    EXPECT_EQ(h.m_glyphTable, table);

    // A move reaches the record's own header.
    h.moveTo(5, 6, 70, 20);
    h.relayout();
    const std::vector<uint8_t> moved = h.WriteAreaData();
    EXPECT_EQ(std::vector<uint8_t>(moved.begin(), moved.begin() + 9),
              (std::vector<uint8_t>{4, 5, 0, 6, 0, 70, 0, 20, 0}));
}

TEST(UniversalSensor, GlyphsAtWriteTimeAdvanceTheRunningOffset) {
    ZmUniversalSensorArea s;
    std::vector<uint8_t> rec;
    uint32_t offset = 14;
    s.WriteAreaData(rec, &offset);  // no sensor set: no glyphs, no font needed
    EXPECT_EQ(rec.size(), 49u);
    EXPECT_EQ(offset, 14u);

    s.m_sensorSet = true;
    s.m_sensorType = 5;
    s.m_digitSize = 16;
    s.SetFontPath(kUming);
    s.SetTitleText("");
    s.SetEntry(1, 2, 3, 4);
    // Set to a nonzero value so that the 0 found in the record can only come from the clearing.
    s.m_params[3] = 9;
    offset = 100;
    // The vector still holds the 49 bytes of the first call. A size of 56 afterwards shows that
    // the record replaces the contents and is not appended.
    s.WriteAreaData(rec, &offset);
    ASSERT_EQ(rec.size(), 56u);
    EXPECT_EQ(rec[27 + 3], 0);  // a wind sensor clears parameter byte 3 before writing
    const uint32_t glyphs = static_cast<uint32_t>(s.m_glyphTable.size());
    EXPECT_GT(glyphs, 0u);
    // The record keeps the offset as it was before the call, 100, followed by the glyph length.
    // The caller's offset then moves past these glyphs, ready for the next area.
    EXPECT_EQ(u32(rec, 48), 100u);
    EXPECT_EQ(u32(rec, 52), glyphs);
    EXPECT_EQ(offset, 100u + glyphs);
    EXPECT_EQ(parseTable(s.m_glyphTable).size(), 10u);  // eight names, " ", "NOD"
}

}  // namespace

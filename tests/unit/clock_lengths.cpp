// Every record is as long as its sizing says, for every format, colour group
// and separator unit, large fonts included (run under ASan in CI).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClockFixture.h"

using namespace clocktest;

namespace {

// mode and type go into setScreenParams. colourLen and separatorUnits are expectations the table
// states by hand, so a wrong group size in the writer can't hide behind its own figures.
struct Screen {
    int mode;
    uint16_t type;
    uint32_t colourLen;
    bool separatorUnits;
};

const std::vector<Screen> kScreens = {
    {2, 0x0062, 2, false},  // 2-byte group
    {4, 0x0066, 3, true},   // RGB565 group, separator units
    {4, 0x0166, 5, true},   // RGB group, separator units
    {4, 0x0062, 5, false},  // full colour on a card without separator units
};

std::string what(const Screen& s, int date, int time, int week, uint32_t arr, uint16_t pt) {
    return "mode " + std::to_string(s.mode) + " type " + std::to_string(s.type) + " date " +
           std::to_string(date) + " time " + std::to_string(time) + " week " +
           std::to_string(week) + " arr " + std::to_string(arr) + " pt " + std::to_string(pt);
}

// Puts one clock through both writers and checks each record twice, by a length formula and by
// parsing it. A failed ASSERT leaves just this function, so the caller's loop goes on and name
// tells which combination broke.
void sweepOne(const Screen& s, int date, int time, int week, uint32_t arr, uint16_t pt) {
    const std::string name = what(s, date, time, week, arr, pt);
    // These formats contain Chinese characters (date 6 has the month and day signs, for instance),
    // so they are drawn with kUming.
    const char* font = (week == 3 || date == 6 || date == 7 || time == 1 || time == 3) ? kUming : kDejaVu;
    // A plain TimeArea refuses date format 8 with -1, so that format is checked on TimeArea_G6
    // alone.
    if (date != 8) {
        TimeArea a;
        setHeader(a, 3, 0, 300, 100);
        ClockContent c = content(date, time, week, pt, arr, 1, font);
        ASSERT_EQ(a.AddContentFontPath(&c), 0) << name;
        const std::vector<uint8_t> r = writeG5(a);
        // A unit costs 6 bytes plus its colour group: with the 2-byte group, three units add 24
        // bytes to the 13 fixed ones, the background and the glyphs.
        EXPECT_EQ(r.size(), 13 + a.m_nBackgroundLen + (6 + s.colourLen) * a.m_nUnitCount +
                                a.m_nGlyphBytes) << name;
        parseRecordG5(r, a.m_nBackgroundLen, s.colourLen);
    }
    TimeArea_G6 a;
    setHeader(a, 3, 0, 300, 100);
    ClockContent c = content(date, time, week, pt, arr, 2, font);
    ASSERT_EQ(a.AddContentFontPath(&c), 0) << name;
    std::vector<uint8_t> data;
    const std::vector<uint8_t> r = writeG6(a, &data);
    const uint16_t n = a.BuildUnitGlyphs();
    // Separator units are not part of m_nUnitCount, so n is added. With a 5-byte group every unit
    // takes 19 bytes after the 48-byte header.
    EXPECT_EQ(r.size(), 48 + (a.m_nUnitCount + n) * (s.colourLen + 14)) << name;
    EXPECT_EQ(data.size(), 13 + a.m_nBackgroundLen + a.m_nGlyphBytes + a.m_nUnitGlyphBytes) << name;
    // A week alone, or date format 8 without a time, has nothing to separate and must give n = 0
    // on any screen.
    EXPECT_EQ(n > 0, s.separatorUnits && ((date >= 0 && date != 8) || time >= 0)) << name;
    const std::vector<ParsedUnit> units = parseRecordG6(r, data, s.colourLen);
    size_t separators = 0;
    for (const ParsedUnit& u : units) separators += u.code == 12;
    EXPECT_EQ(separators, n) << name;
}

TEST(ClockRecordLengths, EveryFormatAndColourGroup) {
    for (const Screen& s : kScreens) {
        setScreenParams(s.mode, s.type, 1);
        for (int date = -1; date <= 8; ++date) {
            // Adding 7 keeps the remainder from going negative: date -1 gives time 5, date 0 gives
            // -1 and date 8 gives 0.
            const int time = (date + 7) % 7 - 1;  // -1 .. 5 as the dates run
            const int week = (date + 1) % 5 - 1;  // -1 .. 3
            // The test against 0 matters for date -1, where date % 2 is -1 and could not serve as
            // the arrangement itself.
            sweepOne(s, date, time, week, date % 2 == 0 ? 0 : 1, 12);
        }
        for (int time = 0; time <= 5; ++time) sweepOne(s, 0, time, 1, time % 2, 9);
    }
}

TEST(ClockRecordLengths, SixtyPointClocksGrowTheirBuffers) {
    for (const Screen& s : {kScreens[0], kScreens[2]}) {
        setScreenParams(s.mode, s.type, 1);
        sweepOne(s, 7, 4, 1, 0, 60);
        sweepOne(s, 8, 1, 3, 1, 60);
        sweepOne(s, 1, 5, 1, 0, 60);
    }
}

TEST(ClockRecordLengths, NarrowAreaBackgroundFitsItsPacking) {
    setScreenParams(3, 0x0062, 1);  // three planes in 32-pixel words
    TimeArea a;
    setHeader(a, 31, 0, 2, 8);
    ClockContent c = content(-1, 2, -1, 9);
    ASSERT_EQ(a.AddContentFontPath(&c), 0);
    const std::vector<uint8_t> r = writeG5(a);
    // 33 pixels need 64 bits a row, so 3 planes of 8 rows take 192 bytes; counting the 2 pixels
    // without the lead would give 96.
    EXPECT_EQ(a.m_nBackgroundLen, 3u * 8 * 64 / 8);  // lead 31 + 2 pixels: two words a row
}

TEST(ClockRecordLengths, SixtyPointCounter) {
    setScreenParams(2, 0x0062, 1);
    TimeArea_G6 a;
    setHeader(a, 0, 0, 300, 100);
    ClockContent c = content(-1, -1, -1, 60, 1, 1, kUming);
    ASSERT_EQ(a.AddContentFontPath(&c), 0);
    uint8_t params[32] = {2};
    ASSERT_EQ(a.AddCounterTimer(params, "\xB5\xB9\xBC\xC6\xCA\xB1"), 0);  // 倒计时
    std::vector<uint8_t> data;
    const std::vector<uint8_t> r = writeG6(a, &data);
    // No clock part is shown, so the counter accounts for the 28 bytes beyond the bare 48-byte
    // header.
    EXPECT_EQ(r.size(), 76u);
    // With no glyphs stored, the counter's table starts right behind the background.
    parseTable(data, 13 + a.m_nBackgroundLen);
    EXPECT_EQ(data.size(), 13 + a.m_nBackgroundLen + a.m_oTimeCounter.size());
}

}  // namespace

namespace {

TEST(ClockRecordLengths, EmptyAreasWriteTheirHeadersOnly) {
    setScreenParams(4, 0x0166, 1);
    TimeArea g5;
    setHeader(g5, 0, 0, 0, 0);
    // All three parts are shown here, but at size 0 in an area of no size; the second half tests
    // the other kind of empty, with every part hidden.
    ClockContent c = content(0, 0, 1, 0);
    ASSERT_EQ(g5.AddContentFontPath(&c), 0);
    const std::vector<uint8_t> r = writeG5(g5);
    EXPECT_EQ(g5.m_nBackgroundLen, 0u);
    parseRecordG5(r, 0, 5);
    TimeArea_G6 g6;
    setHeader(g6, 0, 0, 0, 0);
    ClockContent none = content(-1, -1, -1, 12);
    ASSERT_EQ(g6.AddContentFontPath(&none), 0);
    std::vector<uint8_t> data;
    const std::vector<uint8_t> r6 = writeG6(g6, &data);
    EXPECT_EQ(r6.size(), 48u);
    // The last header byte holds the unit count.
    EXPECT_EQ(r6[47], 0) << "no part shown: no unit";
}

}  // namespace

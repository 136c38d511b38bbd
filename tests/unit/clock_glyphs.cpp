// Clock glyph tables on pinned fonts: structure, widths, polarity by colour mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClockFixture.h"
#include "HexBytes.h"

using namespace clocktest;

namespace {

void useFont(TimeArea& a, const char* path, uint16_t pt) {
    ClockContent c = content(0, 0, 1, pt, 0, 0, path);
    ASSERT_EQ(a.AddContentFontPath(&c), 0);
}

struct TableCase {
    int kind, variant;
    size_t count;
    std::vector<std::string> texts;  // UTF-8, for the widest width
    const char* font;
};

TEST(ClockUnitGlyphs, StructureAndWidthPerKind) {
    setScreenParams(2, 0x0062, 1);
    const std::vector<TableCase> cases = {
        {0, 0, 10, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, kDejaVu},
        {1, 0, 2, {"AM", "PM"}, kDejaVu},
        {2, 1, 7, {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}, kDejaVu},
        {2, 2, 7, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}, kDejaVu},
        {2, 3, 7, {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"}, kUming},
    };
    for (const TableCase& k : cases) {
        TimeArea a;
        useFont(a, k.font, 12);
        std::vector<uint8_t> t;
        int32_t widest = -1;
        a.BuildUnitGlyphTable(t, &widest, k.kind, k.variant);
        const BareFont& bare = bareFont(k.font, 16);
        int expectWidest = 0;
        for (const std::string& s : k.texts) expectWidest = std::max(expectWidest, bare.width(s));
        EXPECT_EQ(widest, expectWidest) << k.kind << "/" << k.variant;
        const std::vector<GlyphRecord> recs = parseTable(t);
        ASSERT_EQ(recs.size(), k.count);
        EXPECT_EQ(u32(t, 0), 4 * k.count + (t.size() - 6 - 4 * k.count) + 2);
        const int height = std::min(bare.fontHeight(), 16);
        for (size_t i = 0; i < recs.size(); ++i) {
            EXPECT_EQ(recs[i].width, expectWidest) << i;
            EXPECT_EQ(recs[i].height, height) << i;
            EXPECT_EQ(u32(t, 6 + 4 * i), i * (3 + recs[0].rows.size()));
            int lit = 0;
            for (uint8_t b : recs[i].rows) lit += 8 - __builtin_popcount(b);
            EXPECT_GT(lit, 0) << "glyph " << i << " of kind " << k.kind << " is blank";
        }
    }
}

TEST(ClockUnitGlyphs, EmptyKindsAndVariants) {
    setScreenParams(2, 0x0062, 1);
    TimeArea a;
    useFont(a, kDejaVu, 12);
    std::vector<uint8_t> t;
    int32_t widest = -1;
    a.BuildUnitGlyphTable(t, &widest, 7, 0);
    EXPECT_EQ(ToHex(t), "02 00 00 00 00 00");
    EXPECT_EQ(widest, 0);
    a.BuildUnitGlyphTable(t, &widest, 2, 9);
    const std::vector<GlyphRecord> recs = parseTable(t);
    ASSERT_EQ(recs.size(), 7u);
    for (const GlyphRecord& r : recs) {
        EXPECT_EQ(r.width, 8);
        for (uint8_t b : r.rows) EXPECT_EQ(b, 0xFF);
    }
}

TEST(ClockUnitGlyphs, PolarityFollowsTheColourMode) {
    std::vector<std::vector<GlyphRecord>> byMode;
    for (int mode : {1, 2, 3, 4, 5, 0}) {  // modes other than 4 read as modes 1-3
        setScreenParams(mode, mode == 4 ? 0x0166 : 0x0062, 1);
        TimeArea a;
        useFont(a, kDejaVu, 9);
        std::vector<uint8_t> t;
        int32_t widest = 0;
        a.BuildUnitGlyphTable(t, &widest, 0, 0);
        byMode.push_back(parseTable(t));
    }
    const std::vector<GlyphRecord>& m2 = byMode[1];
    const std::vector<GlyphRecord>& m4 = byMode[3];
    ASSERT_EQ(m2.size(), 10u);
    EXPECT_EQ(m2[0].width, bareFont(kDejaVu, 12).widestDigit());
    EXPECT_LT(m2[0].width % 8, 8);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(byMode[0][i].rows, m2[i].rows) << "modes 1-3 agree";
        EXPECT_EQ(byMode[2][i].rows, m2[i].rows);
        EXPECT_EQ(byMode[4][i].rows, m2[i].rows);
        EXPECT_EQ(byMode[5][i].rows, m2[i].rows);
        ASSERT_EQ(m2[i].rows.size(), m4[i].rows.size());
        for (size_t b = 0; b < m2[i].rows.size(); ++b) {
            EXPECT_EQ(static_cast<uint8_t>(~m2[i].rows[b]), m4[i].rows[b]) << "digit " << i;
        }
        for (int row = 0; row < m2[i].height; ++row) {
            for (int col = m2[i].width; col < m2[i].bytesPerRow * 8; ++col) {
                EXPECT_TRUE(m2[i].bit(row, col)) << "padding unlit = 1 in mode 2";
                EXPECT_FALSE(m4[i].bit(row, col)) << "padding unlit = 0 in mode 4";
            }
        }
    }
}

TEST(ClockMonthGlyphs, LitIsZeroInEveryModeAndFamiliesResolve) {
    setScreenParams(4, 0x0166, 1);
    TimeArea byFile, byFamily;
    useFont(byFile, kDejaVu, 12);
    ClockContent c = content(0, 0, 1, 12, 0, 0, "DejaVu Sans");
    ASSERT_EQ(byFamily.AddContent(&c), 0);
    ASSERT_TRUE(byFamily.m_fontPath.empty());
    for (TimeArea* a : {&byFile, &byFamily}) {
        std::vector<uint8_t> t;
        a->BuildMonthGlyphTable(t, 16);
        const std::vector<GlyphRecord> recs = parseTable(t);
        ASSERT_EQ(recs.size(), 12u);
        for (const GlyphRecord& r : recs) {
            EXPECT_EQ(r.height, 16);
            for (int row = 0; row < r.height; ++row)
                for (int col = r.width; col < r.bytesPerRow * 8; ++col)
                    EXPECT_TRUE(r.bit(row, col)) << "month glyphs keep lit = 0";
        }
        // "  январь  " and "    май   " take their spaces: wider than the bare letters.
        EXPECT_GT(recs[0].width, bareFont(kDejaVu, 16).width("январь"));
    }
}

TEST(ClockCounterGlyphs, FourteenRecordsWithEqualDigits) {
    setScreenParams(2, 0x0062, 1);
    for (uint16_t pt : {6, 9, 12, 17, 24, 36}) {
        TimeArea a;
        useFont(a, kDejaVu, pt);
        std::vector<uint8_t> t;
        a.BuildCounterGlyphTable(t);
        ASSERT_GE(t.size(), 62u);
        EXPECT_EQ(u16(t, 4), 14);
        const uint32_t g = static_cast<uint32_t>(t.size()) - 62;
        EXPECT_EQ(u32(t, 0), g + 58) << pt;
        const std::vector<GlyphRecord> recs = parseTable(t);
        ASSERT_EQ(recs.size(), 14u);
        const size_t r0 = 3 + recs[0].rows.size();
        const int px = static_cast<int>(std::round(pt * 4.0 / 3.0));
        for (size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(recs[i].width, bareFont(kDejaVu, px).widestDigit()) << pt << " digit " << i;
            EXPECT_EQ(u32(t, 6 + 4 * i), i * r0);
        }
        EXPECT_EQ(u32(t, 6 + 40), 10 * r0) << "the day word follows the ten digits";
    }
}

TEST(ClockCounterGlyphs, LargeFontsClampAt255) {
    setScreenParams(2, 0x0062, 1);
    TimeArea a;
    useFont(a, kUming, 250);  // 333 px
    a.m_dayWord = "\xD0\xC7\xC6\xDA\xC1\xF9\xD0\xC7\xC6\xDA\xC8\xD5";  // a long word
    std::vector<uint8_t> t;
    a.BuildCounterGlyphTable(t);
    const std::vector<GlyphRecord> recs = parseTable(t);
    ASSERT_EQ(recs.size(), 14u);
    for (const GlyphRecord& r : recs) {
        EXPECT_LE(r.width, 255);
        EXPECT_EQ(r.height, 255);
    }
    EXPECT_EQ(recs[10].width, 255);
}

}  // namespace

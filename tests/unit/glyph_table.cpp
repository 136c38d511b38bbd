// Glyph tables on a pinned font file: layout, lengths, offsets, padding bits.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "text/DefaultFonts.h"
#include "text/FontOpenError.h"
#include "text/ZmFontChar.h"

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

uint32_t u32(const std::vector<uint8_t>& t, size_t at) {
    return t[at] | t[at + 1] << 8 | t[at + 2] << 16 | static_cast<uint32_t>(t[at + 3]) << 24;
}
uint16_t u16(const std::vector<uint8_t>& t, size_t at) {
    return static_cast<uint16_t>(t[at] | t[at + 1] << 8);
}

struct Record {
    int bytesPerRow, width, height;
    std::vector<uint8_t> rows;
};

// Walks a table, checking that its fields agree with each other.
std::vector<Record> parse(const std::vector<uint8_t>& t) {
    std::vector<Record> out;
    EXPECT_GE(t.size(), 6u);
    EXPECT_EQ(u32(t, 0), t.size() - 4);
    const size_t n = u16(t, 4);
    const size_t first = 6 + 4 * n;
    size_t expectOffset = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t off = u32(t, 6 + 4 * i);
        EXPECT_EQ(off, expectOffset) << "record " << i;
        const size_t at = first + off;
        Record r{t[at], t[at + 1], t[at + 2], {}};
        EXPECT_EQ(r.bytesPerRow, (r.width + 7) / 8);
        r.rows.assign(t.begin() + at + 3, t.begin() + at + 3 + r.bytesPerRow * r.height);
        expectOffset += 3 + r.rows.size();
        out.push_back(r);
    }
    EXPECT_EQ(first + expectOffset, t.size());
    return out;
}

bool bit(const Record& r, int row, int col) {
    return (r.rows[row * r.bytesPerRow + col / 8] >> (7 - col % 8)) & 1;
}

int litPixels(const Record& r) {
    int lit = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) lit += !bit(r, y, x);
    return lit;
}

void expectPaddingUnlit(const Record& r) {
    for (int y = 0; y < r.height; ++y)
        for (int x = r.width; x < r.bytesPerRow * 8; ++x) ASSERT_TRUE(bit(r, y, x)) << y << "," << x;
}

TEST(ZmFontChar, Defaults) {
    ZmFontChar f;
    EXPECT_EQ(f.m_fontPath, "/usr/share/fonts/truetype/arphic/uming.ttc");
    EXPECT_EQ(f.m_colour, 0xFF0000u);
    EXPECT_EQ(f.m_size, 12.0);
    EXPECT_EQ(f.m_bold + f.m_italic, 0);
    f.m_colour = 0x00FF00;
    f.m_bold = 1;
    f.SetFont(kDejaVu, 20);
    EXPECT_EQ(f.m_fontPath, kDejaVu);
    EXPECT_EQ(f.m_size, 20.0);
    EXPECT_EQ(f.m_colour, 0xFF0000u);
    EXPECT_EQ(f.m_bold, 0);
}

TEST(ZmFontChar, EmptyEntriesAreSkippedAndLaterRecordsMoveUp) {
    ZmFontChar f;
    f.SetFont(kDejaVu, 16);
    f.m_entries = {{"1", 16}, {"", 16}, {"2", 16}};
    std::vector<uint8_t> t;
    // DejaVu Sans digits advance 10 px at 16 px: 2 bytes a row, 16 rows.
    ASSERT_EQ(f.BuildGlyphTable(t), 4 + 2 + 2 * 4 + 2 * 35);
    const std::vector<uint8_t> head = {80, 0, 0, 0, 2, 0, 0, 0, 0, 0, 35, 0, 0, 0, 2, 10, 16};
    EXPECT_EQ(std::vector<uint8_t>(t.begin(), t.begin() + head.size()), head);
    EXPECT_EQ(f.m_tableLen, 80);
    EXPECT_EQ(f.m_glyphCount, 2);
    std::vector<Record> recs = parse(t);
    ASSERT_EQ(recs.size(), 2u);
    for (const Record& r : recs) {
        EXPECT_EQ(r.width, 10);
        EXPECT_EQ(r.height, 16);
        EXPECT_GT(litPixels(r), 10);
        expectPaddingUnlit(r);
    }
    EXPECT_NE(recs[0].rows, recs[1].rows);
}

TEST(ZmFontChar, RecordSizes) {
    const struct {
        const char* text;
        int size;
        int bytesPerRow, width, height;
    } cases[] = {
        {"1", 14, 2, 9, 14},   // 9 px wide: pixels 9..15 of each row are padding
        {"1", 12, 1, 8, 12},   // one byte a row: 4 + 2 + 4 + 15 = 25 bytes
        {"W", 20, 3, 20, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size));
        ZmFontChar f;
        f.SetFont(kDejaVu, c.size);
        f.m_entries = {{c.text, c.size}};
        std::vector<uint8_t> t;
        const int total = 4 + 2 + 4 + 3 + c.bytesPerRow * c.height;
        ASSERT_EQ(f.BuildGlyphTable(t), total);
        EXPECT_EQ(u32(t, 0), static_cast<uint32_t>(total - 4));
        std::vector<Record> recs = parse(t);
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(recs[0].bytesPerRow, c.bytesPerRow);
        EXPECT_EQ(recs[0].width, c.width);
        EXPECT_EQ(recs[0].height, c.height);
        expectPaddingUnlit(recs[0]);
    }
}

TEST(ZmFontChar, NoGlyphLeavesTheTableAlone) {
    ZmFontChar f;
    f.SetFont(kDejaVu, 16);
    f.m_entries = {{"1", 0}, {"", 16}, {"2", -3}};
    std::vector<uint8_t> t = {0xAB};
    EXPECT_EQ(f.BuildGlyphTable(t), 0);
    EXPECT_EQ(t, std::vector<uint8_t>({0xAB}));
    EXPECT_TRUE(f.m_matrices.empty());
}

TEST(ZmFontChar, SecondBuildAppends) {
    ZmFontChar f;
    f.SetFont(kDejaVu, 16);
    f.m_entries = {{"1", 16}};
    std::vector<uint8_t> t;
    f.BuildGlyphTable(t);
    f.BuildGlyphTable(t);
    EXPECT_EQ(u16(t, 4), 2);
    EXPECT_EQ(parse(t).size(), 2u);
}

TEST(ZmFontChar, MissingFontThrowsAndBuildsNothing) {
    ZmFontChar f;
    f.SetFont("/nonexistent/font.ttc", 16);
    f.m_entries = {{"1", 16}};
    std::vector<uint8_t> t;
    EXPECT_THROW(f.BuildGlyphTable(t), FontOpenError);
    EXPECT_TRUE(t.empty());
    f.SetFont("", 16);
    EXPECT_THROW(f.BuildGlyphTable(t), FontOpenError);
    // The file is opened before the size is looked at.
    f.SetFont("/nonexistent/font.ttc", 16);
    f.m_entries = {{"1", 0}};
    EXPECT_THROW(f.BuildGlyphTable(t), FontOpenError);
    EXPECT_TRUE(t.empty());
}

TEST(ZmFontChar, GbkTextIsConvertedBeforeRendering) {
    ZmFontChar f;  // default font: the Chinese one
    f.m_entries = {{"\xC4\xE3", 16}};  // GBK for U+4F60
    std::vector<uint8_t> t;
    ASSERT_GT(f.BuildGlyphTable(t), 0);
    std::vector<Record> recs = parse(t);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].width, 16);
    EXPECT_GT(litPixels(recs[0]), 20);
}

TEST(ZmFontChar, OversizedGlyphsAreCroppedTo255) {
    const struct {
        const char* text;
        int size;
    } cases[] = {{"1", 300}, {"WWWW", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ZmFontChar f;
        f.SetFont(kDejaVu, c.size);
        f.m_entries = {{c.text, c.size}};
        std::vector<uint8_t> t;
        testing::internal::CaptureStdout();
        f.BuildGlyphTable(t);
        std::fflush(stdout);
        std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(said.rfind("Error:", 0), 0u) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        std::vector<Record> recs = parse(t);
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_LE(recs[0].width, 255);
        EXPECT_LE(recs[0].height, 255);
        EXPECT_LE(recs[0].bytesPerRow, 32);
        EXPECT_TRUE(recs[0].width == 255 || recs[0].height == 255);
        expectPaddingUnlit(recs[0]);
    }
}

}  // namespace

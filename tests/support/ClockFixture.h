#pragma once
// Clock areas on pinned fonts, and readers for their records and glyph tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "areas/TimeArea.h"
#include "areas/TimeArea_G6.h"
#include "text/ScreenSettings.h"

namespace clocktest {

inline const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* const kUming = "/usr/share/fonts/truetype/arphic/uming.ttc";

inline uint32_t u32(const std::vector<uint8_t>& t, size_t at) {
    return t.at(at) | t.at(at + 1) << 8 | t.at(at + 2) << 16 |
           static_cast<uint32_t>(t.at(at + 3)) << 24;
}
inline uint16_t u16(const std::vector<uint8_t>& t, size_t at) {
    return static_cast<uint16_t>(t.at(at) | t.at(at + 1) << 8);
}

inline void setHeader(KWarea& a, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    const uint8_t raw[9] = {2,
                            static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8),
                            static_cast<uint8_t>(y), static_cast<uint8_t>(y >> 8),
                            static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                            static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8)};
    a.setAreaHeader(raw);
}

inline ClockContent content(int dateFormat, int timeFormat, int weekFormat, uint16_t pt = 12,
                            uint32_t arrangement = 0, uint8_t align = 0, const char* font = kDejaVu) {
    ClockContent c{};
    c.arrangement = arrangement;
    c.color = 1;
    c.font = font;
    c.fontSize = pt;
    c.align = align;
    c.dateShown = dateFormat >= 0;
    c.dateFormat = dateFormat >= 0 ? dateFormat : 0;
    c.timeShown = timeFormat >= 0;
    c.timeFormat = timeFormat >= 0 ? timeFormat : 0;
    c.weekShown = weekFormat >= 0;
    c.weekFormat = weekFormat >= 0 ? weekFormat : 0;
    return c;
}

struct GlyphRecord {
    int bytesPerRow = 0, width = 0, height = 0;
    std::vector<uint8_t> rows;
    bool bit(int row, int col) const {
        return (rows.at(static_cast<size_t>(row) * bytesPerRow + col / 8) >> (7 - col % 8)) & 1;
    }
};

// Parses one table at `at`; checks its length field, count, offsets and record
// sizes agree, and returns the records (offset order). *end := first byte after.
inline std::vector<GlyphRecord> parseTable(const std::vector<uint8_t>& t, size_t at = 0,
                                           size_t* end = nullptr) {
    std::vector<GlyphRecord> out;
    const size_t total = u32(t, at) + 4;
    EXPECT_LE(at + total, t.size());
    const size_t n = u16(t, at + 4);
    const size_t first = at + 6 + 4 * n;
    size_t walked = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t off = u32(t, at + 6 + 4 * i);
        const size_t r = first + off;
        GlyphRecord g{t.at(r), t.at(r + 1), t.at(r + 2), {}};
        EXPECT_EQ(g.bytesPerRow, (g.width + 7) / 8) << "record " << i;
        const size_t len = 3 + static_cast<size_t>(g.bytesPerRow) * g.height;
        g.rows.assign(t.begin() + static_cast<long>(r + 3), t.begin() + static_cast<long>(r + len));
        out.push_back(g);
        walked = std::max(walked, off + len);
    }
    // A separator unit's table stores its one record twice.
    const bool twice = n == 1 && 6 + 4 + 2 * walked == total;
    EXPECT_TRUE(6 + 4 * n + walked == total || twice) << "records end at the table end";
    if (end != nullptr) *end = at + total;
    return out;
}

}  // namespace clocktest

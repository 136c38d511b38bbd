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

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>

namespace clocktest {

// Widths as bare cairo measures them on its own FreeType face of the file:
// (int)(ink width + |x bearing|) at `px` pixels, antialiasing off.
class BareFont {
public:
    BareFont(const char* path, double px) {
        FT_Init_FreeType(&m_lib);
        FT_New_Face(m_lib, path, 0, &m_face);
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        m_cr = cairo_create(m_surface);
        cairo_font_face_t* f = cairo_ft_font_face_create_for_ft_face(m_face, 0);
        cairo_set_font_face(m_cr, f);
        cairo_font_face_destroy(f);
        cairo_set_font_size(m_cr, px);
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
        cairo_set_font_options(m_cr, o);
        cairo_font_options_destroy(o);
    }
    BareFont(const BareFont&) = delete;
    BareFont& operator=(const BareFont&) = delete;
    int width(const std::string& utf8) const {
        cairo_text_extents_t e{};
        cairo_text_extents(m_cr, utf8.c_str(), &e);
        return static_cast<int>(e.width + std::fabs(e.x_bearing));
    }
    int sep(const std::string& utf8) const { return width("1" + utf8 + "1") - width("11"); }
    int widestDigit() const {
        int w = 0;
        for (char c = '0'; c <= '9'; ++c) w = std::max(w, width(std::string(1, c)));
        return w;
    }
    int fontHeight() const {
        cairo_font_extents_t f{};
        cairo_font_extents(m_cr, &f);
        return static_cast<int>(std::round(f.ascent + f.descent));
    }

private:
    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

// One per file and size for the whole run (cairo may keep the face cached).
inline const BareFont& bareFont(const char* path, double px) {
    static auto* fonts = new std::map<std::pair<std::string, double>, BareFont*>;
    BareFont*& f = (*fonts)[{path, px}];
    if (f == nullptr) f = new BareFont(path, px);
    return *f;
}

struct ParsedUnit {
    int x = 0, y = 0, code = 0, align = 0;
    std::vector<uint8_t> colour;
    std::vector<uint8_t> table;  // generation 5: the table in the record; 6: from the data file
    uint32_t offset = 0, length = 0;
};

// A generation-5 digital record: header 9, 00, 00 00, background, count, units.
inline std::vector<ParsedUnit> parseRecordG5(const std::vector<uint8_t>& r, size_t background,
                                             size_t colourLen) {
    std::vector<ParsedUnit> units;
    size_t at = 12 + background;
    const int n = r.at(at++);
    for (int i = 0; i < n; ++i) {
        ParsedUnit u;
        u.x = u16(r, at);
        u.y = u16(r, at + 2);
        u.code = r.at(at + 4);
        u.align = r.at(at + 5);
        u.colour.assign(r.begin() + static_cast<long>(at + 6),
                        r.begin() + static_cast<long>(at + 6 + colourLen));
        at += 6 + colourLen;
        size_t end = 0;
        parseTable(r, at, &end);
        u.table.assign(r.begin() + static_cast<long>(at), r.begin() + static_cast<long>(end));
        at = end;
        units.push_back(u);
    }
    EXPECT_EQ(at, r.size()) << "units end at the record end";
    return units;
}

// A generation-6 digital record; each unit's table is taken from the data file
// (offsets are positions + 1) and parsed.
inline std::vector<ParsedUnit> parseRecordG6(const std::vector<uint8_t>& r,
                                             const std::vector<uint8_t>& data, size_t colourLen) {
    std::vector<ParsedUnit> units;
    size_t at = 48;
    const int n = r.at(47);
    for (int i = 0; i < n; ++i) {
        ParsedUnit u;
        u.x = u16(r, at);
        u.y = u16(r, at + 2);
        u.code = r.at(at + 4);
        u.align = r.at(at + 5);
        u.colour.assign(r.begin() + static_cast<long>(at + 6),
                        r.begin() + static_cast<long>(at + 6 + colourLen));
        u.offset = u32(r, at + 6 + colourLen);
        u.length = u32(r, at + 10 + colourLen);
        at += 14 + colourLen;
        EXPECT_GE(u.offset, 1u);
        EXPECT_LE(u.offset - 1 + u.length, data.size());
        u.table.assign(data.begin() + u.offset - 1, data.begin() + u.offset - 1 + u.length);
        size_t end = 0;
        if (u.length > 0) parseTable(u.table, 0, &end);
        EXPECT_EQ(end, u.length) << "unit " << i;
        units.push_back(u);
    }
    EXPECT_EQ(at, r.size());
    return units;
}

// Prepares and writes; returns the generation-5 record.
inline std::vector<uint8_t> writeG5(TimeArea& a) {
    a.PrepareData();
    std::vector<uint8_t> out(a.RecordLengthG5());
    uint32_t pos = 0;
    a.WriteAreaData(out.data(), out.size(), &pos);
    EXPECT_EQ(pos, out.size());
    return out;
}

// Prepares and writes; returns the record, and the data file (13 bytes before).
inline std::vector<uint8_t> writeG6(TimeArea_G6& a, std::vector<uint8_t>* data) {
    a.PrepareData();
    std::vector<uint8_t> out(a.RecordLengthG6());
    const uint32_t resources = a.ResourceLengthG6();
    data->assign(13, 0);
    uint32_t pos = 0, dataLen = 13, res = 14;
    a.WriteAreaData(out.data(), out.size(), &pos, *data, &dataLen, &res);
    EXPECT_EQ(pos, out.size());
    EXPECT_EQ(dataLen, 13 + resources);
    EXPECT_EQ(res, dataLen + 1);
    EXPECT_EQ(data->size(), dataLen);
    return out;
}

}  // namespace clocktest

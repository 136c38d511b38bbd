// Measuring and the glyph tables of the clock: digits, weekday names, AM/PM,
// the counter's digits and words, the month names.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "areas/ClockTexts.h"
#include "areas/LittleEndian.h"
#include "areas/MonthNamesRu.h"
#include "areas/TimeArea.h"
#include "text/DefaultFonts.h"
#include "text/FontFileLookup.h"
#include "text/ScreenSettings.h"
#include "text/ZmFontChar.h"

namespace {
// Measures clock texts in the area font and turns them into one-bit glyph records packed in
// tables. TextWidth and FontHeight fix the cell, RenderGlyphText or RenderGlyphChar draws the text
// on an ARGB canvas, canvasToRows packs the pixels into bits, and the table builders put length,
// count and offsets in front of the records. Both renderers take their baselines from the metrics
// that metricsAt caches. Bit polarity follows the global screen colour mode at build time, so a
// table built before a mode change keeps the old polarity. The month table instead goes through
// ZmFontChar and a font file.
const char* const kDigits = "0123456789";
// Joined so that one substring test recognises both "AM" and "PM".
const char* const kPmAm = "PMAM";
// 星期一星期二星期三星期四星期五星期六星期日
const char* const kWeekJoined =
    "\xD0\xC7\xC6\xDA\xD2\xBB\xD0\xC7\xC6\xDA\xB6\xFE\xD0\xC7\xC6\xDA\xC8\xFD\xD0\xC7\xC6\xDA"
    "\xCB\xC4\xD0\xC7\xC6\xDA\xCE\xE5\xD0\xC7\xC6\xDA\xC1\xF9\xD0\xC7\xC6\xDA\xC8\xD5";
// 星期上午下午
const char* const kWeekAmPm = "\xD0\xC7\xC6\xDA\xC9\xCF\xCE\xE7\xCF\xC2\xCE\xE7";
using clocktext::kWeekdayChinese;
using clocktext::kWeekdayEnglish;
using clocktext::kWeekdayShort;

// The match is on consecutive bytes: "12" is found in the digits, "21" is not. Empty text matches
// everything.
bool isSubstring(const std::string& text, const char* of) {
    return std::string(of).find(text) != std::string::npos;
}
// A record header stores each side in one byte, so 300 becomes 255 and a negative side 0.
int clampSide(int v) { return std::max(0, std::min(v, TimeArea::kMaxGlyphSide)); }

// A surface over the caller's pixels, cleared, with the source red.
cairo_t* glyphCanvas(uint8_t* pixels, int width, int height, cairo_surface_t** surface) {
    *surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height,
                                                   width * 4);
    cairo_t* cr = cairo_create(*surface);
    // SOURCE replaces the pixels with transparency; under OVER, painting with alpha 0 would leave
    // the old content in place.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // canvasToRows tests only the red channel, so glyphs drawn in a colour without red would come
    // out blank.
    cairo_set_source_rgb(cr, 1, 0, 0);
    return cr;
}
}  // namespace

cairo_t* TimeArea::measuringContext(double sizePx) const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    // The context holds its own reference, so the surface lives until the caller destroys the
    // context. One pixel is enough because nothing is drawn.
    cairo_surface_destroy(s);
    SetCairoFont(cr, m_content.bold != 0, m_content.italic != 0);
    cairo_set_font_size(cr, sizePx);
    return cr;
}

int32_t TimeArea::TextWidth(const std::string& gbk) const {
    std::string utf8 = gbk;
    GbkToUtf8(utf8);
    cairo_t* cr = measuringContext(fontSize);
    cairo_text_extents_t e{};
    cairo_text_extents(cr, utf8.c_str(), &e);
    cairo_destroy(cr);
    // Ink width plus the size of the left bearing, cut to whole pixels: 10.6 and 0.7 give 11.
    return static_cast<int32_t>(e.width + std::fabs(e.x_bearing));
}

int32_t TimeArea::FontHeight() const {
    cairo_t* cr = measuringContext(fontSize);
    cairo_font_extents_t f{};
    cairo_font_extents(cr, &f);
    cairo_destroy(cr);
    return static_cast<int32_t>(std::round(f.ascent + f.descent));
}

int32_t TimeArea::SeparatorWidth(const std::string& gbk) const {
    // The extents of a lone space have no ink width, so the separator is measured between two
    // digits. If "1 1" takes 20 pixels and "11" takes 14, the result is 6.
    return TextWidth("1" + gbk + "1") - TextWidth("11");
}

ClockFontMetrics TimeArea::metrics(cairo_t* cr) const {
    ClockFontMetrics m;
    auto extents = [&](const char* gbk, cairo_text_extents_t* e) {
        std::string utf8 = gbk;
        GbkToUtf8(utf8);
        cairo_text_extents(cr, utf8.c_str(), e);
    };
    extents(kDigits, &m.digits);
    extents(kWeekJoined, &m.week);
    extents(kWeekAmPm, &m.weekAmPm);
    cairo_font_extents(cr, &m.font);
    for (int i = 0; i < 10; ++i) {
        const char one[2] = {static_cast<char>('0' + i), 0};
        cairo_text_extents_t e{};
        cairo_text_extents(cr, one, &e);
        const double by = std::fabs(e.y_bearing);
        // The first digit seeds the extremes. The fields start at 0, and a minimum of absolute
        // values would otherwise stay there.
        if (i == 0 || by < m.minDigitBearingY) m.minDigitBearingY = by;
        if (i == 0 || by > m.maxDigitBearingY) m.maxDigitBearingY = by;
        if (i == 0 || e.x_bearing < m.minDigitBearingX) m.minDigitBearingX = e.x_bearing;
    }
    return m;
}

const ClockFontMetrics& TimeArea::metricsAt(double sizePx) const {
    const MetricsKey key{sizePx, m_fontFamily, m_fontPath, m_content.bold != 0,
                         m_content.italic != 0};
    // One entry is kept, so alternating between two sizes measures each time. The returned
    // reference shows the new values once a call with another key refills it.
    if (!m_metricsValid || !(key == m_metricsKey)) {
        cairo_t* cr = measuringContext(sizePx);
        m_metrics = metrics(cr);
        cairo_destroy(cr);
        m_metricsKey = key;
        m_metricsValid = true;
    }
    return m_metrics;
}

void TimeArea::RenderGlyphChar(uint8_t* pixels, const std::string& gbk, int width, int height,
                               double sizePx) const {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = glyphCanvas(pixels, width, height, &surface);
    cairo_set_font_size(cr, sizePx);
    SetCairoFont(cr, m_content.bold != 0, m_content.italic != 0);
    const ClockFontMetrics& m = metricsAt(sizePx);
    double x = 0, y = 0;
    if (gbk.empty() || isSubstring(gbk, kDigits)) {
        x = m.minDigitBearingX < 0 ? m.minDigitBearingX : 0;
        // Digits of nearly equal height are centred: height 16 and ink height 12 give baseline 14,
        // with ink from 2 to 14. Otherwise the top of the tallest digit goes to row 0, so uneven
        // digits still share one baseline.
        y = m.digitsLevel() ? (height - m.digits.height) / 2 + m.digits.height : -m.digits.y_bearing;
    } else {
        // Words sit on the font's ascent, which leaves room for the tallest letters of the font.
        y = m.font.ascent;
    }
    std::string utf8 = gbk;
    GbkToUtf8(utf8);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, utf8.c_str());
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

void TimeArea::RenderGlyphText(uint8_t* pixels, const std::string& gbk, int width, int height,
                               double sizePx, bool writeDiag) const {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = glyphCanvas(pixels, width, height, &surface);
    cairo_set_font_size(cr, sizePx);
    SetCairoFont(cr, m_content.bold != 0, m_content.italic != 0);
    const ClockFontMetrics& m = metricsAt(sizePx);
    bool english = false;
    // English weekday names must match whole, as they are not part of the joined Chinese string.
    for (const char* name : kWeekdayEnglish) english = english || gbk == name;
    double x = 0, y = 0;
    if (gbk.empty() || english || isSubstring(gbk, kWeekJoined)) {
        // Moves the ink top of the joined weekday names to row 0, giving all names one common
        // baseline.
        y = -m.week.y_bearing;
    } else if (isSubstring(gbk, kDigits)) {
        x = std::min(0.0, m.minDigitBearingX);
        y = m.digitsLevel() ? (height - m.digits.height) / 2 + m.digits.height : -m.digits.y_bearing;
    } else if (isSubstring(gbk, kPmAm)) {
        // Centres by the weekday bearing: height 16 and bearing -14 give baseline 15, so
        // weekday-high ink would span 1 to 15.
        y = (height - m.week.y_bearing) / 2;
    } else if (m.week.height == m.weekAmPm.height) {
        // Equal ink heights mean the AM/PM characters reach no further than the weekday ones, so
        // the same centring fits them.
        y = (height - m.week.y_bearing) / 2;
    } else {
        y = m.digitsLevel() ? m.font.ascent : -m.digits.y_bearing;
    }
    std::string utf8 = gbk;
    GbkToUtf8(utf8);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, utf8.c_str());
    cairo_destroy(cr);
    // Cairo may hold back drawing; the flush makes the caller's pixel buffer current before it is
    // read.
    cairo_surface_flush(surface);
    if (writeDiag) {
        // Diagnostic copy; failure ignored. A fresh file, not a truncated one:
        // the file system flushes a truncated file on close, which costs far more.
        std::remove("123.png");
        cairo_surface_write_to_png(surface, "123.png");
    }
    cairo_surface_destroy(surface);
}

void TimeArea::canvasToRows(const uint8_t* pixels, int rowBits, int height, bool litIsOne,
                            uint8_t* rows) {
    // rowBits must be a multiple of 8 and also the canvas width in pixels, since it serves as the
    // row stride below.
    const int bytesPerRow = rowBits / 8;
    for (int y = 0; y < height; ++y) {
        for (int b = 0; b < bytesPerRow; ++b) {
            uint8_t v = 0;
            for (int k = 0; k < 8; ++k) {
                const int x = b * 8 + k;
                // Byte 2 of a little-endian ARGB32 pixel is red. With rowBits 16, the pixel at x =
                // 3, y = 1 is number 19 and its red byte is 78. Half intensity or more counts as
                // lit, which turns soft glyph edges into plain on or off.
                const bool lit = pixels[(static_cast<size_t>(y) * rowBits + x) * 4 + 2] >= 0x80;
                // The leftmost pixel is the highest bit. Pixels 0 and 3 lit give 0x90, or 0x6F
                // when lit means 0; the blank padding bits are then 1 as well.
                if (lit == litIsOne) v |= static_cast<uint8_t>(0x80 >> k);
            }
            rows[static_cast<size_t>(y) * bytesPerRow + b] = v;
        }
    }
}

namespace {
bool clockLitIsOne() { return g_screenColorMode.load() == 4; }

// A record of that size with its rows still zero.
std::vector<uint8_t> makeRecord(int width, int height) {
    // Rows are padded to whole bytes. A 12 x 10 glyph gets 16 bits per row, so the record has 3 +
    // 2 * 10 = 23 bytes and begins with 2, 12, 10.
    const int rowBits = (width + 7) / 8 * 8;
    std::vector<uint8_t> rec(3 + static_cast<size_t>(rowBits / 8) * std::max(height, 0));
    rec[0] = static_cast<uint8_t>(rowBits / 8);
    // The header keeps the unpadded width. It has a single byte for it, which is why the table
    // builders cap widths at kMaxGlyphSide first.
    rec[1] = static_cast<uint8_t>(width);
    rec[2] = static_cast<uint8_t>(std::max(height, 0));
    return rec;
}
}  // namespace

std::vector<uint8_t> TimeArea::RenderUnitGlyphRecord(const std::string& gbk, int width,
                                                     int height, bool writeDiag) const {
    const int rowBits = (width + 7) / 8 * 8;
    std::vector<uint8_t> rec = makeRecord(width, height);
    // A glyph without area yields just the three header bytes.
    if (rowBits > 0 && height > 0) {
        // The canvas is as wide as the padded row, not the glyph, to match the stride canvasToRows
        // expects.
        std::vector<uint8_t> pixels(static_cast<size_t>(rowBits) * height * 4, 0);
        RenderGlyphText(pixels.data(), gbk, rowBits, height, fontSize, writeDiag);
        canvasToRows(pixels.data(), rowBits, height, clockLitIsOne(), rec.data() + 3);
    }
    return rec;
}

void TimeArea::BuildUnitGlyphTable(std::vector<uint8_t>& out, int32_t* widest, int kind,
                                   int variant) const {
    std::vector<std::string> texts;
    if (kind == 0) {
        for (int i = 0; i < 10; ++i) texts.emplace_back(1, static_cast<char>('0' + i));
    } else if (kind == 1) {
        texts = {"AM", "PM"};
    } else if (kind == 2) {
        for (int i = 0; i < 7; ++i) {
            // Any other variant gives seven empty texts, which become seven blank cells 8 pixels
            // wide, so the table still has an entry per weekday.
            texts.emplace_back(variant == 1   ? kWeekdayEnglish[i]
                               : variant == 2 ? kWeekdayShort[i]
                               : variant == 3 ? kWeekdayChinese[i]
                                              : "");
        }
    }
    int32_t w = 0;
    for (const std::string& t : texts) w = std::max(w, TextWidth(t));
    *widest = w;
    const int height = clampSide(std::min(FontHeight(), pixelSize()));
    // The caller receives the measured width through widest, while the cells are capped at 255. A
    // zero width falls back to 8, one byte per row.
    const int width = w <= 0 ? 8 : std::min(w, kMaxGlyphSide);
    std::vector<uint8_t> glyphs;
    size_t recordLen = 0;
    for (const std::string& t : texts) {
        std::vector<uint8_t> rec = RenderUnitGlyphRecord(t, width, height, true);
        recordLen = rec.size();
        glyphs.insert(glyphs.end(), rec.begin(), rec.end());
    }
    const size_t n = texts.size();
    out.clear();
    // The length leaves out its own four bytes and counts the 2-byte record count, the offsets and
    // the glyphs. Ten records of 23 bytes give 40 + 230 + 2 = 272.
    appendU32(out, static_cast<uint32_t>(4 * n + glyphs.size() + 2));
    appendU16(out, static_cast<uint16_t>(n));
    // Offsets count from the first glyph byte. The multiplication holds because all records here
    // share one width and height.
    for (size_t i = 0; i < n; ++i) appendU32(out, static_cast<uint32_t>(i * recordLen));
    out.insert(out.end(), glyphs.begin(), glyphs.end());
}

// Appends to out without clearing it, so successive groups line up. Widths are measured at
// fontSize whatever sizePx is, so sizePx has to agree with the area's size. After texts of
// different widths recordLen holds just the last record's length.
void TimeArea::BuildGlyphGroup(const std::vector<std::string>& texts, int32_t sizePx,
                               bool sameWidth, std::vector<uint8_t>& out,
                               int32_t* recordLen) const {
    int32_t widest = 0;
    for (const std::string& t : texts) widest = std::max(widest, TextWidth(t));
    const int height = clampSide(std::min(FontHeight(), sizePx));
    const bool litIsOne = clockLitIsOne();
    for (const std::string& t : texts) {
        int w = sameWidth ? widest : TextWidth(t);
        w = w <= 0 ? 8 : std::min(w, kMaxGlyphSide);
        const int rowBits = (w + 7) / 8 * 8;
        std::vector<uint8_t> rec = makeRecord(w, height);
        if (height > 0) {
            std::vector<uint8_t> pixels(static_cast<size_t>(rowBits) * height * 4, 0);
            RenderGlyphChar(pixels.data(), t, rowBits, height, sizePx);
            canvasToRows(pixels.data(), rowBits, height, litIsOne, rec.data() + 3);
        }
        out.insert(out.end(), rec.begin(), rec.end());
        *recordLen = static_cast<int32_t>(rec.size());
    }
}

void TimeArea::BuildCounterGlyphTable(std::vector<uint8_t>& out) const {
    const int32_t size = pixelSize();
    std::vector<std::string> digits;
    for (int i = 0; i < 10; ++i) digits.emplace_back(1, static_cast<char>('0' + i));
    std::vector<uint8_t> groups;
    int32_t r0 = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0;
    BuildGlyphGroup(digits, size, true, groups, &r0);  // one width keeps offsets i x r0 true
    BuildGlyphGroup({m_dayWord}, size, false, groups, &r1);
    BuildGlyphGroup({m_hourWord}, size, false, groups, &r2);
    BuildGlyphGroup({m_minuteWord}, size, false, groups, &r3);
    BuildGlyphGroup({m_secondWord}, size, false, groups, &r4);
    const uint32_t g = static_cast<uint32_t>(groups.size());
    out.clear();
    // 58 is the 2-byte count plus 14 offsets of 4 bytes; the length field itself is not counted.
    appendU32(out, g + 58);
    appendU16(out, 14);
    // Eleven offsets: the ten digits, then the day word, which starts right behind them at 10 *
    // r0.
    for (uint32_t i = 0; i <= 10; ++i) appendU32(out, i * static_cast<uint32_t>(r0));
    // Hour, minute and second words follow in the order their groups were appended. With r0 = 23
    // and r1 = 35 the day word is at 230 and the hour word at 265. Reordering the groups means
    // reordering these sums.
    appendU32(out, 10 * static_cast<uint32_t>(r0) + r1);
    appendU32(out, 10 * static_cast<uint32_t>(r0) + r1 + r2);
    appendU32(out, 10 * static_cast<uint32_t>(r0) + r1 + r2 + r3);
    out.insert(out.end(), groups.begin(), groups.end());
}

std::string TimeArea::glyphFontFile() const {
    // An explicit font file wins over the family name; a family that resolves to no file falls
    // back to the default glyph font.
    if (!m_fontPath.empty()) {
        return m_fontPath;
    }
    std::string file = fontFileForFamily(m_fontFamily, false, false);
    return file.empty() ? std::string(kDefaultGlyphFontPath) : file;
}

void TimeArea::BuildMonthGlyphTable(std::vector<uint8_t>& out, int32_t sizePx) const {
    ZmFontChar builder;
    builder.SetFont(glyphFontFile(), sizePx);
    for (const std::string& name : g_monthNamesRu) {
        builder.m_entries.push_back({name, sizePx});
    }
    // Cleared before building, so a builder that returns 0 or less leaves an empty table, not the
    // previous one.
    out.clear();
    std::vector<uint8_t> table;
    if (builder.BuildGlyphTable(table) > 0) {
        out = std::move(table);
    }
}

// Preparing a clock for writing: units, glyph tables, separator layout and
// the packed background.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "areas/AreaDrawing.h"
#include "areas/ClockTexts.h"
#include "areas/ClockWidths.h"
#include "areas/TimeArea.h"
#include "text/PixelPacker.h"
#include "text/ScreenSettings.h"
#include "text/TextCanvas.h"

using namespace clocktext;

// Gathers the widths that separator layout and unit placement share, so both work from the same
// numbers. W is copied from m_nDigitWidth rather than measured, so the digit glyph table has to be
// built before this runs. The hour and minute words are taken through two functions: the
// generation-5 units use the TextWidth pair, the separator layout the SeparatorWidth pair.
ClockWidths ClockWidths::measure(const TimeArea& a) {
    ClockWidths m;
    m.W = a.m_nDigitWidth;
    m.d = a.SeparatorWidth("-");
    m.slash = a.SeparatorWidth("/");
    m.colon = a.SeparatorWidth(":");
    m.sp = a.SeparatorWidth(" ");
    m.year = a.SeparatorWidth(kWordYear);
    m.month = a.SeparatorWidth(kWordMonth);
    m.day = a.SeparatorWidth(kWordDay);
    m.hour = a.SeparatorWidth(kWordHour);
    m.minute = a.SeparatorWidth(kWordMinute);
    m.second = a.SeparatorWidth(kWordSecond);
    m.hourWord = a.TextWidth(kWordHour);
    m.minuteWord = a.TextWidth(kWordMinute);
    return m;
}

// Everything the record writers read is made here, in dependency order: sizes, glyph tables,
// separator positions, then the background drawn from those positions. A counter takes precedence
// over an analog dial, and either skips the digital layout.
void TimeArea::PrepareData() {
    UpdateSize();
    // Both totals grow by += in the digital branch, so a repeated call must start them from zero.
    m_nUnitCount = 0;
    m_nGlyphBytes = 0;
    const ClockContent& c = m_content;
    if (m_bCounter != 0) {
        m_nUnitCount = 1;
        if (fontSize < 0 || fontSize > 99999) {
            throw std::runtime_error("invalid value of this->fontSize!!!");
        }
        m_nDigitWidth = 0;
        std::vector<uint8_t> table;
        BuildCounterGlyphTable(table);
        m_nDigitGlyphLen = static_cast<int32_t>(table.size());
        // Checked before the move, so a rejected table does not replace the one in m_oTimeCounter.
        if (table.empty() || table.size() > 999999) {
            throw std::runtime_error("invalid value of m_oTimeCounter.DataLen!!!");
        }
        m_oTimeCounter = std::move(table);
    } else if (m_bAnalog != 0) {
        m_nUnitCount = 1;
    } else {
        const bool date = c.dateShown != 0, week = c.weekShown != 0, time = c.timeShown != 0;
        // Date and time units share one digit table; a clock that shows only the week needs none.
        if (date || time) {
            m_nDigitGlyphLen = 0;
            m_nDigitWidth = 0;
            BuildUnitGlyphTable(m_digitGlyphs, &m_nDigitWidth, 0, 0);
            m_nDigitGlyphLen = static_cast<int32_t>(m_digitGlyphs.size());
        }
        const uint32_t digits = static_cast<uint32_t>(m_nDigitGlyphLen);
        if (date) {
            const int f = c.dateFormat;
            // Formats 4, 5 and 6 have no year. The table is counted once per unit because the
            // generation-5 record repeats it in each one: with 1000 bytes of digits, format 4 adds
            // 2000 and format 0 adds 3000.
            const bool twoUnits = f == 4 || f == 5 || f == 6;
            m_nUnitCount += twoUnits ? 2 : 3;
            // Only the month has its own table here; year and day still use digits, hence the 2.
            if (f == 8) {
                BuildMonthGlyphTable(m_monthGlyphs, pixelSize());
                m_nGlyphBytes += static_cast<uint32_t>(m_monthGlyphs.size()) + 2 * digits;
            } else {
                m_nGlyphBytes += (twoUnits ? 2 : 3) * digits;
            }
        }
        if (week) {
            m_nUnitCount += 1;
            BuildUnitGlyphTable(m_weekGlyphs, &m_nWeekWidth, 2, c.weekFormat);
            m_nWeekGlyphLen = static_cast<int32_t>(m_weekGlyphs.size());
            m_nGlyphBytes += static_cast<uint32_t>(m_nWeekGlyphLen);
        }
        if (time) {
            const int f = c.timeFormat;
            // Formats 0 and 1 have seconds as the third unit, 4 and 5 have am/pm.
            const bool threeUnits = f == 0 || f == 1 || f == 4 || f == 5;
            m_nUnitCount += threeUnits ? 3 : 2;
            if (f == 4 || f == 5) {
                BuildUnitGlyphTable(m_ampmGlyphs, &m_nAmPmWidth, 1, 0);
                m_nAmPmGlyphLen = static_cast<int32_t>(m_ampmGlyphs.size());
                m_nGlyphBytes += static_cast<uint32_t>(m_nAmPmGlyphLen) + 2 * digits;
            } else {
                m_nGlyphBytes += (f == 0 || f == 1 ? 3 : 2) * digits;
            }
        }
        // layoutDigital only appends, so old entries must go first. It also reads m_nWeekWidth and
        // m_nAmPmWidth, so it has to follow the table building above.
        m_separators.clear();
        m_separatorPos.clear();
        layoutDigital();
    }

    // A negative side becomes 0, which gives an empty buffer instead of a huge unsigned size; the
    // upper bound is tested before anything is allocated.
    const int w = std::max(m_drawWidth, 0), h = std::max(m_drawHeight, 0);
    if (w > TextCanvas::kMaxSide || h > TextCanvas::kMaxSide) {
        throw std::length_error("Error:clock area too large to draw");
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
    if (m_bDialPic != 0) {
        DrawDialPicture(pixels.data(), w, h);
    } else {
        DrawBackground(pixels.data(), w, h, m_separators, m_separatorPos);
    }
    // Read once, so that sizing and packing use the same mode even if the global changes in
    // between.
    const int colorMode = g_screenColorMode.load();
    std::vector<uint8_t> packed(packedSizeForScreen(colorMode, m_nXOffset, w, h));
    uint32_t len = 0;
    packPixels(*this, pixels.data(), packed.data(), packed.size(), &len, m_nXOffset, w, h,
               colorMode);
    // Cut to the length packPixels reported, which keeps m_nBackgroundLen equal to the size of
    // m_pBackground.
    packed.resize(len);
    m_pBackground = std::move(packed);
    m_nBackgroundLen = len;
}

// Fills m_separators and m_separatorPos in parallel and leaves m_nTimeWidth and m_nLineWidth for
// the unit placement. In one-line mode the x values start at the unaligned line; otherwise each
// row is already aligned by its own width.
void TimeArea::layoutDigital() {
    const ClockContent& c = m_content;
    const ClockWidths m = ClockWidths::measure(*this);
    const int32_t W = m.W, P = pixelSize(), y0 = topY();
    auto shift = [&](int32_t x) { return alignOffset(align(), m_drawWidth, x); };
    auto add = [&](const char* text, int32_t x, int32_t y) {
        m_separators.emplace_back(text);
        m_separatorPos.push_back({x, y});
    };
    const bool date = c.dateShown != 0, week = c.weekShown != 0, time = c.timeShown != 0;
    // Start of the next part on a single line; each part adds its width and one space.
    int32_t X = 0;
    if (date) {
        int32_t width = 0;
        switch (c.dateFormat) {
            case 0: case 2: width = 8 * W + 2 * m.d + (c.dateFormat == 0 ? 1 : 2); break;
            case 1: case 3: width = 8 * W + 2 * m.slash + 2; break;
            case 4: width = 4 * W + m.d + 1; break;
            case 5: width = 4 * W + m.slash + 1; break;
            case 6: width = 4 * W + m.month + m.day; break;
            case 7: width = 8 * W + m.year + m.month + m.day; break;
            default: break;
        }
        // With W = 10 and a "-" of 6, format 0 is 93 wide and puts its separators at 40 and 67,
        // plus H. H stays 0 on one line because DrawBackground shifts the whole line once.
        const int32_t H = oneLine() ? 0 : shift(width);
        switch (c.dateFormat) {
            case 0: add("-", 4 * W + H, y0); add("-", 6 * W + m.d + 1 + H, y0); break;
            case 1: add("/", 4 * W + 1 + H, y0); add("/", 6 * W + m.slash + 1 + H, y0); break;
            case 2: add("-", 2 * W + 1 + H, y0); add("-", 4 * W + m.d + 1 + H, y0); break;
            case 3: add("/", 2 * W + 1 + H, y0); add("/", 4 * W + m.slash + 1 + H, y0); break;
            case 4: add("-", 2 * W + 1 + H, y0); break;
            case 5: add("/", 2 * W + 1 + H, y0); break;
            case 6: add(kWordMonth, 2 * W + H, y0); add(kWordDay, 4 * W + m.month + H, y0); break;
            case 7:
                add(kWordYear, 4 * W + H, y0);
                add(kWordMonth, 6 * W + m.year + H, y0);
                add(kWordDay, 8 * W + m.year + m.month + H, y0);
                break;
            default: break;
        }
        X = width + m.sp;
    }
    if (week && oneLine()) {
        X += m_nWeekWidth + m.sp;
    }
    if (time) {
        const int32_t S = oneLine() ? X : 0;
        // Rows are one pixelSize apart: with date and week both shown and P = 16, the time row
        // starts 32 below the first.
        const int32_t y = oneLine() ? y0 : y0 + (date ? P : 0) + (week ? P : 0);
        const int32_t A = m_nAmPmWidth;
        int32_t T = 0;
        switch (c.timeFormat) {
            case 0: T = 6 * W + 2 * m.colon; break;
            case 1: T = 6 * W + m.hour + m.minute + m.second; break;
            case 2: T = 4 * W + m.colon + 1; break;
            case 3: T = 4 * W + m.hour + m.minute; break;
            // Both formats have the same parts and so the same width; only the side on which am/pm
            // stands differs.
            case 4: case 5: T = 4 * W + m.colon + m.sp + A; break;
            default: break;
        }
        const int32_t o = S + (oneLine() ? 0 : shift(T));
        switch (c.timeFormat) {
            case 0: add(":", 2 * W + o, y); add(":", 4 * W + m.colon + o, y); break;
            case 1:
                add(kWordHour, 2 * W + o, y);
                add(kWordMinute, 4 * W + m.hour + o, y);
                add(kWordSecond, 6 * W + m.hour + m.minute + o, y);
                break;
            case 2: add(":", 2 * W + 2 + o, y); break;
            case 3: add(kWordHour, 2 * W + o, y); add(kWordMinute, 4 * W + m.hour + o, y); break;
            case 4: add(" ", A + o, y); add(":", 2 * W + m.sp + A + o, y); break;
            case 5: add(":", 2 * W + o, y); add(" ", 4 * W + m.colon + o, y); break;
            default: break;
        }
        m_nTimeWidth = T;
    }
    // For a date 93 wide, a space of 5, a week of 30 and a time of 45, X reaches 98, then 133, and
    // the line is 178.
    m_nLineWidth = X + (oneLine() && time ? m_nTimeWidth : 0);
}

// Draws into the caller's buffer, which must hold w * h * 4 bytes. For a counter it also leaves
// the offsets at which the generation-6 record places the digits.
void TimeArea::DrawBackground(uint8_t* pixels, int w, int h,
                              const std::vector<std::string>& separators,
                              const std::vector<ClockPoint>& positions) {
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(s);
    cairo_paint(cr);  // the initial source: opaque black
    if (m_bCounter != 0) {
        // Without a title the offsets stay 0 and the digits start at the area's own origin.
        m_nCounterTextWidth = 0;
        m_nCounterTextY = 0;
        if (!m_counterText.empty()) {
            setCairoColor(cr, m_content.color);
            SetCairoFont(cr, m_content.bold != 0, m_content.italic != 0);
            cairo_set_font_size(cr, fontSize);
            std::string utf8 = m_counterText;
            GbkToUtf8(utf8);
            cairo_text_extents_t e{};
            cairo_text_extents(cr, utf8.c_str(), &e);
            // Drawn and measured relative to the area: the background is the area.
            const int32_t top = static_cast<int32_t>(-e.y_bearing);
            const int32_t height = m_height, width = m_width;
            double x = 0, y = 0;
            // Title and digits share the row, so the digits begin after the title's advance. For
            // height 32 and top 12, half is 10: baseline at 22, digits at y 10.
            if (oneLine()) {
                const int32_t half =
                    height - top > 0 ? static_cast<int32_t>((height - top) * 0.5) : 0;
                y = top + half;
                m_nCounterTextWidth = static_cast<int32_t>(e.x_advance + 2);
                m_nCounterTextY = half;
            } else {
                // Title above, digits below, with the spare height split into quarters. For height
                // 40 and top 10, f is 5: baseline at 15, digits at y 25. With no spare height f is
                // 0 and the digits start at top.
                const int32_t f =
                    height - 2 * top > 0 ? static_cast<int32_t>((height - 2 * top) * 0.25) : 0;
                y = top + f;
                if (align() == 1) x = static_cast<int32_t>((w - e.x_advance) * 0.5);
                else if (align() == 2) x = static_cast<int32_t>(width - e.x_advance);
                m_nCounterTextY = height - 2 * top > 0 ? static_cast<int32_t>(y) + 2 * f : top;
            }
            cairo_move_to(cr, x, y);
            cairo_show_text(cr, utf8.c_str());
        }
    } else if (m_bAnalog != 0) {
        DrawDial(cr, w, h);
    } else if (!separators.empty()) {
        setCairoColor(cr, m_content.color);
        SetCairoFont(cr, m_content.bold != 0, m_content.italic != 0);
        cairo_set_font_size(cr, fontSize);
        const ClockFontMetrics m = metrics(cr);
        const int32_t P = pixelSize();
        // Single-line positions were stored unaligned, so the whole line moves here; separate rows
        // already contain their shift.
        const int32_t L = oneLine() ? alignOffset(align(), m_drawWidth, m_nLineWidth) : 0;
        for (size_t i = 0; i < separators.size() && i < positions.size(); ++i) {
            const std::string& gbk = separators[i];
            std::string utf8 = gbk;
            GbkToUtf8(utf8);
            cairo_text_extents_t e{};
            cairo_text_extents(cr, utf8.c_str(), &e);
            // cairo places text by its baseline, so v is the distance from the row's top down to
            // it. For "-" that is the baseline of centred digits: P = 16 and digits 12 high give 2
            // + 12 = 14.
            double v = 0;
            if (gbk == "-") {
                v = (P - m.digits.height) / 2 + m.digits.height;
            } else if (gbk == "/") {
                v = -e.y_bearing;
            } else if (gbk.empty() || std::string(kWords).find(gbk) != std::string::npos) {
                v = m.digitsLevel() ? m.font.ascent : -e.y_bearing;
            } else if (gbk == ":") {
                v = (P - e.height) / 2 + e.height;
            }
            cairo_move_to(cr, positions[i].x + L, positions[i].y + v);
            cairo_show_text(cr, utf8.c_str());
        }
    }
    cairo_destroy(cr);
    // The surface only wraps the caller's pixels; the flush makes sure that pending drawing has
    // reached them before packPixels reads the buffer.
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
}

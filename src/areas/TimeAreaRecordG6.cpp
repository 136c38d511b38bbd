// The generation-6 clock record. Every glyph table a unit uses, and the
// background, go into the data file; the record points at them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "areas/AreaDrawing.h"
#include "areas/ClockTexts.h"
#include "areas/ClockTimeSource.h"
#include "areas/ClockWidths.h"
#include "areas/MonthNamesRu.h"
#include "areas/RecordWriter.h"
#include "areas/TimeArea_G6.h"
#include "text/ScreenSettings.h"

using namespace clocktext;

namespace {
// Includes the unit count byte, so the generation-6 lengths need no extra 1.
constexpr uint32_t kHeadBytes = 48;  // header, frame byte, block, u16 0, offset, length, count
constexpr uint32_t kBodyHead = 6;    // x, y, code, alignment of the counter or analog unit
const std::vector<uint8_t> kNoGlyphs;
}  // namespace

// Where this is false, unitsG6 lists no separators. Only the low byte of the controller type
// counts, so 0x66 and 0x0166 both match.
bool TimeArea_G6::separatorUnitsOn() const {
    const ScreenParams screen = currentScreenParams();
    return screen.colorMode == 4 && (screen.controllerType & 0xFF) == 0x66;
}

// Builds the list anew on each call, for the length methods as well as the writer. It depends on
// the current screen parameters, so those must stay the same between asking for the lengths and
// writing. Glyph pointers refer to this object's tables; counter and analog clocks get an empty
// list.
std::vector<ClockUnit> TimeArea_G6::unitsG6() const {
    std::vector<ClockUnit> units;
    const ClockContent& c = m_content;
    const bool date = c.dateShown != 0, week = c.weekShown != 0, time = c.timeShown != 0;
    if (m_bCounter != 0 || m_bAnalog != 0 || (!date && !week && !time)) {
        return units;
    }
    const bool seps = separatorUnitsOn();
    const ClockWidths m = ClockWidths::measure(*this);
    const int32_t W = m.W, d = m.d, P = pixelSize(), y0 = topY(), span = m_drawWidth;
    auto unit = [&](int32_t x, int32_t y, uint8_t code, const std::vector<uint8_t>* g,
                    uint8_t flag = 0) { units.push_back({x, y, code, flag, g, {}}); };
    auto sep = [&](const char* text, int32_t x, int32_t y) {
        // A separator carries its text and a null table; WriteAreaData looks the table up later.
        if (seps) units.push_back({x, y, kSeparator, 0, nullptr, text});
    };
    int32_t dw = 0;
    if (date) {
        const int f = c.dateFormat;
        int32_t n = 0;
        if (f == 8) {
            // Laid out with the name of the month of writing.
            const std::tm now = clockLocalNow();
            // The clamp keeps the index between 0 and 11. The name is converted because cairo
            // takes UTF-8.
            std::string name = g_monthNamesRu[static_cast<size_t>(std::clamp(now.tm_mon, 0, 11))];
            GbkToUtf8(name);
            cairo_t* cr = measuringContext(P);
            cairo_text_extents_t e{};
            cairo_text_extents(cr, name.c_str(), &e);
            cairo_destroy(cr);
            n = static_cast<int32_t>(e.x_advance);
        }
        int32_t year = 0, month = 0, day = 0;
        switch (f) {
            case 0: case 1: month = 4 * W + d; day = 6 * W + 2 * d; dw = 8 * W + 2 * d; break;
            case 2: case 3: year = 4 * W + 2 * d; month = 2 * W + d; dw = 8 * W + 2 * d; break;
            case 4: case 5: day = 2 * W + d; dw = 4 * W + d; break;
            case 6: day = 2 * W + m.month; dw = 4 * W + m.month + m.day; break;
            case 7:
                month = 4 * W + m.year;
                day = 6 * W + m.year + m.month;
                dw = 8 * W + m.year + m.month + m.day;
                break;
            // Day, month name, year: with W = 10, d = 6 and a name 50 wide, the month is at 26,
            // the year at 82 and dw is 122.
            case 8: year = 2 * W + 2 * d + n; month = 2 * W + d; dw = 6 * W + 2 * d + n; break;
            default: break;
        }
        // The member AlignOffset switches to m_nLineWidth by itself on one line, so dw matters
        // only when the date has its own row. Unknown formats are not shifted.
        const int32_t E = f >= 0 && f <= 8 ? AlignOffset(align(), span, dw) : 0;
        const char* ds = (f == 1 || f == 3 || f == 5) ? "/" : "-";
        switch (f) {
            // Separators fill the gaps between units exactly: with W = 10 and d = 6 they stand at
            // 40 and 66, and the month and day follow at 46 and 72.
            case 0: case 1: sep(ds, E + 4 * W, y0); sep(ds, E + 6 * W + d, y0); break;
            case 2: case 3: sep(ds, E + 2 * W, y0); sep(ds, E + 4 * W + d, y0); break;
            case 4: case 5: sep(ds, E + 2 * W, y0); break;
            case 6: sep(kWordMonth, E + 2 * W, y0); sep(kWordDay, E + 4 * W + m.month, y0); break;
            case 7:
                sep(kWordYear, E + 4 * W, y0);
                sep(kWordMonth, E + 6 * W + m.year, y0);
                sep(kWordDay, E + 8 * W + m.year + m.month, y0);
                break;
            default: break;
        }
        if (f != 4 && f != 5 && f != 6) unit(E + year, y0, kYear, &m_digitGlyphs);
        // The month name is the only date unit with flag 1, which later reaches GetUnitColor.
        if (f == 8) unit(E + month, y0, kMonth, &m_monthGlyphs, 1);
        else unit(E + month, y0, kMonth, &m_digitGlyphs);
        unit(E + day, y0, kDay, &m_digitGlyphs);
    }
    if (week) {
        if (oneLine()) {
            unit(alignOffset(align(), span, m_nLineWidth) + (date ? m.sp + dw : 0), y0, kWeek,
                 &m_weekGlyphs);
        } else {
            unit(alignOffset(align(), span, m_nWeekWidth), y0 + (date ? P : 0), kWeek,
                 &m_weekGlyphs);
        }
    }
    if (time) {
        int32_t S = 0, y = y0;
        if (oneLine()) {
            // Offset past date and week, each with its space, plus the shift of the full line; on
            // separate rows only the time's own width counts.
            S = (date ? m.sp + dw : 0) + (week ? m.sp + m_nWeekWidth : 0) +
                alignOffset(align(), span, m_nLineWidth);
        } else {
            S = alignOffset(align(), span, m_nTimeWidth);
            y = y0 + (date ? P : 0) + (week ? P : 0);
        }
        const int32_t A = m_nAmPmWidth, co = m.colon, sp = m.sp;
        const std::vector<uint8_t>* dg = &m_digitGlyphs;
        switch (c.timeFormat) {
            case 0:
                // With W = 10 and a colon of 4: hour 0, colon 20, minute 24, colon 44, second 48,
                // all from S.
                sep(":", S + 2 * W, y);
                sep(":", S + 4 * W + co, y);
                unit(S, y, kHour, dg);
                unit(S + 2 * W + co, y, kMinute, dg);
                unit(S + 4 * W + 2 * co, y, kSecond, dg);
                break;
            case 1:
                sep(kWordHour, S + 2 * W, y);
                sep(kWordMinute, S + 4 * W + m.hour, y);
                sep(kWordSecond, S + 6 * W + m.hour + m.minute, y);
                unit(S, y, kHour, dg);
                unit(S + 2 * W + m.hour, y, kMinute, dg);
                unit(S + 4 * W + m.hour + m.minute, y, kSecond, dg);
                break;
            case 2:
                sep(":", S + 2 * W, y);
                unit(S, y, kHour, dg);
                unit(S + 2 * W + co + 2, y, kMinute, dg);
                break;
            case 3:
                sep(kWordHour, S + 2 * W, y);
                sep(kWordMinute, S + 4 * W + m.hour, y);
                unit(S, y, kHour, dg);
                unit(S + 2 * W + m.hour, y, kMinute, dg);
                break;
            case 4:
                // Am/pm comes first: with A = 20, a space of 5, W = 10 and a colon of 4, the hour
                // is at 25, the colon at 45 and the minute at 50.
                sep(":", S + A + sp + 2 * W, y);
                unit(S, y, kAmPm, &m_ampmGlyphs);
                unit(S + A + sp, y, kHour, dg, 1);
                unit(S + A + sp + 2 * W + co + 1, y, kMinute, dg);
                break;
            case 5:
                sep(":", S + 2 * W, y);
                unit(S + 4 * W + co + 2 + sp, y, kAmPm, &m_ampmGlyphs);
                unit(S, y, kHour, dg, 1);
                unit(S + 2 * W + co + 2, y, kMinute, dg);
                break;
            default:
                unit(0, y, kHour, dg);
                unit(0, y, kMinute, dg);
                break;
        }
    }
    return units;
}

// Wraps one rendered separator as a table: a 4-byte length, the bytes 1 and 0, four zero bytes,
// then the same record twice.
std::vector<uint8_t> TimeArea_G6::BuildUnitGlyph(const std::string& gbk) const {
    int width = SeparatorWidth(gbk);
    // Text without a measurable width still gets a cell 8 wide; both sides are capped at
    // kMaxGlyphSide.
    width = width <= 0 ? 8 : std::min(width, kMaxGlyphSide);
    const int height = std::clamp(FontHeight(), 0, static_cast<int>(kMaxGlyphSide));
    const std::vector<uint8_t> rec = RenderUnitGlyphRecord(gbk, width, height, false);
    std::vector<uint8_t> table;
    // Counts what follows the length field but not the field itself: a record of 100 bytes gives
    // 206 in a table of 210, stored low byte first.
    const uint32_t field = static_cast<uint32_t>(2 + 4 + 2 * rec.size());
    for (int i = 0; i < 4; ++i) table.push_back(static_cast<uint8_t>(field >> (8 * i)));
    table.push_back(1);
    table.push_back(0);
    table.insert(table.end(), 4, 0);
    table.insert(table.end(), rec.begin(), rec.end());
    table.insert(table.end(), rec.begin(), rec.end());
    return table;
}

// Refills the separator cache. Each distinct text is rendered once, but bytes and count grow per
// unit, because the writer appends a table for each one. A date with two "-" and a table of 210
// bytes adds one entry, 420 bytes, and returns 2.
uint16_t TimeArea_G6::BuildUnitGlyphs() {
    m_unitGlyphs.clear();
    m_nUnitGlyphBytes = 0;
    uint16_t count = 0;
    for (const ClockUnit& u : unitsG6()) {
        if (u.code != kSeparator) continue;
        auto it = m_unitGlyphs.find(u.separator);
        if (it == m_unitGlyphs.end()) {
            it = m_unitGlyphs.emplace(u.separator, BuildUnitGlyph(u.separator)).first;
        }
        m_nUnitGlyphBytes += static_cast<uint32_t>(it->second.size());
        ++count;
    }
    return count;
}

void TimeArea_G6::requireHands() const {
    // The counter flag is tested first, as in the length methods and the writer, so a counter
    // needs no hands.
    if (m_bCounter == 0 && m_bAnalog != 0 && m_nAnalogUnitLen == 0) {
        std::printf("Error:analog clock %u has no hands for generation 6; "
                    "set them with zmDual_program_timeAreaAddAnalogClock_G6.\n",
                    static_cast<unsigned>(m_areaId));
        throw std::runtime_error("Error:analog clock without hands");
    }
}

// Length of the record alone; glyph bytes are counted by ResourceLengthG6. Not const, because a
// digital clock rebuilds its separator cache here.
uint32_t TimeArea_G6::RecordLengthG6() {
    requireHands();
    if (m_bCounter != 0) return kHeadBytes + kBodyHead + m_nCounterParamsLen;
    if (m_bAnalog != 0) return kHeadBytes + kBodyHead + m_nAnalogUnitLen;
    BuildUnitGlyphs();
    uint8_t colour[5];
    const uint32_t c = static_cast<uint32_t>(GetUnitColor(colour, 0));
    // The 14 bytes are x, y, code and alignment (6), then offset and length of the table (8). Five
    // units with a 2-byte colour make 48 + 5 * 16 = 128.
    return kHeadBytes + static_cast<uint32_t>(unitsG6().size()) * (14 + c);
}

// The number of bytes WriteAreaData appends to the data file: the background, then one table per
// unit even where units share it.
uint32_t TimeArea_G6::ResourceLengthG6() {
    requireHands();
    uint32_t len = m_nBackgroundLen;
    if (m_bCounter != 0) return len + static_cast<uint32_t>(m_oTimeCounter.size());
    if (m_bAnalog != 0) return len;
    BuildUnitGlyphs();
    for (const ClockUnit& u : unitsG6()) {
        len += static_cast<uint32_t>(u.code == kSeparator ? m_unitGlyphs[u.separator].size()
                                                         : u.glyphs->size());
    }
    return len;
}

// Fills two outputs together: the record goes to prog at *progPos, the bytes it points at go to
// data at *dataLen. *resOffset advances in step with *dataLen and is the value stored in the
// record, so the two may start from different numbers.
void TimeArea_G6::WriteAreaData(uint8_t* prog, size_t progCapacity, uint32_t* progPos,
                                std::vector<uint8_t>& data, uint32_t* dataLen,
                                uint32_t* resOffset) {
    requireHands();
    std::vector<ClockUnit> units = unitsG6();
    for (ClockUnit& u : units) {
        if (u.code != kSeparator) continue;
        // Tables missing from the cache are made here, so the writer does not rely on a length
        // method having run. The units borrow them, so m_unitGlyphs must not be cleared until the
        // units are written.
        auto it = m_unitGlyphs.find(u.separator);
        if (it == m_unitGlyphs.end()) {
            it = m_unitGlyphs.emplace(u.separator, BuildUnitGlyph(u.separator)).first;
        }
        u.glyphs = &it->second;
    }
    uint8_t colour[5];
    const uint32_t c = static_cast<uint32_t>(GetUnitColor(colour, 0));
    // Worked out from the list already taken above, so length, count byte and unit bodies describe
    // the same units.
    const uint32_t length = m_bCounter != 0  ? kHeadBytes + kBodyHead + m_nCounterParamsLen
                            : m_bAnalog != 0 ? kHeadBytes + kBodyHead + m_nAnalogUnitLen
                                             : kHeadBytes + static_cast<uint32_t>(units.size()) * (14 + c);
    if (prog == nullptr || *progPos > progCapacity || progCapacity - *progPos < length) {
        throw std::length_error("Error:no room for the clock record");
    }
    // The used length is kept apart from the vector's size: spare room past *dataLen is allowed,
    // and append overwrites it before growing.
    if (data.size() < *dataLen) {
        throw std::length_error("Error:data file shorter than its length");
    }
    auto append = [&](const uint8_t* p, size_t n) {
        // The offset is saved before it moves: from 1000, appending 210 bytes returns 1000 and
        // leaves 1210.
        const uint32_t at = *resOffset;
        if (data.size() < *dataLen + n) data.resize(*dataLen + n);
        std::copy(p, p + n, data.begin() + *dataLen);
        *dataLen += static_cast<uint32_t>(n);
        *resOffset += static_cast<uint32_t>(n);
        return at;
    };
    RecordWriter w(prog + *progPos, length);
    w.bytes(m_rawHeader, kRawHeaderSize);
    w.u8(0);
    w.bytes(m_block, kBlockSize);
    w.u16(0);
    w.u32(append(m_pBackground.data(), m_nBackgroundLen));
    w.u32(m_nBackgroundLen);
    if (m_bCounter != 0) {
        w.u8(1);
        // The offsets come from DrawBackground, so the background has to be drawn before the
        // record is written.
        w.u16(static_cast<uint16_t>(m_x + m_nCounterTextWidth));
        w.u16(static_cast<uint16_t>(m_y + m_nCounterTextY));
        w.u8(kCounter);
        w.u8(align());
        // These 14 bytes and the two u32 after them must add up to m_nCounterParamsLen, or the
        // final check throws.
        w.bytes(m_counterParams, 14);
        w.u32(append(m_oTimeCounter.data(), m_oTimeCounter.size()));
        w.u32(0);
    } else if (m_bAnalog != 0) {
        w.u8(1);
        w.u16(0);
        w.u16(0);
        w.u8(kAnalog);
        w.u8(1);
        w.bytes(m_analogUnit, m_nAnalogUnitLen);
    } else {
        w.u8(static_cast<uint8_t>(units.size()));
        for (const ClockUnit& u : units) {
            // A unit without a table is written with length 0 instead of following a null pointer.
            const std::vector<uint8_t>& g = u.glyphs != nullptr ? *u.glyphs : kNoGlyphs;
            w.u16(static_cast<uint16_t>(u.x));
            w.u16(static_cast<uint16_t>(u.y));
            w.u8(u.code);
            w.u8(align());
            const int n = GetUnitColor(colour, u.flag);
            w.bytes(colour, static_cast<size_t>(n));
            w.u32(append(g.data(), g.size()));
            w.u32(static_cast<uint32_t>(g.size()));
        }
    }
    // Thrown before *progPos moves, though append has by then advanced *dataLen and *resOffset.
    if (w.written() != length) {
        throw std::logic_error("Error:clock record length does not add up");
    }
    *progPos += length;
}

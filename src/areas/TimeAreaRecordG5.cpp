// The generation-5 clock record: header, background, then the analog
// parameters or one unit record per digital unit with its glyph table.
#include <stdexcept>

#include "areas/AreaDrawing.h"
#include "areas/ClockWidths.h"
#include "areas/RecordWriter.h"
#include "areas/TimeArea.h"

namespace {
// Both constants mirror the writes in WriteAreaData and must change with them. The unit count byte
// belongs to neither; RecordLengthG5 adds it as + 1.
constexpr uint32_t kHeadBytes = 9 + 1 + 2;  // area header, frame byte, u16 0
constexpr uint32_t kAnalogBody = 20;        // u16 0, u16 0, 8, 1, 14 parameter bytes
}  // namespace

// Lists the units in the order they are written. Each one borrows a pointer to a glyph table of
// this object, so the list must not outlive the area or a rebuild of its tables. Needs the widths
// that PrepareData leaves behind.
std::vector<ClockUnit> TimeArea::unitsG5() const {
    std::vector<ClockUnit> units;
    const ClockContent& c = m_content;
    const bool date = c.dateShown != 0, week = c.weekShown != 0, time = c.timeShown != 0;
    if (!date && !week && !time) {
        return units;
    }
    const ClockWidths m = ClockWidths::measure(*this);
    const int32_t W = m.W, P = pixelSize(), y0 = topY();
    auto shift = [&](int32_t x) { return alignOffset(align(), m_drawWidth, x); };
    auto unit = [&](int32_t x, int32_t y, uint8_t code, const std::vector<uint8_t>* g,
                    uint8_t flag = 0) { units.push_back({x, y, code, flag, g, {}}); };
    // Width of the date, kept outside the block because week and time start after it on one line.
    int32_t Dw = 0;
    if (date) {
        // The formats with "/" place their units with the room of "-".
        int32_t year = 0, month = 0, day = 0;
        switch (c.dateFormat) {
            // With W = 10 and d = 6 the year is at 0, the month at 46, the day at 72, and Dw is
            // 92.
            case 0: case 1: month = 4 * W + m.d; day = 6 * W + 2 * m.d; Dw = 8 * W + 2 * m.d; break;
            case 2: case 3: year = 4 * W + 2 * m.d; month = 2 * W + m.d; Dw = 8 * W + 2 * m.d; break;
            case 4: case 5: day = 2 * W + m.d; Dw = 4 * W + m.d; break;
            case 6: day = 2 * W + m.month; Dw = 4 * W + m.month + m.day; break;
            case 7:
                month = 4 * W + m.year;
                day = 6 * W + m.year + m.month;
                Dw = 8 * W + m.year + m.month + m.day;
                break;
            default: break;
        }
        // On one line all parts move by the same line offset; on its own row the date is aligned
        // by its own width.
        const int32_t start = shift(oneLine() ? m_nLineWidth : Dw);
        const int f = c.dateFormat;
        if (f != 4 && f != 5 && f != 6) unit(start + year, y0, kYear, &m_digitGlyphs);
        unit(start + month, y0, kMonth, f == 8 ? &m_monthGlyphs : &m_digitGlyphs);
        unit(start + day, y0, kDay, &m_digitGlyphs);
    }
    if (week) {
        if (oneLine()) {
            unit((date ? m.sp + Dw : 0) + shift(m_nLineWidth), y0, kWeek, &m_weekGlyphs);
        } else {
            unit(shift(m_nWeekWidth), y0 + (date ? P : 0), kWeek, &m_weekGlyphs);
        }
    }
    if (time) {
        int32_t F = 0, y = y0;
        if (oneLine()) {
            // Skips the parts before the time, each with one space, then applies the shift of the
            // whole line.
            F = (date ? m.sp + Dw : 0) + (week ? m.sp + m_nWeekWidth : 0) + shift(m_nLineWidth);
        } else {
            F = shift(m_nTimeWidth);
            y = y0 + (date ? P : 0) + (week ? P : 0);
        }
        const int32_t A = m_nAmPmWidth, co = m.colon;
        const std::vector<uint8_t>* dg = &m_digitGlyphs;
        switch (c.timeFormat) {
            case 0: case 2:
                unit(F, y, kHour, dg);
                // With W = 10 and a colon of 4 the minutes stand at 26 and the seconds at 52 from
                // F.
                unit(F + co + 2 * W + 2, y, kMinute, dg);
                if (c.timeFormat == 0) unit(F + 2 * co + 4 * W + 4, y, kSecond, dg);
                break;
            case 1: case 3:
                unit(F, y, kHour, dg);
                unit(F + 2 * W + m.hourWord, y, kMinute, dg);
                if (c.timeFormat == 1) unit(F + 4 * W + m.hourWord + m.minuteWord, y, kSecond, dg);
                break;
            case 4:
                unit(F, y, kAmPm, &m_ampmGlyphs);
                // Flag 1 goes to the hour of the two am/pm formats and is handed to GetUnitColor
                // when the unit is written.
                unit(F + A + m.sp, y, kHour, dg, 1);
                unit(F + A + m.sp + co + 2 * W + 1, y, kMinute, dg);
                break;
            case 5:
                unit(F + co + m.sp + 4 * W + 2, y, kAmPm, &m_ampmGlyphs);
                unit(F, y, kHour, dg, 1);
                unit(F + co + 2 * W + 2, y, kMinute, dg);
                break;
            default:
                unit(0, y, kHour, dg);
                unit(0, y, kMinute, dg);
                break;
        }
    }
    return units;
}

// Valid only after PrepareData, since it counts the packed background and the glyph tables.
uint32_t TimeArea::RecordLengthG5() const {
    uint32_t len = kHeadBytes + m_nBackgroundLen + 1;
    if (m_bAnalog != 0) {
        return len + kAnalogBody;
    }
    uint8_t colour[5];
    const uint32_t group = static_cast<uint32_t>(GetUnitColor(colour, 0));
    for (const ClockUnit& u : unitsG5()) {
        // The 6 bytes are x, y, code and alignment. The colour group is sized with flag 0, so it
        // must be as long for flag 1. A 2-byte group and a table of 1000 bytes make 1008.
        len += 6 + group + static_cast<uint32_t>(u.glyphs->size());
    }
    return len;
}

// Writes the record at *pos and moves *pos only once the whole record has been written.
void TimeArea::WriteAreaData(uint8_t* out, size_t capacity, uint32_t* pos) const {
    if (m_bCounter != 0) {
        throw std::logic_error("Error:a counter clock has no generation-5 record");
    }
    const std::vector<ClockUnit> units = m_bAnalog != 0 ? std::vector<ClockUnit>() : unitsG5();
    const uint32_t length = RecordLengthG5();
    // The order matters: *pos is compared with capacity first, so the unsigned subtraction cannot
    // wrap.
    if (out == nullptr || *pos > capacity || capacity - *pos < length) {
        throw std::length_error("Error:no room for the clock record");
    }
    RecordWriter w(out + *pos, length);
    w.bytes(m_rawHeader, kRawHeaderSize);
    w.u8(0);
    w.u16(0);
    w.bytes(m_pBackground.data(), m_nBackgroundLen);
    if (m_bAnalog != 0) {
        w.u8(static_cast<uint8_t>(m_nUnitCount));
        w.u16(0);
        w.u16(0);
        w.u8(kAnalog);
        w.u8(1);
        w.bytes(m_analogParams, kAnalogParamsSize);
    } else {
        w.u8(static_cast<uint8_t>(units.size()));
        for (const ClockUnit& u : units) {
            w.u16(static_cast<uint16_t>(u.x));
            w.u16(static_cast<uint16_t>(u.y));
            w.u8(u.code);
            w.u8(align());
            uint8_t colour[5];
            const int n = GetUnitColor(colour, u.flag);
            w.bytes(colour, static_cast<size_t>(n));
            w.bytes(u.glyphs->data(), u.glyphs->size());
        }
    }
    // Catches any write that RecordLengthG5 does not count, or the reverse, before the caller's
    // position moves.
    if (w.written() != length) {
        throw std::logic_error("Error:clock record length does not add up");
    }
    *pos += length;
}

/*
 * Decodes clock and sensor records that carry their background and glyph tables inline, and holds
 * the order and glyph-count rules for their units. Each decoder fills an AreaView, walking the
 * record with a position that moves past one variable-length part to find the next. Problems are
 * added to an error list under the caller's label; decoding goes on after those that leave the
 * later positions known and stops at the others.
 */
#include "cardsim/ClockSensorRecords.h"

namespace cardsim {

namespace {
// The kind byte and four 16-bit fields, x, y, width and height: 1 + 4 * 2 = 9.
constexpr size_t kHeader = 9;
constexpr size_t kAnalogUnitG5 = 14;

// Rank of a unit code in the record order; -1 for a code a clock does not carry.
int rankOf(uint8_t code) {
    // As codes this reads year, month, day, weekday, AM/PM, hour, minute, second. The rank is the
    // place in the list, so the weekday (7) has rank 3 and the hour (3) rank 5.
    static const uint8_t kOrder[] = {0, 1, 2, 7, 6, 3, 4, 5};
    for (int i = 0; i < 8; ++i) {
        if (kOrder[i] == code) return i;
    }
    return -1;
}
}  // namespace

// `why` is written only when the result is false, and must then point to a string.
bool clockUnitOrderOk(const std::vector<ClockUnitView>& units, std::string* why) {
    int last = -1;
    std::vector<uint8_t> codes;
    for (const ClockUnitView& u : units) {
        if (u.code == 12) continue;  // separators stand before their part
        const int r = rankOf(u.code);
        if (r < 0) {
            *why = "unit code " + std::to_string(u.code) + " in a digital clock";
            return false;
        }
        // Equality counts as out of order, which also refuses a repeated unit. Codes 3, 4, 7 have
        // ranks 5, 6, 3 and fail at the third.
        if (r <= last) {
            *why = "unit code " + std::to_string(u.code) + " out of order";
            return false;
        }
        last = r;
        codes.push_back(u.code);
    }
    auto has = [&](uint8_t c) {
        for (uint8_t x : codes) {
            if (x == c) return true;
        }
        return false;
    };
    // A date has month and day (and maybe the year); a time has hour and minute.
    if ((has(0) || has(1) || has(2)) && !(has(1) && has(2))) {
        *why = "a date without both month and day";
        return false;
    }
    if ((has(3) || has(4) || has(5) || has(6)) && !(has(3) && has(4))) {
        *why = "a time without both hour and minute";
        return false;
    }
    if (has(6) && has(5)) {
        *why = "AM/PM and seconds together";
        return false;
    }
    // A list with no units, or with a weekday alone, passes.
    return true;
}

// Gives the number of glyphs a unit's table must have; 0 means no rule, and the decoders then skip
// the check. For a month the actual count picks the rule: 12 is accepted as names, while 11 is
// measured against 10 and reported.
size_t clockGlyphCount(uint8_t code, size_t tableCount) {
    switch (code) {
        case 0: case 2: case 3: case 4: case 5: return 10;
        case 1: return tableCount == 12 ? 12 : 10;  // month names or digits
        case 6: return 2;
        case 7: return 7;
        case 12: return 1;
        default: return 0;
    }
}

void decodeClockRecordG5(const Bytes& r, const ScreenFormat& f, AreaView& a, std::vector<std::string>& errors,
                         const std::string& label) {
    // Returns nothing, so `return error(...)` reports and leaves the decoder in one step.
    auto error = [&](const std::string& e) { errors.push_back(label + ": " + e); };
    a.record = r;
    a.kind = r[0];
    a.x = get16(r, 1);
    a.y = get16(r, 3);
    a.width = get16(r, 5);
    a.height = get16(r, 7);
    a.decoded = true;
    a.xOffset = a.x;
    a.drawWidth = a.width;
    a.drawHeight = a.height;
    ClockView c;
    // Four bytes must follow the header even with an empty background: the frame byte, two zero
    // bytes and the unit count. Leaving here or at the next checks keeps the header fields but
    // sets no clock.
    if (r.size() < kHeader + 4) return error(std::to_string(r.size()) + " bytes, too short for a clock record");
    if (r[kHeader] != 0) return error("frame byte " + std::to_string(r[kHeader]) + ", a clock has none");
    if (get16(r, kHeader + 1) != 0) return error("bytes 10-11 are not 0");
    size_t pos = kHeader + 3;
    const uint64_t B = packedSize(f, a.x, a.width, a.height);
    // The extra 1 is the unit count behind the background. The test must come before the copy
    // below, which trusts B.
    if (B + 1 > r.size() - pos) {
        return error("the background of " + std::to_string(a.width) + " x " + std::to_string(a.height) + " at x " +
                     std::to_string(a.x) + " packs to " + std::to_string(B) + " bytes, more than the record holds");
    }
    c.background.assign(r.begin() + static_cast<long>(pos), r.begin() + static_cast<long>(pos + B));
    if (B > 0) {
        // When unpacking fails the raw bytes remain without a picture.
        if (auto u = unpackPixels(f, a.x, a.width, a.height, c.background)) c.backgroundImage = std::move(u->image);
    }
    pos += B;
    const size_t count = r[pos++];
    // An analog clock is recognised by code 8 in its first unit. The unit has a six-byte head: x,
    // y, code and one more byte.
    if (r.size() - pos >= 6 && r[pos + 4] == 8) {
        if (count != 1) error("analog clock with unit count " + std::to_string(count));
        if (r.size() - pos != 6 + kAnalogUnitG5) {
            error("analog unit of " + std::to_string(r.size() - pos - 6) + " bytes, not 14");
        } else if (get32(r, pos) != 0 || r[pos + 5] != 1) {
            error("analog unit head is " + hex(Bytes(r.begin() + static_cast<long>(pos), r.begin() + static_cast<long>(pos + 6))) +
                  ", not 00 00 00 00 08 01");
        }
        // Kept even after an error above, so the view still shows what the record held.
        c.analogUnit.assign(r.begin() + static_cast<long>(pos + 6), r.end());
        a.clock = std::move(c);
        return;
    }
    const size_t cl = unitColourLength(f);
    for (size_t i = 0; i < count; ++i) {
        const std::string unit = label + " unit " + std::to_string(i);
        // Covers the fixed part of a unit, its head and colour group, before either is read. The
        // units decoded so far are kept.
        if (r.size() - pos < 6 + cl) {
            a.clock = std::move(c);
            return error("unit " + std::to_string(i) + " of " + std::to_string(count) + " runs past the record end");
        }
        ClockUnitView u;
        u.x = get16(r, pos);
        u.y = get16(r, pos + 2);
        u.code = r[pos + 4];
        u.align = r[pos + 5];
        u.colour.assign(r.begin() + static_cast<long>(pos + 6), r.begin() + static_cast<long>(pos + 6 + cl));
        pos += 6 + cl;
        u.table = readGlyphTable(r.data(), pos, r.size(), errors, unit);
        // The table's length is what leads to the next unit, so without a table the rest of the
        // record cannot be located.
        if (!u.table) {
            a.clock = std::move(c);
            return;
        }
        const size_t want = clockGlyphCount(u.code, u.table->glyphs.size());
        if (want != 0 && u.table->glyphs.size() != want) {
            error("unit " + std::to_string(i) + " (code " + std::to_string(u.code) + ") has " +
                  std::to_string(u.table->glyphs.size()) + " glyphs, not " + std::to_string(want));
        }
        pos += u.table->length;
        c.units.push_back(std::move(u));
    }
    // The units must use up the record exactly.
    if (pos != r.size()) error(std::to_string(r.size() - pos) + " bytes after the last unit");
    std::string why;
    // Runs on the complete list, since the date and time rules need all units; a failure is
    // reported and the clock is still stored.
    if (!clockUnitOrderOk(c.units, &why)) error(why);
    a.clock = std::move(c);
}

bool sensorGlyphCountOk(uint8_t type, uint8_t selector, uint8_t titleFlag, size_t count, std::string* why) {
    // The number of glyphs the type's table has before any title is added. With 14 texts and title
    // flag 1, a type other than 5 must have 15 glyphs.
    const size_t base = sensorGlyphTexts(type, selector).size();
    bool ok;
    if (type == 5) {
        // Eight names, the title or " ", "NOD"; a flag of 1 without a title leaves one out.
        ok = count == base + 2 || (titleFlag == 1 && count == base + 1);
    } else {
        ok = count == base + (titleFlag == 1 ? 1 : 0);
    }
    if (!ok) {
        *why = "sensor type " + std::to_string(type) + " with title flag " + std::to_string(titleFlag) + " has " +
               std::to_string(count) + " glyphs, not " + std::to_string(base + (type == 5 ? 2 : titleFlag == 1));
    }
    return ok;
}

void decodeSensorRecordG5(const Bytes& r, AreaView& a, std::vector<std::string>& errors, const std::string& label) {
    auto error = [&](const std::string& e) { errors.push_back(label + ": " + e); };
    a.record = r;
    a.kind = r[0];
    a.x = get16(r, 1);
    a.y = get16(r, 3);
    a.width = get16(r, 5);
    a.height = get16(r, 7);
    a.decoded = true;
    a.drawWidth = a.width;
    a.drawHeight = a.height;
    SensorView s;
    // The display block is two bytes longer for kind 3, which moves everything behind it.
    const size_t n = a.kind == 3 ? 9 : 7;
    // Frame byte, display block and title flag must be present: 9 + 1 + 9 + 1 = 20 bytes for kind
    // 3, 18 for the other.
    if (r.size() < kHeader + 1 + n + 1) return error(std::to_string(r.size()) + " bytes, too short for a sensor record");
    if (r[kHeader] != 0) return error("frame byte " + std::to_string(r[kHeader]) + ", not 0");
    s.display.assign(r.begin() + kHeader + 1, r.begin() + static_cast<long>(kHeader + 1 + n));
    s.sensorType = a.kind == 3 ? 0 : 1;
    // Only kind 3 carries a selector, in the second byte of its display block.
    s.unitSelector = a.kind == 3 ? s.display[1] : 0;
    s.titleFlag = r[kHeader + 1 + n];
    if (s.titleFlag > 1) error("title flag " + std::to_string(s.titleFlag));
    const size_t pos = kHeader + 2 + n;
    // A record that ends at the title flag has no glyph table and is accepted without an error.
    if (pos < r.size()) {
        s.table = readGlyphTable(r.data(), pos, r.size(), errors, label);
        if (s.table) {
            std::string why;
            if (!sensorGlyphCountOk(s.sensorType, s.unitSelector, s.titleFlag, s.table->glyphs.size(), &why)) {
                error(why);
            }
            if (pos + s.table->length != r.size()) {
                error(std::to_string(r.size() - pos - s.table->length) + " bytes after the glyph table");
            }
        }
    }
    a.sensor = std::move(s);
}

}  // namespace cardsim

/*
 * Decodes clock and sensor records that name their backgrounds and glyph tables by offset and
 * length in a separate data file. resource() turns such a pair into bytes and moves a DataCursor
 * that remembers where the last resource ended. The decoders pass the same cursor along, so
 * records and the units in them must be decoded in the order their resources lie in the file.
 * Errors go to a list and decoding continues where the positions are still known;
 * checkSeparatorUnits() works on the program view once its areas are decoded.
 */
#include <algorithm>

#include "cardsim/AreaRecordG6.h"
#include "cardsim/ClockSensorRecords.h"

namespace cardsim {

namespace {

// In bytes: 9 + 1 + 27 + 2 + 4 + 4 + 1 = 48, so the count is byte 47 and the first unit starts at
// 48.
constexpr size_t kHead = 48;  // header, frame byte, block, u16, background offset and length, count

std::string num(uint64_t v) { return std::to_string(v); }

// The resource of `length` bytes at `offset`: it must start where the one
// before it ended and end before the data file's CRC. nullptr when it does not.
const uint8_t* resource(DataCursor& c, uint32_t offset, uint32_t length, const std::string& what,
                        std::vector<std::string>& errors, const std::string& label) {
    auto error = [&](const std::string& e) { errors.push_back(label + ": " + what + ": " + e); };
    // With no data file there is no error either, so a record can be decoded on its own, without
    // its pictures and glyphs.
    if (c.data == nullptr) return nullptr;
    if (offset == 0) {
        error("offset 0 points before the data file");
        return nullptr;
    }
    // Offsets count from 1: offset 1 is the data file's first byte.
    const size_t pos = offset - 1;
    // Until a resource has been accepted there is no end to compare with, so the first may start
    // anywhere. A gap or overlap is reported, yet the bytes are still read.
    if (c.tiling && pos != c.next) {
        error("offset " + num(offset) + " puts its bytes at data file byte " + num(pos) +
              ", but the resources before it end at byte " + num(c.next));
    }
    // Written as a subtraction so a huge length cannot wrap round; the first half keeps end - pos
    // from going below zero.
    if (pos > c.end || length > c.end - pos) {
        error(num(length) + " bytes at data file byte " + num(pos) + " run past the data file's CRC");
        // The cursor moves up to the bad start but not back.
        c.next = std::max(c.next, pos);
        return nullptr;
    }
    c.next = pos + length;
    c.tiling = true;
    // Points into the data file's own buffer, so it holds while that buffer is unchanged; callers
    // copy what they keep.
    return c.data->data() + pos;
}

// A separator's table: count 1, its one record stored twice, the length field
// covering both.
std::optional<GlyphTableView> separatorTable(const uint8_t* p, size_t length, std::vector<std::string>& errors,
                                             const std::string& label) {
    auto error = [&](const std::string& e) {
        errors.push_back(label + ": separator table: " + e);
        return std::nullopt;
    };
    // The least that can be read: 4 bytes of length, 2 of count, 4 of offset and the 3-byte glyph
    // head.
    if (length < 13) return error(num(length) + " bytes");
    const uint32_t field = get32(Bytes(p, p + 4), 0);
    // The length field does not count its own four bytes.
    if (field + 4 != length) return error("length field " + num(field) + " for " + num(length) + " bytes");
    if ((p[4] | p[5] << 8) != 1 || get32(Bytes(p + 6, p + 10), 0) != 0) return error("not count 1 at offset 0");
    // An 8 x 16 glyph has a record of 3 + 1 * 16 = 19 bytes, so the table has 10 + 2 * 19 = 48 and
    // its length field says 44. The test below also catches an odd remainder, which the division
    // drops.
    const size_t rec = (length - 10) / 2;
    if (rec * 2 + 10 != length || !std::equal(p + 10, p + 10 + rec, p + 10 + rec)) {
        return error("the record is not stored twice");
    }
    GlyphTableView t;
    t.length = length;
    t.offsets = {0};
    GlyphView g;
    g.bytesPerRow = p[10];
    g.width = p[11];
    g.height = p[12];
    if (g.bytesPerRow != (g.width + 7) / 8 || 3 + static_cast<size_t>(g.bytesPerRow) * g.height != rec) {
        return error("record of " + num(rec) + " bytes for " + num(g.width) + " x " + num(g.height));
    }
    // Takes the rows of the first copy, past the ten table bytes and the three of the glyph head.
    g.rows.assign(p + 13, p + 10 + rec);
    t.glyphs.push_back(std::move(g));
    return t;
}

std::optional<GlyphTableView> tableAt(DataCursor& c, uint32_t offset, uint32_t length, bool separator,
                                      std::vector<std::string>& errors, const std::string& label) {
    const uint8_t* p = resource(c, offset, length, "glyph table", errors, label);
    if (p == nullptr) return std::nullopt;
    if (separator) return separatorTable(p, length, errors, label);
    std::optional<GlyphTableView> t = readGlyphTable(p, 0, length, errors, label);
    // The table is returned in spite of this mismatch; the cursor has already moved by the unit's
    // length, not the table's.
    if (t && t->length != length) {
        errors.push_back(label + ": glyph table of " + num(t->length) + " bytes, but the unit says " + num(length));
    }
    return t;
}

void header(const Bytes& r, AreaView& a) {
    a.record = r;
    a.kind = r[0];
    a.x = get16(r, 1);
    a.y = get16(r, 3);
    a.width = get16(r, 5);
    a.height = get16(r, 7);
    a.decoded = true;
    a.drawWidth = a.width;
    a.drawHeight = a.height;
}

// The length varies with the colour size of the three hands: one byte each gives 14, two give 14 +
// 3 = 17, four give 14 + 9 = 23.
size_t analogUnitLength(const ScreenFormat& f) {
    if (f.colourMode != 4) return 14;
    return f.pixelMode == 5 ? 23 : 17;
}

}  // namespace

void decodeClockRecordG6(const Bytes& r, const ScreenFormat& f, DataCursor& c, AreaView& a,
                         std::vector<std::string>& errors, const std::string& label) {
    auto error = [&](const std::string& e) { errors.push_back(label + ": " + e); };
    header(r, a);
    a.xOffset = a.x;
    ClockView v;
    if (r.size() < kHead) return error(num(r.size()) + " bytes, too short for a clock record");
    // Reported without leaving, because the fields behind it have fixed positions.
    if (r[9] != 0) error("frame byte " + num(r[9]) + ", a clock has none");
    v.block.assign(r.begin() + 10, r.begin() + 37);
    if (get16(r, 37) != 0) error("bytes 37-38 are not 0");
    const uint32_t bgOffset = get32(r, 39), B = get32(r, 43);
    const uint64_t want = packedSize(f, a.x, a.width, a.height);
    // A wrong length does not stop the resource from being fetched, which keeps the cursor in step
    // for the tables that follow. The picture is unpacked only when the length is right.
    if (B != want) {
        error("background of " + num(B) + " bytes, but " + num(a.width) + " x " + num(a.height) + " at x " + num(a.x) +
              " packs to " + num(want));
    }
    if (B > 0) {
        if (const uint8_t* p = resource(c, bgOffset, B, "background", errors, label)) {
            v.background.assign(p, p + B);
            if (B == want) {
                if (auto u = unpackPixels(f, a.x, a.width, a.height, v.background)) v.backgroundImage = std::move(u->image);
            }
        }
    }
    const size_t count = r[47];
    // The size is tested first so that the code byte exists. Code 9 marks a counter, code 8 an
    // analog clock, and anything else is read as a list of digital units.
    if (r.size() >= kHead + 6 && r[kHead + 4] == 9) {
        if (count != 1) error("counter with unit count " + num(count));
        // 48 + 6 + 22 = 76. Leaving here protects the fixed reads from counterParams below.
        if (r.size() != kHead + 6 + 22) {
            a.clock = std::move(v);
            return error("counter record of " + num(r.size()) + " bytes, not 76");
        }
        ClockUnitView u;
        u.x = get16(r, kHead);
        u.y = get16(r, kHead + 2);
        u.code = 9;
        u.align = r[kHead + 5];
        v.counterParams.assign(r.begin() + kHead + 6, r.end());
        u.colour = {v.counterParams[0], v.counterParams[1]};
        if (get32(v.counterParams, 18) != 0) error("counter bytes 18-21 are not 0");
        const uint32_t at = get32(v.counterParams, 14);
        // The counter table's length is its own length field.
        if (at > 0 && c.data != nullptr && c.end <= c.data->size() && static_cast<size_t>(at) - 1 + 4 <= c.end) {
            // The four bytes at this place were checked above to lie inside the file. Adding 4
            // includes the length field itself, as tableAt() expects.
            const uint32_t len = get32(*c.data, at - 1) + 4;
            u.table = tableAt(c, at, len, false, errors, label + " counter");
            // Ten digits and four words, one for each of days, hours, minutes and seconds.
            if (u.table && u.table->glyphs.size() != 14) {
                error("counter table of " + num(u.table->glyphs.size()) + " glyphs, not 14");
            }
        } else {
            error("counter table offset " + num(at) + " outside the data file");
        }
        v.units.push_back(std::move(u));
        a.clock = std::move(v);
        return;
    }
    if (r.size() >= kHead + 6 && r[kHead + 4] == 8) {
        const size_t A = analogUnitLength(f);
        if (count != 1) error("analog clock with unit count " + num(count));
        if (get32(r, kHead) != 0 || r[kHead + 5] != 1) error("analog unit head is not 00 00 00 00 08 01");
        if (r.size() != kHead + 6 + A) {
            error("analog unit of " + num(r.size() - kHead - 6) + " bytes, but this screen takes " + num(A));
        }
        v.analogUnit.assign(r.begin() + kHead + 6, r.end());
        a.clock = std::move(v);
        return;
    }
    const size_t cl = unitColourLength(f);
    // Six bytes of head, the colour group, then a four-byte offset and a four-byte length. With a
    // one-byte colour a unit takes 15, and two units make a record of 48 + 30 = 78.
    const size_t each = 14 + cl;
    if (r.size() != kHead + count * each) {
        error(num(count) + " units of " + num(each) + " bytes make " + num(kHead + count * each) + ", not " +
              num(r.size()));
    }
    // The second condition limits the loop to units that lie wholly in the record, since a wrong
    // size was only reported.
    for (size_t i = 0; i < count && kHead + (i + 1) * each <= r.size(); ++i) {
        const size_t p = kHead + i * each;
        ClockUnitView u;
        u.x = get16(r, p);
        u.y = get16(r, p + 2);
        u.code = r[p + 4];
        u.align = r[p + 5];
        u.colour.assign(r.begin() + static_cast<long>(p + 6), r.begin() + static_cast<long>(p + 6 + cl));
        const std::string unit = label + " unit " + num(i);
        // Code 12 selects the separator's own table layout. A missing table does not end the loop,
        // because units have a fixed size here.
        u.table = tableAt(c, get32(r, p + 6 + cl), get32(r, p + 10 + cl), u.code == 12, errors, unit);
        if (u.table) {
            const size_t n = clockGlyphCount(u.code, u.table->glyphs.size());
            if (n != 0 && u.table->glyphs.size() != n) {
                error("unit " + num(i) + " (code " + num(u.code) + ") has " + num(u.table->glyphs.size()) +
                      " glyphs, not " + num(n));
            }
        }
        v.units.push_back(std::move(u));
    }
    std::string why;
    if (!clockUnitOrderOk(v.units, &why)) error(why);
    a.clock = std::move(v);
}

void decodeSensorRecordG6(const Bytes& r, DataCursor& c, AreaView& a, std::vector<std::string>& errors,
                          const std::string& label) {
    auto error = [&](const std::string& e) { errors.push_back(label + ": " + e); };
    header(r, a);
    SensorView s;
    s.generation = 6;
    // The size with no entries; it also makes the entry count at byte 39 readable.
    if (r.size() < 49) return error(num(r.size()) + " bytes, too short for a sensor record");
    const size_t n = r[39];
    // Everything behind the seven-byte entries is found from n, so a wrong size ends decoding.
    // With n = 2 the record has 63 bytes, with the title flag at 54, the offset at 55 and the
    // length at 59.
    if (r.size() != 49 + 7 * n) return error(num(r.size()) + " bytes, but " + num(n) + " entries make " + num(49 + 7 * n));
    if (r[9] != 0) error("frame byte " + num(r[9]) + ", not 0");
    s.sensorType = r[11];
    s.params.assign(r.begin() + 27, r.begin() + 35);
    s.unitSelector = s.params[2];
    s.titleFlag = r[40 + 7 * n];
    if (s.titleFlag > 1) error("title flag " + num(s.titleFlag));
    const uint32_t at = get32(r, 41 + 7 * n), G = get32(r, 45 + 7 * n);
    if (G > 0) {
        s.table = tableAt(c, at, G, false, errors, label);
        std::string why;
        if (s.table && !sensorGlyphCountOk(s.sensorType, s.unitSelector, s.titleFlag, s.table->glyphs.size(), &why)) {
            error(why);
        }
    } else if (!sensorGlyphTexts(s.sensorType, s.unitSelector).empty() && at != 0 && c.data != nullptr &&
               c.tiling && at - 1 != c.next) {
        // No table is read at length 0, but for a type that has glyph texts a nonzero offset must
        // still point to where the last resource ended.
        error("glyph offset " + num(at) + " is not where the resources end");
    }
    a.sensor = std::move(s);
}

void checkSeparatorUnits(ProgramView& v, uint16_t controllerType) {
    // Needs both colour mode 4 and a controller type whose low byte is 0x66; 0x0166 would pass,
    // 0x6601 would not.
    const bool allowed = v.screen.colourMode == 4 && (controllerType & 0xFF) == 0x66;
    for (size_t i = 0; i < v.areas.size(); ++i) {
        const AreaView& a = v.areas[i];
        if (!a.clock || allowed) continue;
        for (const ClockUnitView& u : a.clock->units) {
            if (u.code == 12) {
                v.errors.push_back("area " + num(i) + ": separator units on a card that does not take them");
                // One error per area is enough, however many separators it has.
                break;
            }
        }
    }
}

}  // namespace cardsim

/*
 * Decodes area records whose page pixels lie in a separate data file, each page head giving an
 * offset and a length. decodeAreaRecordG6 reads the common header and picks a decoder by kind.
 * Text, picture and background records end in readPages, which claims each page's bytes through
 * takeResource. The DataCursor is shared between calls and remembers where the last resource
 * ended, so records must be decoded in the order their resources lie in the data file. Structural
 * faults end a record early, while wrong values are reported and reading goes on.
 */
#include "cardsim/AreaRecordG6.h"
#include "cardsim/ClockSensorRecords.h"

#include <algorithm>
#include <functional>

#include "cardsim/AreaRecordG5.h"

namespace cardsim {

namespace {

constexpr size_t kHeader = 9;        // kind, x, y, width, height
constexpr size_t kFrameBlock = 14;   // {1, 6 bytes, 7 x 0}
constexpr size_t kSoundBlock = 17;   // {1, 16 settings}
constexpr size_t kZeros = 5;
constexpr size_t kPageHead = 30;     // u32 head, 18 parameters, u32 offset, u32 L
// The page head without its own length field: 18 parameters, 4 offset bytes and 4 length bytes.
constexpr uint32_t kPageHeadLength = 26;
constexpr size_t kParams = 18;
constexpr size_t kBackgroundFixed = 21;  // header, frame byte, attribute and 8 bytes, u16 count

// Sizes are signed: an area 10 high with t 6 gets height -2, which hasRoom turns down.
struct Geometry {
    int xOffset, width, height;
    bool hasRoom() const { return width > 0 && height > 0; }
};

Geometry geometry(uint16_t x, uint16_t width, uint16_t height, int t) {
    return {x + t, width - 2 * t, height - 2 * t};
}

// An area without room packs to 0 bytes, so packedSize isn't asked about sizes of zero or less.
uint64_t pageSize(const ScreenFormat& f, const Geometry& g) {
    return g.hasRoom() ? packedSize(f, g.xOffset, g.width, g.height) : 0;
}

std::string geometryText(const Geometry& g) {
    return std::to_string(g.width) + " x " + std::to_string(g.height) + " at x " + std::to_string(g.xOffset);
}

std::string num(uint64_t v) { return std::to_string(v); }

// What follows the frame in a kind-0/11 record, when it fills the record.
struct Tail {
    // Three bytes between the frame and the sound flag, kept as they are.
    size_t extraPos = 0;
    bool sound = false;
    size_t soundPos = 0;  // the 16 settings
    uint32_t soundLength = 0;
    // Where the five zero bytes start. Their values aren't tested while reading the tail, so a
    // nonzero one doesn't rule out a frame size; decodeTextPicture reports it later.
    size_t zerosPos = 0;
    size_t pagesPos = 0;  // the first page head
    size_t pageCount = 0;
    std::string error;    // why it does not fill the record
    bool ok() const { return error.empty(); }
};

// pos <= r.size().
Tail readTail(const Bytes& r, size_t pos) {
    // Walks from the end of the frame to the end of the record. The positions in the result are
    // meant to be used only when ok() holds. Since pos never passes the record's end, the size
    // differences below can't wrap.
    Tail t;
    auto fail = [&](const std::string& e) {
        t.error = e;
        return t;
    };
    if (r.size() - pos < 4) return fail("record ends before its area bytes and sound flag");
    t.extraPos = pos;
    pos += 3;
    const uint8_t flag = r[pos];
    if (flag > 1) return fail("sound flag " + num(flag) + ", not 0 or 1");
    if (flag == 1) {
        // Needs 21 bytes from the flag on: the flag, 16 settings and the u32 text length.
        if (r.size() - pos < kSoundBlock + 4) return fail("record ends inside the sound block");
        t.sound = true;
        t.soundPos = pos + 1;
        t.soundLength = get32(r, pos + kSoundBlock);
        pos += kSoundBlock + 4;
        if (t.soundLength > r.size() - pos)
            return fail("sound text of " + num(t.soundLength) + " bytes runs past the record end");
        pos += t.soundLength;
    } else {
        pos += 1;
    }
    if (r.size() - pos < kZeros + 2) return fail("record ends before its page count");
    t.zerosPos = pos;
    pos += kZeros;
    t.pageCount = get16(r, pos);
    pos += 2;
    t.pagesPos = pos;
    const uint64_t want = static_cast<uint64_t>(kPageHead) * t.pageCount;
    // Page heads have a fixed size, so 3 pages need exactly 90 bytes here. This exact fit is what
    // rejects wrong frame sizes in frameReadings.
    if (r.size() - pos != want) {
        return fail(num(t.pageCount) + " pages take " + num(want) + " bytes of page heads, but " +
                    num(r.size() - pos) + " bytes follow the page count");
    }
    return t;
}

// Compares the last field of each page head, which comes after 4 length bytes, 18 parameters and 4
// offset bytes. The tail must be ok, and with no pages the answer is true.
bool pageLengthsAre(const Bytes& r, const Tail& tail, uint64_t L) {
    for (size_t k = 0; k < tail.pageCount; ++k) {
        if (get32(r, tail.pagesPos + kPageHead * k + 26) != L) return false;
    }
    return true;
}

// The defaults, thickness 0 and no frame bytes, describe a record without a frame.
struct Reading {
    int thickness = 0;
    size_t frameBytes = 0;
    Tail tail;
};

// Every (t, F) of a framed record whose tail fills the record and whose
// pages have the length the drawing rectangle inside t packs to. *filled
// tells whether any frame size filled the record at all.
std::vector<Reading> frameReadings(const Bytes& r, const ScreenFormat& f, bool* filled) {
    std::vector<Reading> out;
    *filled = false;
    if (r.size() < kHeader + kFrameBlock) return out;
    const uint16_t x = get16(r, 1), width = get16(r, 5), height = get16(r, 7);
    const size_t room = r.size() - kHeader - kFrameBlock;
    // Without packing the step is 0 and the loop over F would never end, so this case returns
    // early with t 1 standing for all.
    if (!f.packs()) {
        // Nothing packs: no frame bytes, empty pages; t cannot be told.
        Tail tail = readTail(r, kHeader + kFrameBlock);
        if (tail.ok()) {
            *filled = true;
            out.push_back({1, 0, tail});
        }
        return out;
    }
    // The step for t is t times the step for 1, so multiples of this one cover the frame sizes of
    // every thickness. The tail depends on F alone and is read once for each F.
    const uint64_t step1 = frameStep(f, 1);
    for (uint64_t F = step1; F <= room; F += step1) {
        Tail tail = readTail(r, kHeader + kFrameBlock + static_cast<size_t>(F));
        if (!tail.ok()) continue;
        *filled = true;
        // With a step of 6 for t 1, F 12 allows t 1 as two strips and t 2 as one, while F 18 skips
        // t 2 because 12 doesn't divide it. The page lengths then decide between those left.
        for (int t = 1; frameStep(f, t) <= F; ++t) {
            if (F % frameStep(f, t) != 0) continue;
            if (tail.pageCount == 0) {  // only t would differ: the smallest stands for all
                out.push_back({t, static_cast<size_t>(F), tail});
                break;
            }
            if (pageLengthsAre(r, tail, pageSize(f, geometry(x, width, height, t))))
                out.push_back({t, static_cast<size_t>(F), tail});
        }
    }
    return out;
}

// Takes the resource of L bytes the record places at offset: it must start
// where the last one ended and end before the data file's CRC.
bool takeResource(DataCursor& c, uint32_t offset, uint32_t L, const std::string& what,
                  const std::function<void(const std::string&)>& error, size_t* at) {
    // Offsets count from 1, so 0 would wrap in the subtraction below. The cursor is left alone.
    if (offset == 0) {
        error(what + ": offset 0 points before the data file");
        return false;
    }
    const size_t pos = offset - 1;
    // The first resource may start anywhere; from then on each must follow the last. With offset
    // 101 and 50 bytes, bytes 100 to 149 are taken and the next offset must be 151. A gap or
    // overlap is reported, but the bytes are still taken if they fit.
    if (c.tiling && pos != c.next) {
        error(what + ": offset " + num(offset) + " puts its bytes at data file byte " + num(pos) +
              (pos > c.next ? ", leaving a gap of " + num(pos - c.next) + " bytes after" : ", inside") +
              " the resources before it, which end at byte " + num(c.next));
    }
    // The start is compared first so that the subtraction can't wrap.
    if (pos > c.end || L > c.end - pos) {
        error(what + ": " + num(L) + " bytes at data file byte " + num(pos) + " run past the data file's CRC at byte " +
              num(c.end));
        // A resource that doesn't fit moves the cursor to its start at most, and never backwards.
        c.next = std::max(c.next, pos);
        c.tiling = true;
        return false;
    }
    // Follows the resource just taken even if it was misplaced, so one wrong offset doesn't make
    // the well-placed ones after it fail too.
    c.next = pos + L;
    c.tiling = true;
    *at = pos;
    return true;
}

// The caller must have checked that count page heads lie in the record from pagesPos on. head is
// the length each page must state, and a negative areaWidth turns the width check off. A wrong
// page doesn't stop the loop, as the next head is found by index.
void readPages(const Bytes& r, size_t pagesPos, size_t count, uint32_t head, const Geometry& g, const ScreenFormat& f,
               DataCursor& c, AreaView& a, const std::function<void(const std::string&)>& error, bool images,
               int areaWidth) {
    const uint64_t L = pageSize(f, g);
    if (count > 0 && !g.hasRoom()) error(num(count) + " pages in an area with no drawing room (" + geometryText(g) + ")");
    for (size_t k = 0; k < count; ++k) {
        const std::string page = "page " + num(k);
        const size_t pos = pagesPos + kPageHead * k;
        PageView p;
        p.offset = pos;
        p.headerLength = get32(r, pos);
        p.params.assign(r.begin() + pos + 4, r.begin() + pos + 4 + kParams);
        p.effect = p.params[1];
        p.declaredWidth = get16(p.params, 7);
        p.dataOffset = get32(r, pos + 4 + kParams);
        const uint32_t len = get32(r, pos + 8 + kParams);
        if (p.headerLength != head)
            error(page + ": head " + num(p.headerLength) + ", not " + num(head));
        if (areaWidth >= 0 && p.declaredWidth != areaWidth)
            error(page + ": width " + num(p.declaredWidth) + " in its parameters, not the area width " + num(areaWidth));
        // Without drawing room there is no length to compare with, so any is accepted here.
        const bool rightLength = !g.hasRoom() || len == L;
        if (!rightLength)
            error(page + ": " + num(len) + " bytes, but " + geometryText(g) + " packs to " + num(L));
        size_t at = 0;
        // A page of the wrong length still claims its bytes, which keeps the cursor in step for
        // the pages after it. Its pixels are kept but not unpacked.
        if (takeResource(c, p.dataOffset, len, page, error, &at)) {
            p.pixels.assign(c.data->begin() + at, c.data->begin() + at + len);
            if (images && g.hasRoom() && rightLength) {
                if (auto u = unpackPixels(f, g.xOffset, g.width, g.height, p.pixels)) {
                    if (u->litPadding) error(page + ": " + num(u->litPadding) + " padding bits are lit");
                    p.image = std::move(u->image);
                }
            }
        }
        // Added even when its bytes couldn't be taken, so indexes in the view match those in the
        // messages.
        a.pages.push_back(std::move(p));
    }
}

// Settles the frame reading and the tail before it touches the data file: an early return leaves
// the cursor unmoved. With images false the pixels are copied but not unpacked.
void decodeTextPicture(const Bytes& r, const ScreenFormat& f, DataCursor& c, AreaView& a,
                       const std::function<void(const std::string&)>& error, bool images) {
    if (r.size() < kHeader + 1) {
        error(num(r.size()) + " bytes, too short for the area header and frame flag");
        return;
    }
    const uint8_t flag = r[kHeader];
    if (flag > 1) {
        error("frame flag " + num(flag) + ", not 0 or 1");
        return;
    }
    Reading chosen;
    if (flag == 0) {
        chosen.tail = readTail(r, kHeader + 1);
        if (!chosen.tail.ok()) {
            error(chosen.tail.error);
            return;
        }
    } else {
        bool filled = false;
        const auto readings = frameReadings(r, f, &filled);
        // filled separates a record whose layout fits no frame size from one that fits, but whose
        // page lengths match no thickness.
        if (readings.empty()) {
            error(filled ? "no frame thickness t >= 1 gives the pages' lengths"
                         : "no frame size fills the record exactly");
            return;
        }
        if (readings.size() > 1) {
            std::string list;
            for (size_t i = 0; i < readings.size() && i < 4; ++i) {
                list += (i ? ", " : "") + std::string("t ") + num(readings[i].thickness) + " with " +
                        num(readings[i].frameBytes) + " frame bytes";
            }
            error(num(readings.size()) + " frame readings fit the record (" + list +
                  (readings.size() > 4 ? ", ..." : "") + ")");
            return;
        }
        chosen = readings.front();
        const size_t pixelsAt = kHeader + kFrameBlock;
        FrameView fv;
        fv.block.assign(r.begin() + kHeader, r.begin() + pixelsAt);
        fv.pixels.assign(r.begin() + pixelsAt, r.begin() + pixelsAt + chosen.frameBytes);
        fv.height = chosen.thickness;
        if (!std::all_of(fv.block.begin() + 7, fv.block.end(), [](uint8_t v) { return v == 0; }))
            error("frame block bytes 7-13 are " + hex(Bytes(fv.block.begin() + 7, fv.block.end())) + ", not 0");
        // The step is 0 when nothing packs; the padded width is then left unset.
        const uint64_t step = frameStep(f, chosen.thickness);
        if (step > 0) {
            const uint64_t groups = chosen.frameBytes / step;
            // 36 frame bytes at a step of 6 make 6 strips, so 6 pixels in colour mode 4 or 48 with
            // groups of 8.
            fv.paddedWidth = static_cast<int>(f.colourMode == 4 ? groups : groups * f.groupSize());
            if (images) {
                if (auto u = unpackPixels(f, 0, fv.paddedWidth, chosen.thickness, fv.pixels))
                    fv.image = std::move(u->image);
            }
        }
        a.frame = std::move(fv);
    }
    const Tail& t = chosen.tail;
    a.thickness = chosen.thickness;
    const Geometry g = geometry(a.x, a.width, a.height, a.thickness);
    a.xOffset = g.xOffset;
    a.drawWidth = g.width;
    a.drawHeight = g.height;
    a.extra.assign(r.begin() + t.extraPos, r.begin() + t.extraPos + 3);
    a.hasSound = t.sound;
    if (t.sound) {
        a.soundSettings.assign(r.begin() + t.soundPos, r.begin() + t.soundPos + 16);
        // The text starts 20 bytes after the settings do: 16 settings and its u32 length.
        a.soundText.assign(r.begin() + t.soundPos + 20, r.begin() + t.soundPos + 20 + t.soundLength);
    }
    const Bytes zeros(r.begin() + t.zerosPos, r.begin() + t.zerosPos + kZeros);
    if (!std::all_of(zeros.begin(), zeros.end(), [](uint8_t v) { return v == 0; }))
        error("the five bytes before the page count are " + hex(zeros) + ", not 0");
    readPages(r, t.pagesPos, t.pageCount, kPageHeadLength, g, f, c, a, error, images, -1);
}

// Reads a record without frame or sound, so the page count alone fixes its size: 2 pages make 21 +
// 60 = 81 bytes. The pages are read only if that matches.
void decodeBackground(const Bytes& r, const ScreenFormat& f, DataCursor& c, AreaView& a,
                      const std::function<void(const std::string&)>& error, bool images) {
    if (r.size() < kBackgroundFixed) {
        error(num(r.size()) + " bytes, too short for a background record (21)");
        return;
    }
    if (r[kHeader] != 0) {
        error("frame block begins " + num(r[kHeader]) + ", not the single byte 0");
        return;
    }
    a.attributes.assign(r.begin() + kHeader + 1, r.begin() + kHeader + 10);
    // Kinds 4 to 8 are sent here: 4, 5 and 6 take 101, 7 and 8 take 102. A mismatch is reported
    // but doesn't stop the decoding.
    const uint8_t want = a.kind <= 6 ? 101 : 102;
    if (a.attributes[0] != want)
        error("attribute byte " + num(a.attributes[0]) + ", but kind " + num(a.kind) + " takes " + num(want));
    const size_t count = get16(r, kBackgroundFixed - 2);
    const uint64_t need = kBackgroundFixed + static_cast<uint64_t>(kPageHead) * count;
    if (r.size() != need) {
        error("record of " + num(r.size()) + " bytes, but " + num(count) + " pages make " + num(need));
        return;
    }
    // There is no frame to subtract, so the drawing rectangle is the whole area.
    const Geometry g{a.x, a.width, a.height};
    a.xOffset = g.xOffset;
    a.drawWidth = g.width;
    a.drawHeight = g.height;
    // Unlike text and picture pages, these must state a head length of 0 and repeat the area's
    // width.
    readPages(r, kBackgroundFixed, count, 0, g, f, c, a, error, images, a.width);
}

}  // namespace

// Appends to errors and never clears them. The raw record and its length are stored first, so they
// are there even if the header is too short.
void decodeAreaRecordG6(const Bytes& r, const ScreenFormat& f, DataCursor& c, AreaView& a,
                        std::vector<std::string>& errors, std::vector<std::string>& notes, const std::string& label,
                        bool images) {
    const std::function<void(const std::string&)> error = [&](const std::string& e) {
        errors.push_back(label + ": " + e);
    };
    (void)notes;  // every kind is decoded now
    a.record = r;
    a.length = static_cast<uint32_t>(r.size());
    if (r.size() < kHeader) {
        error(num(r.size()) + " bytes, too short for an area header");
        return;
    }
    a.kind = r[0];
    a.x = get16(r, 1);
    a.y = get16(r, 3);
    a.width = get16(r, 5);
    a.height = get16(r, 7);
    switch (a.kind) {
        case 0:
        case 11:
            a.decoded = true;
            decodeTextPicture(r, f, c, a, error, images);
            break;
        case 4: case 5: case 6: case 7: case 8:
            a.decoded = true;
            decodeBackground(r, f, c, a, error, images);
            break;
        case 2:
            // The clock and sensor decoders get the error list and label themselves, as they don't
            // share the local error function.
            decodeClockRecordG6(r, f, c, a, errors, label);
            break;
        case 3:
            decodeSensorRecordG6(r, c, a, errors, label);
            break;
        default:
            error("kind " + num(a.kind) + " is not an area of a generation-6 program");
            break;
    }
}

// Runs a full decode into a throwaway view, so misplaced resources count as failures as well. Lit
// padding goes unnoticed in the page code here, because that check needs images. The cursor moves
// on as in a real decode, so pass a copy to keep the position.
bool readsExactlyG6(const Bytes& r, const ScreenFormat& f, DataCursor& c) {
    AreaView a;
    std::vector<std::string> errors, notes;
    decodeAreaRecordG6(r, f, c, a, errors, notes, "", false);
    return errors.empty();
}

}  // namespace cardsim

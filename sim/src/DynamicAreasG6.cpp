// Generation-6 add/update payloads (01 A7 00 00 00): the area count, every
// area's head record read by its DataLen, then one page section that the
// page offsets tile. Checked strictly; any violation refuses the whole payload.
#include <unistd.h>

#include <algorithm>
#include <set>

#include "cardsim/DynamicAreas.h"
#include "cardsim/PngWriter.h"

namespace cardsim {

namespace {

// Four bytes of length, 18 of parameters, then a 4-byte offset and a 4-byte length for the pixels.
// The length field holds 26 because it does not count itself.
constexpr size_t kPageHeader = 30;
constexpr uint32_t kPageHeaderFollows = 26;

std::string num(uint64_t v) { return std::to_string(v); }

DynamicDecodeG6 failed(uint16_t code, const std::string& why) {
    DynamicDecodeG6 d;
    d.error = code;
    d.why = why;
    return d;
}

// The caller must have checked that n bytes exist at this position.
bool zeros(const Bytes& p, size_t at, size_t n) {
    return std::all_of(p.begin() + static_cast<long>(at), p.begin() + static_cast<long>(at + n),
                       [](uint8_t b) { return b == 0; });
}

// From pos (just after the frame pixels) to end: area bytes, sound, zeros,
// page count and headers. The page count, or -1 when the bytes do not fit.
long tailFits(const Bytes& p, size_t pos, size_t end) {
    // Needs pos no greater than end. Without sound, a tail is 4 + 7 bytes plus 30 per page, so one
    // page takes 41.
    if (end - pos < 4 || !zeros(p, pos, 3)) return -1;
    size_t q = pos + 4;
    // A non-zero flag announces 16 settings bytes, a 4-byte text length and the text, which must
    // be stepped over to find the page count.
    if (p[pos + 3] != 0) {
        if (end - q < 20) return -1;
        const uint32_t t = get32(p, q + 16);
        if (t > end - q - 20) return -1;
        q += 20 + t;
    }
    if (end - q < 7 || !zeros(p, q, 5)) return -1;
    const uint16_t count = get16(p, q + 5);
    q += 7;
    // The headers must end exactly at the record's end. Accepting spare bytes would let many wrong
    // frame lengths pass.
    if (end - q != static_cast<size_t>(count) * kPageHeader) return -1;
    for (uint16_t k = 0; k < count; ++k)
        if (get32(p, q + k * kPageHeader) != kPageHeaderFollows) return -1;
    // 0 is a valid result for an area without pages, so callers test for >= 0.
    return count;
}

// Place of one page's pixels, counted from the start of the page section. It is kept aside because
// that start is unknown until the last head record has been read.
struct PageRef {
    uint32_t offset = 0, length = 0;
};

// One head record at p[r], DataLen + 4 bytes long.
DynamicDecodeG6 decodeHead(const Bytes& p, size_t r, DynamicArea& a, std::vector<PageRef>& refs) {
    // Relies on decodeDynamicAreasG6 having checked that DataLen is at least 33 and that the
    // record lies inside the payload. The area and page references are filled through a and refs;
    // the returned result carries just the error.
    const uint32_t dataLen = get32(p, r);
    const size_t end = r + 4 + dataLen;
    const std::string at = "area at " + num(r) + ": ";
    a.generation = 6;
    a.id = p[r + 4];
    a.optionByte = p[r + 5];
    a.optionWord = get16(p, r + 6);
    a.noProgramList = p[r + 8];
    a.programCount = get16(p, r + 9);
    const size_t n = a.noProgramList == 0 ? a.programCount : 0;
    // 33 is the size after DataLen with no ids, frame, sound or pages: 7 bytes of options, 5 with
    // the reserved field, 9 for kind and rectangle, 1 frame flag, 4 area bytes and 7 ending in the
    // page count. Three ids raise the minimum to 39.
    if (33 + 2 * n > dataLen) return failed(kDynErrDataLen, at + "DataLen " + num(dataLen) + " leaves no room for " + num(n) + " ids");
    for (size_t i = 0; i < n; ++i) a.programIds.push_back(get16(p, r + 11 + 2 * i));
    size_t q = r + 11 + 2 * n;
    a.optionByte2 = p[q];
    if (get32(p, q + 1) != 0) return failed(kDynErrReserved, at + "reserved u32 not 0");
    q += 5;
    if (p[q] != 16) return failed(kDynErrKind, at + "area kind " + num(p[q]) + ", not 16");
    a.x = get16(p, q + 1);
    a.y = get16(p, q + 3);
    a.width = get16(p, q + 5);
    a.height = get16(p, q + 7);
    q += 9;
    a.frameFlag = p[q++];
    // Only the value 1 brings a frame record; any other flag is stored and the area bytes follow
    // directly.
    if (a.frameFlag == 1) {
        // L is not on the wire: exactly one length must let the rest read.
        if (end - q < 13) return failed(kDynErrDataLen, at + "frame record runs past DataLen");
        if (!zeros(p, q + 5, 8)) return failed(kDynErrReserved, at + "frame zero bytes not 0");
        long found = -1;
        unsigned readings = 0;
        // Tries each possible pixel length and keeps the one after which the rest of the record
        // reads. With 118 bytes left, no sound and one page, the fixed frame part takes 13 and the
        // tail 41, so the length is 64.
        for (size_t len = 0; q + 13 + len <= end; ++len) {
            if (tailFits(p, q + 13 + len, end) >= 0) {
                ++readings;
                found = static_cast<long>(len);
                // A second match already makes the length ambiguous, so further tries cannot
                // change the refusal.
                if (readings > 1) break;
            }
        }
        if (readings != 1)
            return failed(kDynErrFrameLength, at + (readings == 0 ? "no frame length reads" : "two frame lengths read"));
        a.frameBytes.assign(p.begin() + static_cast<long>(q), p.begin() + static_cast<long>(q + 5));
        a.framePixels.assign(p.begin() + static_cast<long>(q + 13), p.begin() + static_cast<long>(q + 13 + found));
        // Continues behind the frame pixels. The checks below repeat what tailFits tested, but
        // they also serve areas without a frame, and they give a precise error for each field.
        q += 13 + static_cast<size_t>(found);
    }
    if (end - q < 4) return failed(kDynErrDataLen, at + "record ends before the area bytes");
    if (!zeros(p, q, 3)) return failed(kDynErrReserved, at + "area bytes not 0");
    a.soundFlag = p[q + 3];
    q += 4;
    if (a.soundFlag != 0) {
        if (end - q < 20) return failed(kDynErrSoundLength, at + "sound record runs past DataLen");
        const uint32_t t = get32(p, q + 16);
        // Subtracting the 20 fixed bytes is possible only because the line before the length read
        // made sure they exist.
        if (t > end - q - 20) return failed(kDynErrSoundLength, at + "sound text of " + num(t) + " bytes runs past DataLen");
        a.soundSettings.assign(p.begin() + static_cast<long>(q), p.begin() + static_cast<long>(q + 16));
        a.soundText.assign(p.begin() + static_cast<long>(q + 20), p.begin() + static_cast<long>(q + 20 + t));
        q += 20 + t;
    }
    if (end - q < 7) return failed(kDynErrDataLen, at + "record ends before the page count");
    if (!zeros(p, q, 5)) return failed(kDynErrReserved, at + "zero bytes before the page count not 0");
    const uint16_t pages = get16(p, q + 5);
    q += 7;
    // Two pages must leave exactly 60 bytes; fewer or more means DataLen and page count disagree.
    if (end - q != static_cast<size_t>(pages) * kPageHeader)
        return failed(kDynErrDataLen, at + "DataLen " + num(dataLen) + " disagrees with " + num(pages) + " page headers");
    for (uint16_t k = 0; k < pages; ++k, q += kPageHeader) {
        const std::string page = at + "page " + num(k) + " ";
        if (get32(p, q) != kPageHeaderFollows) return failed(kDynErrPageHeader, page + "header does not start with 26");
        DynamicPage pg;
        pg.params.assign(p.begin() + static_cast<long>(q + 4), p.begin() + static_cast<long>(q + 22));
        // Bytes 0 to 8 of the parameters carry values, among them the effect at 1 and the width at
        // 7.
        if (!zeros(pg.params, 9, 9)) return failed(kDynErrPageHeader, page + "parameter bytes 9-17 not 0");
        pg.effect = pg.params[1];
        pg.width = get16(pg.params, 7);
        // Pushed in step with the page, so refs[k] and pages[k] belong together when the pixels
        // are cut out later.
        refs.push_back(PageRef{get32(p, q + 22), get32(p, q + 26)});
        a.pages.push_back(std::move(pg));
    }
    return DynamicDecodeG6{};
}

// Does the work of DynamicAreas::store for generation 6: pixels are unpacked for the drawing
// rectangle instead of the whole area, and a narrower page is cropped. The old area is erased
// first so that its page pictures do not outlive it.
void storeShown(DynamicAreas& dyn, DynamicArea area, const ScreenFormat& f) {
    const uint8_t id = area.id;
    dyn.erase(id);
    if (!dyn.showDir.empty() && makeDirectories(dyn.showDir)) {
        for (size_t k = 0; k < area.pages.size(); ++k) {
            const DynamicPage& pg = area.pages[k];
            std::optional<Unpacked> u =
                unpackPixels(f, area.drawX(), area.drawWidth(), area.drawHeight(), pg.pixels);
            if (!u) continue;
            RgbaImage img = std::move(u->image);
            // A page carrying a narrower width shows only that much of its window.
            if (pg.width > 0 && pg.width < img.width) {
                // Keeps the left part: a width of 40 in a 64-pixel window leaves columns 0 to 39.
                // A page width of 0 leaves the picture uncropped.
                RgbaImage cropped(pg.width, img.height);
                cropped.blit(img, 0, 0);
                img = std::move(cropped);
            }
            writePng(dyn.pngPath(id, k), img);
        }
    }
    dyn.areas[id] = std::move(area);
}

}  // namespace

// Works in two passes, because the pixels of all areas follow the last head record. The first
// reads the heads and finds where the page section starts, the second checks each page reference
// and copies its pixels. An error returns without any areas, so callers get the whole payload or
// nothing. A count of 0 is accepted if nothing follows it.
DynamicDecodeG6 decodeDynamicAreasG6(const Bytes& p, const ScreenFormat& f) {
    if (p.size() < 7 || p[0] != 0x01 || p[1] != 0xA7 || p[2] != 0x00 || get16(p, 3) != 0)
        return failed(kDynErrHead, "head not 01 A7 00 00 00");
    const uint16_t count = get16(p, 5);
    DynamicDecodeG6 d;
    std::vector<std::vector<PageRef>> refs(count);
    std::set<uint8_t> ids;
    size_t r = 7;
    for (uint16_t i = 0; i < count; ++i) {
        if (p.size() - r < 4) return failed(kDynErrDataLen, "area " + num(i) + " of " + num(count) + " missing");
        const uint32_t dataLen = get32(p, r);
        // Keeps r within the payload, on which the unsigned subtraction in the next round depends.
        if (dataLen < 33 || dataLen > p.size() - r - 4)
            return failed(kDynErrDataLen, "area " + num(i) + " DataLen " + num(dataLen) + " out of the payload");
        DynamicArea a;
        DynamicDecodeG6 one = decodeHead(p, r, a, refs[i]);
        if (one.error != 0) return one;
        // Areas are stored by id, so a repeated one would silently replace the earlier area of the
        // same payload.
        if (!ids.insert(a.id).second) return failed(kDynErrDuplicateId, "area id " + num(a.id) + " twice");
        d.areas.push_back(std::move(a));
        r += 4 + dataLen;
    }
    // The page section: offsets in header order tile it exactly.
    const size_t section = r;
    // Runs on across areas, not per area, and ends as the total number of page bytes.
    uint64_t running = 0;
    for (uint16_t i = 0; i < count; ++i) {
        DynamicArea& a = d.areas[i];
        const uint64_t expected = packedSize(f, a.drawX(), a.drawWidth(), a.drawHeight());
        if (a.drawWidth() <= 0 || a.drawHeight() <= 0 || expected == 0)
            return failed(kDynErrGeometry, "area " + num(a.id) + ": the screen packs no pixels for its rectangle");
        for (size_t k = 0; k < a.pages.size(); ++k) {
            const PageRef& ref = refs[i][k];
            const std::string page = "area " + num(a.id) + " page " + num(k);
            // No gaps, overlaps or reordering: three pages of 128 bytes must state offsets 0, 128
            // and 256, even if they belong to different areas.
            if (ref.offset != running)
                return failed(kDynErrPageSection, page + " at offset " + num(ref.offset) + ", expected " + num(running));
            if (ref.length != expected)
                return failed(kDynErrPixels, page + " has " + num(ref.length) + " bytes, the screen packs " + num(expected));
            // running never exceeds the section size here, since each earlier page passed this
            // same test, so the subtraction cannot wrap.
            if (ref.length > p.size() - section - running)
                return failed(kDynErrPageSection, page + " runs past the payload");
            const size_t from = section + running;
            a.pages[k].pixels.assign(p.begin() + static_cast<long>(from), p.begin() + static_cast<long>(from + ref.length));
            running += ref.length;
        }
    }
    // Catches bytes after the last page, which no offset refers to.
    if (running != p.size() - section)
        return failed(kDynErrPageSection, num(p.size() - section) + " page bytes for pages of " + num(running));
    return d;
}

Answer acceptDynamicAreasG6(const Request& r, CardState& s) {
    DynamicAreas& dyn = s.ext<DynamicAreas>();
    const ScreenFormat f = dyn.format(s.identity.typeWord);
    DynamicDecodeG6 d = decodeDynamicAreasG6(r.command, f);
    if (d.error != 0) {
        // A refusal is kept in the state as well as reported and sent back, so it can be looked up
        // later. Stored areas are not touched.
        dyn.violations.push_back(DynamicViolation{d.error, d.why});
        if (dyn.report) dyn.report(std::string("dynamic areas refused: ") + dynamicErrorName(d.error) + ": " + d.why);
        Answer a = Answer::refuse(d.error);
        a.note = std::string(dynamicErrorName(d.error)) + ": " + d.why;
        return a;
    }
    std::string ids;
    for (DynamicArea& a : d.areas) {
        // The text is built before the area is moved into the store.
        ids += (ids.empty() ? "" : ", ") + num(a.id) + " (" + num(a.pages.size()) + " page(s))";
        storeShown(dyn, std::move(a), f);
    }
    // Written once after all areas are in, not once per area.
    if (!dyn.showDir.empty()) writeDynamicScreen(dyn, f);
    if (dyn.report) dyn.report("dynamic areas " + ids);
    return Answer::ack();
}

// Combines the stored areas into one picture at their screen positions, showing the first page of
// each. An area that comes later in the map covers earlier ones where they overlap.
void writeDynamicScreen(const DynamicAreas& dyn, const ScreenFormat& f) {
    if (dyn.showDir.empty()) return;
    const std::string path = dyn.showDir + "/dyn-screen.png";
    int w = 0, h = 0;
    for (const auto& kv : dyn.areas) {
        // The picture starts at 0,0 and is just large enough for the areas: x 16 with width 64
        // needs 80 columns.
        w = std::max(w, kv.second.x + kv.second.width);
        h = std::max(h, kv.second.y + kv.second.height);
    }
    if (w == 0 || h == 0 || !makeDirectories(dyn.showDir)) {
        ::unlink(path.c_str());
        // With nothing to show, the old picture is removed so it cannot pass for the current
        // state.
        return;
    }
    RgbaImage screen(w, h);
    // Every fourth byte is alpha; setting it makes uncovered parts opaque.
    for (size_t i = 3; i < screen.rgba.size(); i += 4) screen.rgba[i] = 255;
    for (const auto& kv : dyn.areas) {
        const DynamicArea& a = kv.second;
        const int t = a.frameThickness();
        if (t > 0) {
            // The card draws its frame picture here; shown as a grey border.
            RgbaImage frame(a.width, a.height);
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x) {
                    // Pixels closer than t to an edge are grey and the inside is black. The page
                    // is drawn over the inside afterwards.
                    uint8_t* px = frame.at(x, y);
                    const bool border = x < t || y < t || x >= a.width - t || y >= a.height - t;
                    px[0] = px[1] = px[2] = border ? 128 : 0;
                    px[3] = 255;
                }
            screen.blit(frame, a.x, a.y);
        }
        // Checked after the frame, so an area without pages still shows its border.
        if (a.pages.empty()) continue;
        // Must be the same rectangle the pixels were checked against on arrival: the drawing
        // window for generation 6, the full area for generation 5.
        const int dx = a.generation == 6 ? a.drawX() : a.x;
        const int dw = a.generation == 6 ? a.drawWidth() : a.width;
        const int dh = a.generation == 6 ? a.drawHeight() : a.height;
        const std::optional<Unpacked> u = unpackPixels(f, dx, dw, dh, a.pages[0].pixels);
        if (u) screen.blit(u->image, dx, a.generation == 6 ? a.drawY() : a.y);
    }
    writePng(path, screen);
}

}  // namespace cardsim

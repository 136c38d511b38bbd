/*
 * Decodes a flat area record: header, optional frame, page count, then pages with their pixels
 * inline. The record states neither the frame's thickness nor its byte count, so frameReadingsG5
 * tries candidates and keeps those whose pages then end exactly at the record's end.
 * decodeTextPictureRecordG5 accepts a frame only when a single reading is left, then derives the
 * drawing rectangle from it and walks the pages. Problems go to the error list under the caller's
 * label, and what was decoded before a problem stays in the view.
 */
#include "cardsim/AreaRecordG5.h"

#include <algorithm>
#include <map>

namespace cardsim {

namespace {

constexpr size_t kHeader = 9;        // kind, x, y, width, height
constexpr size_t kFrameBlock = 7;    // {1, 6 bytes}
constexpr size_t kPageHeader = 17;   // u32 13 + L, 13 parameter bytes
constexpr uint32_t kParams = 13;

// The drawing rectangle inside the frame. The sizes are signed so that a frame too thick for the
// area gives zero or less instead of wrapping round.
struct Geometry {
    int xOffset, width, height;
    bool hasRoom() const { return width > 0 && height > 0; }
};

// The frame takes t from each side: x 10 and 64 x 32 with t 2 leave 60 x 28 at x 12.
Geometry geometry(uint16_t x, uint16_t width, uint16_t height, int t) {
    return {x + t, width - 2 * t, height - 2 * t};
}

uint64_t pageSize(const ScreenFormat& f, const Geometry& g) {
    return g.hasRoom() ? packedSize(f, g.xOffset, g.width, g.height) : 0;
}

// True when the page count at pos and the pages after it fill the record to
// its end exactly, every page header saying 13 + L.
bool pagesFill(const Bytes& r, size_t pos, const Geometry& g, uint64_t L, size_t* count) {
    if (pos + 2 > r.size()) return false;
    const size_t n = get16(r, pos);
    pos += 2;
    if (!g.hasRoom()) {
        *count = n;
        return n == 0 && pos == r.size();
    }
    const uint64_t each = kPageHeader + L;
    // This equality must come before the loop: it keeps the header reads below inside the record.
    if ((r.size() - pos) != each * n) return false;
    for (size_t k = 0; k < n; ++k, pos += each) {
        if (get32(r, pos) != kParams + L) return false;
    }
    *count = n;
    return true;
}

std::string geometryText(const Geometry& g) {
    return std::to_string(g.width) + " x " + std::to_string(g.height) + " at x " + std::to_string(g.xOffset);
}

}  // namespace

// Bytes in the smallest frame strip of thickness t, of which a frame holds a whole number. With 1
// plane, groups of 16 and t 2 that is 1 x 2 x 2 = 4. A result of 0 means there is no step, so
// callers must not divide or loop by it.
uint64_t frameStep(const ScreenFormat& f, int t) {
    if (!f.packs() || t <= 0) return 0;
    if (f.colourMode == 4) return static_cast<uint64_t>(f.pixelMode == 3 ? 2 : 3) * t;
    return static_cast<uint64_t>(f.planes()) * t * (f.groupSize() / 8);
}

std::vector<FrameReading> frameReadingsG5(const Bytes& r, const ScreenFormat& f) {
    std::vector<FrameReading> out;
    if (r.size() < kHeader + kFrameBlock + 2 || r[kHeader] == 0) return out;
    const uint16_t x = get16(r, 1), width = get16(r, 5), height = get16(r, 7);
    const size_t room = r.size() - (kHeader + kFrameBlock + 2);  // at most F
    std::map<size_t, size_t> pagelessAt;  // F -> index in out
    auto consider = [&](int t, size_t F) {
        const Geometry g = geometry(x, width, height, t);
        size_t n = 0;
        if (!pagesFill(r, kHeader + kFrameBlock + F, g, pageSize(f, g), &n)) return;
        if (n == 0) {
            // If 4 frame bytes fit t 1 as two strips and t 2 as one, a record without pages can't
            // tell them apart. As t rises, the smallest is the one kept.
            if (pagelessAt.count(F)) return;  // the same bytes, only t differs
            pagelessAt[F] = out.size();
        }
        out.push_back({t, F, n});
    };
    // Has to be handled first: the step would be 0 here and the search over F below would never
    // advance.
    if (!f.packs()) {
        // Nothing packs, so F is 0 and only the pages tell t apart.
        const int tMax = std::min(width, height) / 2 + 1;
        for (int t = 1; t <= tMax; ++t) consider(t, 0);
        return out;
    }
    // Areas are at most 65535 high, so a thicker frame leaves no room for
    // pages; such frames are not tried.
    for (int t = 1; t <= 0x10000; ++t) {
        const uint64_t step = frameStep(f, t);
        // The step grows with t, so no thicker frame can fit either.
        if (step > room) break;
        for (uint64_t F = step; F <= room; F += step) consider(t, static_cast<size_t>(F));
    }
    return out;
}

// Tests layout only. Lit padding bits or nonzero parameter bytes 9-12 pass here, though the
// decoder reports them.
bool readsExactlyG5(const Bytes& r, const ScreenFormat& f) {
    if (r.size() < kHeader + 1) return false;
    if (r[kHeader] != 0) return r[kHeader] == 1 && frameReadingsG5(r, f).size() == 1;
    const Geometry g = geometry(get16(r, 1), get16(r, 5), get16(r, 7), 0);
    size_t n = 0;
    return pagesFill(r, kHeader + 1, g, pageSize(f, g), &n);
}

void decodeTextPictureRecordG5(const Bytes& r, const ScreenFormat& f, AreaView& a, std::vector<std::string>& errors,
                               const std::string& label) {
    auto error = [&](const std::string& e) { errors.push_back(label + ": " + e); };
    a.record = r;
    if (r.size() < kHeader + 1) {
        error(std::to_string(r.size()) + " bytes, too short for the area header and frame flag");
        return;
    }
    a.kind = r[0];
    a.x = get16(r, 1);
    a.y = get16(r, 3);
    a.width = get16(r, 5);
    a.height = get16(r, 7);
    // Set before the frame is examined, so the header fields count even when the frame can't be
    // read.
    a.decoded = true;

    size_t pos = kHeader + 1;  // page count without a frame
    int t = 0;
    const uint8_t flag = r[kHeader];
    if (flag > 1) {
        error("frame flag " + std::to_string(flag) + ", not 0 or 1");
        return;
    }
    if (flag == 1) {
        const auto readings = frameReadingsG5(r, f);
        if (readings.empty()) {
            error("no frame thickness t >= 1 and frame size fill the record exactly");
            return;
        }
        if (readings.size() > 1) {
            std::string list;
            for (size_t i = 0; i < readings.size() && i < 4; ++i) {
                list += (i ? ", " : "") + std::string("t ") + std::to_string(readings[i].thickness) + " with " +
                        std::to_string(readings[i].frameBytes) + " frame bytes";
            }
            error(std::to_string(readings.size()) + " frame readings fit the record (" + list +
                  (readings.size() > 4 ? ", ..." : "") + ")");
            return;
        }
        const FrameReading& fr = readings.front();
        t = fr.thickness;
        FrameView fv;
        fv.block.assign(r.begin() + kHeader, r.begin() + kHeader + kFrameBlock);
        fv.pixels.assign(r.begin() + kHeader + kFrameBlock, r.begin() + kHeader + kFrameBlock + fr.frameBytes);
        fv.height = t;
        const uint64_t step = frameStep(f, t);
        if (step > 0) {
            const uint64_t groups = fr.frameBytes / step;
            // In colour mode 4 a strip is one pixel wide, otherwise one group wide. 48 frame bytes
            // at a step of 4 make 12 strips, or 192 pixels with groups of 16.
            fv.paddedWidth = static_cast<int>(f.colourMode == 4 ? groups : groups * f.groupSize());
            if (auto u = unpackPixels(f, 0, fv.paddedWidth, t, fv.pixels)) fv.image = std::move(u->image);
        }
        a.frame = std::move(fv);
        pos = kHeader + kFrameBlock + fr.frameBytes;
    }
    a.thickness = t;
    const Geometry g = geometry(a.x, a.width, a.height, t);
    a.xOffset = g.xOffset;
    a.drawWidth = g.width;
    a.drawHeight = g.height;
    const uint64_t L = pageSize(f, g);

    if (pos + 2 > r.size()) {
        error("record ends before its page count");
        return;
    }
    const size_t n = get16(r, pos);
    pos += 2;
    // Only an unframed record gets here with such pages, since a framed reading without room must
    // have none. The pages are still walked.
    if (n > 0 && !g.hasRoom()) error(std::to_string(n) + " pages in an area with no drawing room (" + geometryText(g) + ")");
    for (size_t k = 0; k < n; ++k) {
        const std::string page = "page " + std::to_string(k);
        if (pos + kPageHeader > r.size()) {
            error(page + ": header runs past the record end");
            return;
        }
        PageView p;
        p.offset = pos;
        // The stated length leaves out its own four bytes: a page with 40 pixel bytes says 53 and
        // takes 57.
        p.headerLength = get32(r, pos);
        p.params.assign(r.begin() + pos + 4, r.begin() + pos + kPageHeader);
        p.effect = p.params[1];
        p.declaredWidth = get16(p.params, 7);
        // Checked before the subtraction below, which is unsigned and would wrap.
        if (p.headerLength < kParams) {
            error(page + ": header length " + std::to_string(p.headerLength) + " is below 13");
            return;
        }
        const uint64_t len = p.headerLength - kParams;
        // The walk goes by the length the page states, not by L, so a page of the wrong size is
        // reported and the next one is still found.
        if (len > r.size() - pos - kPageHeader) {
            error(page + ": " + std::to_string(len) + " pixel bytes run past the record end");
            return;
        }
        if (get32(p.params, 9) != 0) error(page + ": parameter bytes 9-12 are " + hex(Bytes(p.params.begin() + 9, p.params.end())) + ", not 0");
        p.pixels.assign(r.begin() + pos + kPageHeader, r.begin() + pos + kPageHeader + len);
        if (g.hasRoom() && len != L) {
            error(page + ": " + std::to_string(len) + " pixel bytes, but " + geometryText(g) + " packs to " +
                  std::to_string(L));
        } else if (g.hasRoom()) {
            if (auto u = unpackPixels(f, g.xOffset, g.width, g.height, p.pixels)) {
                if (u->litPadding) error(page + ": " + std::to_string(u->litPadding) + " padding bits are lit");
                p.image = std::move(u->image);
            }
        }
        pos += kPageHeader + len;
        a.pages.push_back(std::move(p));
    }
    if (pos != r.size()) error(std::to_string(r.size() - pos) + " bytes after the last page");
}

}  // namespace cardsim

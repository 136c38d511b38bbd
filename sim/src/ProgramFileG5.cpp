/*
 * Decodes a generation-5 program file into a ProgramView with its periods, frame, areas, errors
 * and notes. The file states neither the number of periods nor the size of the frame, so readings
 * tries the possible combinations and keeps those whose area records end exactly at the CRC.
 * decodeProgramFileG5 narrows these to one, using trial decoding when several fit, and then passes
 * each record to the decoder for its kind. Problems are collected as text in the view, which is
 * returned even when decoding stops early.
 */
#include "cardsim/ProgramFileG5.h"

#include "cardsim/AreaRecordG5.h"
#include "cardsim/ClockSensorRecords.h"
#include "cardsim/Codec.h"

#include <cstdio>
#include <vector>

namespace cardsim {

namespace {

// The order in the file is header, period flag, periods, frame, background byte, area count,
// records and a 4-byte CRC-32.
constexpr size_t kHeader = 19;
constexpr size_t kPeriod = 6;
constexpr int kMaxPeriods = 8;
constexpr size_t kFrameParams = 7;

// Where one reading puts the pieces before the area records.
struct Reading {
    int periods = 0;
    bool frame = false;
    // The byte here is 0 when there is no frame; otherwise it is the first of the frame
    // parameters.
    size_t framePos = 0;
    // Counts pixel bytes alone, without the parameters in front of them.
    size_t frameBytes = 0;
    size_t restPos = 0;  // the background byte
};

constexpr uint32_t kAreaHeader = 9;  // every record starts with one

// True when the background byte at pos is followed by a count and that many
// length-prefixed records ending exactly at end.
bool recordsChain(const Bytes& b, size_t pos, size_t end) {
    if (pos + 2 > end) return false;
    const size_t count = b[pos + 1];
    pos += 2;
    for (size_t i = 0; i < count; ++i) {
        if (end - pos < 4) return false;
        const uint64_t L = get32(b, pos);
        // Compares with the space left instead of adding to pos, so a huge length cannot wrap
        // around. The check above has already made sure that the subtraction of 4 stays positive
        // or zero.
        if (L < kAreaHeader || L > end - pos - 4) return false;
        pos += 4 + static_cast<size_t>(L);
    }
    return pos == end;
}

// recordsChain by position: period counts and frame sizes reach the same
// positions many times over.
class ChainCache {
public:
    // -1 marks a position not tried yet, 0 a failed chain and 1 a good one. The cache keeps a
    // reference to the bytes, which must outlive it.
    ChainCache(const Bytes& b, size_t end) : b_(b), end_(end), known_(end + 1, -1) {}
    bool operator()(size_t pos) {
        if (pos > end_) return false;
        if (known_[pos] < 0) known_[pos] = recordsChain(b_, pos, end_) ? 1 : 0;
        return known_[pos] == 1;
    }

private:
    const Bytes& b_;
    size_t end_;
    std::vector<signed char> known_;
};

// Does no bounds checks of its own: the reading must already have passed recordsChain. The offsets
// point at a record's first byte, after its length prefix.
std::vector<Bytes> records(const Bytes& b, const Reading& r, std::vector<size_t>* offsets = nullptr) {
    std::vector<Bytes> out;
    size_t pos = r.restPos + 2;
    const size_t count = b[r.restPos + 1];
    for (size_t i = 0; i < count; ++i) {
        const size_t L = get32(b, pos);
        if (offsets) offsets->push_back(pos + 4);
        out.emplace_back(b.begin() + pos + 4, b.begin() + pos + 4 + L);
        pos += 4 + L;
    }
    return out;
}

// Every reading whose records chain to end; requireBackground keeps only those
// with a background byte 0.
std::vector<Reading> readings(const Bytes& b, size_t end, const ScreenFormat& f, bool requireBackground) {
    std::vector<Reading> out;
    ChainCache chains(b, end);
    // A zero flag means no periods at all. Otherwise the count is unknown and 1 to 8 are all
    // tried.
    const int fromPeriods = b[kHeader] == 0 ? 0 : 1;
    const int toPeriods = b[kHeader] == 0 ? 0 : kMaxPeriods;
    for (int n = fromPeriods; n <= toPeriods; ++n) {
        Reading r;
        r.periods = n;
        r.framePos = kHeader + 1 + kPeriod * static_cast<size_t>(n);
        // The frame position grows with the count, so once one is past the end the larger counts
        // are too.
        if (r.framePos >= end) break;
        auto take = [&](const Reading& c) {
            if (c.restPos >= end) return;
            if (requireBackground && b[c.restPos] != 0) return;
            if (chains(c.restPos)) out.push_back(c);
        };
        if (b[r.framePos] == 0) {
            r.restPos = r.framePos + 1;
            take(r);
            continue;
        }
        r.frame = true;
        // The unit by which the frame's pixel bytes can grow; 0 means the format gives none, and
        // then a frame without pixel bytes is the one candidate.
        const uint64_t step = frameStep(f, 1);
        if (step == 0) {
            r.restPos = r.framePos + kFrameParams;
            take(r);
            continue;
        }
        // The 2 leaves room for the background byte and the area count. With one period the frame
        // starts at 19 + 1 + 6 = 26, so a step of 4 puts the background byte at 37, 41, 45 and so
        // on.
        for (uint64_t F = step; r.framePos + kFrameParams + F + 2 <= end; F += step) {
            r.frameBytes = static_cast<size_t>(F);
            r.restPos = r.framePos + kFrameParams + r.frameBytes;
            take(r);
        }
    }
    return out;
}

std::string describe(const Reading& r) {
    return std::to_string(r.periods) + " periods, " +
           (r.frame ? std::to_string(r.frameBytes) + " frame bytes" : std::string("no frame"));
}

// Settles ties between readings. Records of kind 0 must decode exactly, kinds 2 to 4 pass on their
// kind byte alone, and any other kind rules the reading out.
bool recordsReadExactly(const Bytes& b, const Reading& r, const ScreenFormat& f) {
    for (const Bytes& rec : records(b, r)) {
        if (rec.empty()) return false;
        if (rec[0] == 0 && !readsExactlyG5(rec, f)) return false;
        if (rec[0] != 0 && rec[0] != 2 && rec[0] != 3 && rec[0] != 4) return false;
    }
    return true;
}

const char* kindName(uint8_t kind) {
    switch (kind) {
        case 2: return "clock";
        case 3: return "temperature";
        case 4: return "humidity or noise";
        default: return "?";
    }
}

}  // namespace

bool programCrcOk(const Bytes& file) {
    if (file.size() < 4) return false;
    // The CRC covers all bytes but the last four, which hold the expected value. The generation-6
    // decoder uses this check for its program and data files too.
    return crc32IsoHdlc(file.data(), file.size() - 4) == get32(file, file.size() - 4);
}

ProgramView decodeProgramFileG5(const Bytes& b, const ScreenFormat& f, const std::string& name) {
    ProgramView v;
    v.name = name;
    v.generation = 5;
    v.bytes = b;
    v.screen = f;
    auto error = [&](const std::string& e) { v.errors.push_back(e); };
    if (b.size() < 4) {
        error(std::to_string(b.size()) + " bytes, too short for a CRC-32");
        return v;
    }
    v.crc = get32(b, b.size() - 4);
    v.crcOk = programCrcOk(b);
    // A wrong CRC is recorded but does not stop decoding, so the view still shows what the file
    // contains.
    if (!v.crcOk) {
        char text[80];
        std::snprintf(text, sizeof text, "CRC-32 %08X of the file, but it ends with %08X",
                      crc32IsoHdlc(b.data(), b.size() - 4), v.crc);
        error(text);
    }
    const size_t end = b.size() - 4;
    if (end < kHeader + 4) {
        error(std::to_string(end) + " bytes before the CRC, too short for a header and the four single bytes");
        return v;
    }
    v.header.assign(b.begin(), b.begin() + kHeader);
    v.periodFlag = b[kHeader];
    if (v.periodFlag > 1) {
        error("period flag " + std::to_string(v.periodFlag) + ", not 0 or 1");
        return v;
    }

    std::vector<Reading> found = readings(b, end, f, true);
    if (found.empty()) {
        // A second search without the background rule can still recover the file, with an error
        // noted, but just when it leaves a single reading; several are treated like none.
        const auto loose = readings(b, end, f, false);
        if (loose.size() == 1) {
            error("background byte is " + std::to_string(b[loose[0].restPos]) + ", not 0");
            found = loose;
        } else {
            error(v.periodFlag ? "no period count 1-8 and frame size let the area records end at the CRC"
                               : "no frame size lets the area records end at the CRC");
            return v;
        }
    }
    if (found.size() > 1) {
        std::vector<Reading> exact;
        for (const Reading& r : found) {
            if (recordsReadExactly(b, r, f)) exact.push_back(r);
        }
        // Taking any of several equally good readings would be a guess, so the decoder lists up to
        // four of them and stops with the view partly filled.
        if (exact.size() != 1) {
            const auto& list = exact.empty() ? found : exact;
            std::string text;
            for (size_t i = 0; i < list.size() && i < 4; ++i) text += (i ? "; " : "") + describe(list[i]);
            error(std::to_string(list.size()) + " readings of the periods and frame fit the file (" + text +
                  (list.size() > 4 ? "; ..." : "") + ")");
            return v;
        }
        found = exact;
    }
    const Reading& r = found.front();
    v.periodCount = r.periods;
    for (int i = 0; i < r.periods; ++i) {
        const size_t at = kHeader + 1 + kPeriod * static_cast<size_t>(i);
        v.periods.emplace_back(b.begin() + at, b.begin() + at + kPeriod);
    }
    if (r.frame) {
        FrameView fv;
        fv.block.assign(b.begin() + r.framePos, b.begin() + r.framePos + kFrameParams);
        fv.pixels.assign(b.begin() + r.framePos + kFrameParams, b.begin() + r.restPos);
        fv.height = 1;
        const uint64_t step = frameStep(f, 1);
        if (step > 0) {
            const uint64_t groups = r.frameBytes / step;
            // The width is not stored and follows from the byte count: 24 frame bytes at a step of
            // 3 are 8 groups, which is 8 pixels in colour mode 4 and 8 times the group size
            // otherwise.
            fv.paddedWidth = static_cast<int>(f.colourMode == 4 ? groups : groups * f.groupSize());
            // If the strip cannot be unpacked, the image stays unset and the raw pixel bytes
            // remain available.
            if (auto u = unpackPixels(f, 0, fv.paddedWidth, 1, fv.pixels)) fv.image = std::move(u->image);
        }
        v.frame = std::move(fv);
    }
    v.background = b[r.restPos];
    v.areaCount = b[r.restPos + 1];
    std::vector<size_t> offsets;
    const auto recs = records(b, r, &offsets);
    for (size_t i = 0; i < recs.size(); ++i) {
        // A record with errors still yields an entry, so the index in the labels matches the index
        // in v.areas.
        AreaView a;
        a.offset = offsets[i];
        a.length = static_cast<uint32_t>(recs[i].size());
        const std::string label = "area " + std::to_string(i);
        if (recs[i].size() < 9) {
            a.record = recs[i];
            error(label + ": " + std::to_string(recs[i].size()) + " bytes, too short for an area header");
        } else if (recs[i][0] == 0) {
            decodeTextPictureRecordG5(recs[i], f, a, v.errors, label);
        } else if (recs[i][0] == 2) {
            decodeClockRecordG5(recs[i], f, a, v.errors, label);
        } else if (recs[i][0] == 3 || recs[i][0] == 4) {
            decodeSensorRecordG5(recs[i], a, v.errors, label);
        } else {
            // The header is read even for a kind that is not accepted: the kind in byte 0, then x,
            // y, width and height as 16-bit values at 1, 3, 5 and 7.
            a.record = recs[i];
            a.kind = recs[i][0];
            a.x = get16(recs[i], 1);
            a.y = get16(recs[i], 3);
            a.width = get16(recs[i], 5);
            a.height = get16(recs[i], 7);
            if (a.kind >= 2 && a.kind <= 4) {
                v.notes.push_back(label + ": " + kindName(a.kind) + " area (kind " + std::to_string(a.kind) +
                                  "), " + std::to_string(a.length) + " bytes, not decoded");
            } else {
                error(label + ": kind " + std::to_string(a.kind) + " is not an area of a generation-5 program");
            }
        }
        v.areas.push_back(std::move(a));
    }
    return v;
}

}  // namespace cardsim

/*
 * Decodes a generation-6 program, which consists of a program file and a separate data file with
 * the resources its areas use. As the period count and frame size are not stored, readings
 * collects the combinations whose records end at the program file's CRC. When several fit, each is
 * decoded into a scratch view, and one is accepted if it alone gives no errors. The chosen reading
 * is then decoded for real by decodeRecords, which moves through the records and the data file
 * together. Findings from both files end up in the same error list.
 */
#include "cardsim/ProgramFileG6.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cardsim/AreaRecordG5.h"
#include "cardsim/AreaRecordG6.h"
#include "cardsim/Codec.h"
#include "cardsim/ProgramFileG5.h"

namespace cardsim {

namespace {

// The period flag follows directly at byte 29, and the first period, if there is one, at byte 30.
constexpr size_t kHeader = 29;
constexpr size_t kPeriod = 6;
constexpr int kMaxPeriods = 8;
constexpr size_t kFrameBlock = 14;
// Type byte, 4-character name and 8 zero bytes; the resources start right after it.
constexpr size_t kDataHead = 13;
constexpr uint32_t kAreaHeader = 9;
constexpr uint8_t kDataType = 9;

std::string num(uint64_t v) { return std::to_string(v); }

// Where one reading puts the pieces before the area records.
struct Reading {
    int periods = 0;
    bool frame = false;
    size_t framePos = 0;
    size_t frameBytes = 0;
    size_t restPos = 0;  // the background byte
};

// True when the background byte at pos is followed by a count and that many
// length-prefixed records ending exactly at end.
bool recordsChain(const Bytes& b, size_t pos, size_t end) {
    if (pos + 2 > end) return false;
    const size_t count = b[pos + 1];
    pos += 2;
    for (size_t i = 0; i < count; ++i) {
        if (end - pos < 4) return false;
        const uint64_t L = get32(b, pos);
        // The minimum of 9 guarantees that a record accepted here has a complete area header.
        if (L < kAreaHeader || L > end - pos - 4) return false;
        pos += 4 + static_cast<size_t>(L);
    }
    // Bytes left over are as much a failure as a record that runs too far; this is what rules out
    // most wrong guesses.
    return pos == end;
}

// recordsChain by position: period counts and frame sizes reach the same
// positions many times over.
class ChainCache {
public:
    // Entries start at -1 for untried, and there is one more than end so that end itself can be
    // looked up.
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

// The background byte is not used to filter here. Its right value depends on the kinds of the
// areas, which are known after decoding.
std::vector<Reading> readings(const Bytes& b, size_t end, const ScreenFormat& f) {
    std::vector<Reading> out;
    ChainCache chains(b, end);
    const int fromPeriods = b[kHeader] == 0 ? 0 : 1;
    const int toPeriods = b[kHeader] == 0 ? 0 : kMaxPeriods;
    for (int n = fromPeriods; n <= toPeriods; ++n) {
        Reading r;
        r.periods = n;
        r.framePos = kHeader + 1 + kPeriod * static_cast<size_t>(n);
        if (r.framePos >= end) break;
        auto take = [&](const Reading& c) {
            if (c.restPos < end && chains(c.restPos)) out.push_back(c);
        };
        if (b[r.framePos] == 0) {
            // Without a frame there is a single flag byte, so the background byte comes next.
            r.restPos = r.framePos + 1;
            take(r);
            continue;
        }
        r.frame = true;
        const uint64_t step = frameStep(f, 1);
        if (step == 0) {
            r.restPos = r.framePos + kFrameBlock;
            take(r);
            continue;
        }
        // Tries each whole number of steps that still leaves two bytes for background and count.
        // With two periods the frame starts at 29 + 1 + 12 = 42, so a step of 4 puts the
        // background byte at 60, 64, 68 and so on.
        for (uint64_t F = step; r.framePos + kFrameBlock + F + 2 <= end; F += step) {
            r.frameBytes = static_cast<size_t>(F);
            r.restPos = r.framePos + kFrameBlock + r.frameBytes;
            take(r);
        }
    }
    return out;
}

std::string describe(const Reading& r) {
    return num(r.periods) + " periods, " + (r.frame ? num(r.frameBytes) + " frame bytes" : std::string("no frame"));
}

// The cursor points at the caller's bytes, which must outlive it. For a data file of 30 bytes it
// starts at 13 and ends at 26, where the CRC begins. An end of 0 marks a file too short to hold
// any resources.
DataCursor cursorOver(const Bytes& data) {
    DataCursor c;
    c.data = &data;
    c.next = kDataHead;
    c.end = data.size() >= kDataHead + 4 ? data.size() - 4 : 0;
    return c;
}

// Decodes the records of reading r into v (areas, errors, notes) and checks
// that their resources tile the data file.
void decodeRecords(const Bytes& b, const Reading& r, const Bytes& data, const ScreenFormat& f, ProgramView& v,
                   bool images) {
    // One cursor serves all records, so they have to be decoded in file order.
    DataCursor c = cursorOver(data);
    size_t pos = r.restPos + 2;
    const size_t count = b[r.restPos + 1];
    for (size_t i = 0; i < count; ++i) {
        // The length is used without a check because recordsChain has already accepted this
        // reading.
        const size_t L = get32(b, pos);
        AreaView a;
        a.offset = pos + 4;
        decodeAreaRecordG6(Bytes(b.begin() + pos + 4, b.begin() + pos + 4 + L), f, c, a, v.errors, v.notes,
                           "area " + num(i), images);
        v.areas.push_back(std::move(a));
        pos += 4 + L;
    }
    // Skipped when the cursor's tiling flag is off or the data file is too short; checkDataHead
    // reports the latter. Otherwise the resources must stop exactly at the CRC, and the message
    // says whether they fell short or ran over.
    if (c.tiling && c.end >= kDataHead && c.next != c.end) {
        v.errors.push_back(c.next < c.end ? "the resources end at data file byte " + num(c.next) + ", " +
                                                num(c.end - c.next) + " bytes before its CRC at byte " + num(c.end)
                                          : "the resources run past the data file's CRC at byte " + num(c.end));
    }
}

bool readsCleanly(const Bytes& b, const Reading& r, const Bytes& data, const ScreenFormat& f) {
    // The scratch view is thrown away. Errors count against the reading but notes do not, and
    // images are switched off because nobody would see them.
    ProgramView scratch;
    decodeRecords(b, r, data, f, scratch, false);
    return scratch.errors.empty();
}

// The range excludes to, and the caller must make sure that it lies within the bytes.
bool allZero(const Bytes& b, size_t from, size_t to) {
    return std::all_of(b.begin() + from, b.begin() + to, [](uint8_t x) { return x == 0; });
}

void checkDataHead(ProgramView& v) {
    const Bytes& d = v.dataBytes;
    auto error = [&](const std::string& e) { v.errors.push_back("data file: " + e); };
    // Stops here because the checks below index into the head and the CRC.
    if (d.size() < kDataHead + 4) {
        error(num(d.size()) + " bytes, too short for its 13-byte head and a CRC-32");
        return;
    }
    v.dataCrc = get32(d, d.size() - 4);
    v.dataCrcOk = programCrcOk(d);
    if (!v.dataCrcOk) error("it does not end with the CRC-32 of the bytes before it");
    if (d[0] != kDataType) error("type byte " + num(d[0]) + ", not 9");
    const std::string inFile(d.begin() + 1, d.begin() + 5);
    // An empty expected name means there is nothing to compare with, so the name in the file is
    // accepted as it is.
    if (!v.dataName.empty() && inFile != v.dataName)
        error("names itself \"" + inFile + "\", not \"" + v.dataName + "\"");
    if (!allZero(d, 5, kDataHead)) error("bytes 5-12 are " + hex(Bytes(d.begin() + 5, d.begin() + kDataHead)) + ", not 0");
}

}  // namespace

// Replaces the first character whatever it is: P012 gives D012 and 1234 gives D234. A name of
// another length gives an empty string.
std::string dataNameOf(const std::string& programName) {
    if (programName.size() != 4) return "";
    return "D" + programName.substr(1);
}

std::string programNameOf(uint32_t number) {
    char text[8];
    // 7 becomes P007 and 1234 stays 1234. From 10000 on the number no longer fits four characters,
    // and the result is empty.
    if (number <= 999) {
        std::snprintf(text, sizeof text, "P%03u", static_cast<unsigned>(number));
    } else if (number <= 9999) {
        std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(number));
    } else {
        return "";
    }
    return text;
}

ProgramView decodeProgramFileG6(const Bytes& b, const Bytes& data, const ScreenFormat& f, const std::string& name,
                                const std::string& dataName) {
    ProgramView v;
    v.name = name;
    v.generation = 6;
    v.bytes = b;
    v.screen = f;
    // A given data name takes precedence over the derived one. The result can still be empty,
    // which turns off the name check in checkDataHead.
    v.dataName = dataName.empty() ? dataNameOf(name) : dataName;
    v.dataBytes = data;
    auto error = [&](const std::string& e) { v.errors.push_back(e); };

    if (b.size() < 4) {
        error(num(b.size()) + " bytes, too short for a CRC-32");
        return v;
    }
    v.crc = get32(b, b.size() - 4);
    v.crcOk = programCrcOk(b);
    if (!v.crcOk) {
        char text[80];
        std::snprintf(text, sizeof text, "CRC-32 %08X of the file, but it ends with %08X",
                      crc32IsoHdlc(b.data(), b.size() - 4), v.crc);
        error(text);
    }
    const size_t end = b.size() - 4;
    // The four are the period flag, the frame flag, the background byte and the area count, so a
    // file without periods, frame or areas has 33 bytes before its CRC.
    if (end < kHeader + 4) {
        error(num(end) + " bytes before the CRC, too short for a header and the four single bytes");
        return v;
    }
    v.header.assign(b.begin(), b.begin() + kHeader);
    const uint32_t number = get32(b, 1);
    const std::string wanted = programNameOf(number);
    // A number of 10000 or more has no name and so fails for any stored name. An empty name skips
    // the comparison.
    if (!name.empty() && wanted != name) {
        error("program number " + num(number) + " gives " + (wanted.empty() ? "no name" : "\"" + wanted + "\"") +
              ", but the file is stored as \"" + name + "\"");
    }
    // Runs before the program file's structure is searched, so faults in the data file are
    // reported even if that search fails.
    checkDataHead(v);
    v.periodFlag = b[kHeader];
    if (v.periodFlag > 1) {
        error("period flag " + num(v.periodFlag) + ", not 0 or 1");
        return v;
    }

    std::vector<Reading> found = readings(b, end, f);
    if (found.empty()) {
        error(v.periodFlag ? "no period count 1-8 and frame size let the area records end at the CRC"
                           : "no frame size lets the area records end at the CRC");
        return v;
    }
    if (found.size() > 1) {
        std::vector<Reading> clean;
        for (const Reading& r : found) {
            // Records that chain by chance tend to fail against the data file, which makes it the
            // tie-breaker between readings.
            if (readsCleanly(b, r, data, f)) clean.push_back(r);
        }
        if (clean.size() != 1) {
            const auto& list = clean.empty() ? found : clean;
            std::string text;
            for (size_t i = 0; i < list.size() && i < 4; ++i) text += (i ? "; " : "") + describe(list[i]);
            error(num(list.size()) + " readings of the periods and frame fit the file (" + text +
                  (list.size() > 4 ? "; ..." : "") + ")");
            return v;
        }
        found = clean;
    }
    const Reading& r = found.front();
    v.periodCount = r.periods;
    for (int i = 0; i < r.periods; ++i) {
        const size_t at = kHeader + 1 + kPeriod * static_cast<size_t>(i);
        // Periods are kept as raw 6-byte blocks and are not interpreted.
        v.periods.emplace_back(b.begin() + at, b.begin() + at + kPeriod);
    }
    if (r.frame) {
        FrameView fv;
        const size_t blockEnd = std::min(r.framePos + kFrameBlock, r.restPos);
        fv.block.assign(b.begin() + r.framePos, b.begin() + blockEnd);
        fv.pixels.assign(b.begin() + blockEnd, b.begin() + r.restPos);
        fv.height = 1;
        if (fv.block.size() == kFrameBlock && (fv.block[0] != 1 || !allZero(fv.block, 7, kFrameBlock)))
            error("frame block " + hex(fv.block) + " is not {1, 6 bytes, 7 x 0}");
        const uint64_t step = frameStep(f, 1);
        if (step > 0) {
            const uint64_t groups = r.frameBytes / step;
            // With 12 frame bytes and a step of 4 there are 3 groups: 3 pixels in colour mode 4,
            // otherwise 3 times the group size.
            fv.paddedWidth = static_cast<int>(f.colourMode == 4 ? groups : groups * f.groupSize());
            if (auto u = unpackPixels(f, 0, fv.paddedWidth, 1, fv.pixels)) fv.image = std::move(u->image);
        }
        v.frame = std::move(fv);
    }
    v.background = b[r.restPos];
    v.areaCount = b[r.restPos + 1];
    // Has to come before the background check, which looks at the kinds of the decoded areas.
    decodeRecords(b, r, data, f, v, true);
    const bool listed = std::any_of(v.areas.begin(), v.areas.end(), [](const AreaView& a) { return a.kind == 11; });
    // The background byte must be 1 if at least one area has kind 11 and 0 if none has. A mismatch
    // is reported, but the decoded view is kept.
    if (v.background != (listed ? 1 : 0)) {
        error("background byte " + num(v.background) + ", but " +
              (listed ? std::string("a kind-11 area is listed") : std::string("no kind-11 area is listed")));
    }
    return v;
}

}  // namespace cardsim

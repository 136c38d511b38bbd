/*
 * Handles the commands that add, replace and delete dynamic areas and sound items on the simulated
 * card. Each handler checks its whole payload first and changes the DynamicAreas state only when
 * everything fits, so a refused command leaves areas and sounds as they were. Generation 5 add
 * records are decoded here, while generation 6 ones go through the recordG6 hook that
 * installDynamicAreas sets. When showDir is set, stored pages are also written as PNG files, which
 * erase removes together with their area.
 */
#include "cardsim/DynamicAreas.h"

#include <unistd.h>

#include <cstdio>

#include "cardsim/CardSim.h"
#include "cardsim/PngWriter.h"

namespace cardsim {

namespace {

constexpr uint8_t kGroup = 0xA7;
constexpr size_t kHead = 5;
// A 4-byte length field followed by 13 parameter bytes.
constexpr size_t kPageHeader = 17;

Answer refuse(uint16_t code, const std::string& why) {
    Answer a = Answer::refuse(code);
    a.note = std::string(dynamicErrorName(code)) + ": " + why;
    return a;
}

// Starts from a fresh result, so fields decoded before the failure are not handed out.
DynamicDecode failed(uint16_t code, const std::string& why) {
    DynamicDecode d;
    d.error = code;
    d.why = why;
    return d;
}

// The size test comes first because the later reads need five bytes. Bytes 1 and 2, the group and
// code, are not compared here.
bool headOk(const Bytes& p) { return p.size() >= kHead && p[0] == 0x01 && get16(p, 3) == 0; }

std::string num(size_t v) { return std::to_string(v); }

// The record after the program list, with n ids taken: error 0 or the first failure.
DynamicDecode decodeG5With(const Bytes& p, size_t n, const ScreenFormat& f) {
    DynamicDecode d;
    DynamicArea& a = d.area;
    // 16 bytes before the ids, 2 per id, then 5 for the option and reserved field, 9 for kind and
    // rectangle, and 3 for frame flag and page count. Once this holds, the reads up to the first
    // page stay in bounds.
    const size_t fixedEnd = 33 + 2 * n;
    if (p.size() < fixedEnd) return failed(kDynErrDataLen, "record of " + num(p.size()) + " bytes is too short");
    a.id = p[9];
    a.optionByte = p[10];
    a.optionWord = get16(p, 11);
    a.noProgramList = p[13];
    a.programCount = get16(p, 14);
    // n comes from the caller, not from the flag at p[13], so that decodeDynamicAreaG5 can try the
    // same bytes with and without ids.
    for (size_t i = 0; i < n; ++i) a.programIds.push_back(get16(p, 16 + 2 * i));
    size_t at = 16 + 2 * n;
    a.optionByte2 = p[at];
    if (get32(p, at + 1) != 0) return failed(kDynErrReserved, "reserved u32 not 0");
    at += 5;
    if (p[at] != 16) return failed(kDynErrKind, "area kind " + num(p[at]) + ", not 16");
    a.x = get16(p, at + 1);
    a.y = get16(p, at + 3);
    a.width = get16(p, at + 5);
    a.height = get16(p, at + 7);
    at += 9;
    if (p[at] != 0) return failed(kDynErrReserved, "frame flag " + num(p[at]) + ", not 0");
    const uint16_t pageCount = get16(p, at + 1);
    at += 3;
    if (a.width == 0 || a.height == 0) return failed(kDynErrGeometry, "area of width or height 0");
    // Each page must have exactly this packed size for the full area, even if the page states a
    // smaller width.
    const uint64_t expected = packedSize(f, a.x, a.width, a.height);
    if (expected == 0) return failed(kDynErrGeometry, "the screen packs no pixels");
    for (uint16_t k = 0; k < pageCount; ++k) {
        const std::string page = "page " + num(k);
        if (p.size() - at < kPageHeader) return failed(kDynErrPageHeader, page + " header runs past the payload");
        const uint32_t field = get32(p, at);
        // The field counts the 13 parameter bytes and the pixels but not itself: 141 means 128
        // pixel bytes, and the page takes 145 in all. Testing for less than 13 first keeps the
        // subtraction from wrapping.
        if (field < 13 || field - 13 > p.size() - at - kPageHeader)
            return failed(kDynErrPageHeader, page + " length " + num(field) + " runs past the payload");
        DynamicPage pg;
        pg.params.assign(p.begin() + static_cast<long>(at + 4), p.begin() + static_cast<long>(at + kPageHeader));
        if (pg.params[0] != 0 || pg.params[9] != 0 || pg.params[10] != 0 || pg.params[11] != 0 || pg.params[12] != 0)
            return failed(kDynErrPageHeader, page + " parameter byte 0 or 9-12 not 0");
        pg.effect = pg.params[1];
        pg.width = get16(pg.params, 7);
        if (pg.width > a.width)
            return failed(kDynErrPageWidth, page + " width " + num(pg.width) + " above " + num(a.width));
        const size_t len = field - 13;
        if (len != expected)
            return failed(kDynErrPixels, page + " has " + num(len) + " bytes, the screen packs " + num(expected));
        // Moves past the header, so the pixels start at the current position.
        at += kPageHeader;
        pg.pixels.assign(p.begin() + static_cast<long>(at), p.begin() + static_cast<long>(at + len));
        at += len;
        a.pages.push_back(std::move(pg));
    }
    // The page count and the payload end must agree. This also makes a reading with the wrong
    // number of ids unlikely to pass in decodeDynamicAreaG5.
    if (at != p.size()) return failed(kDynErrLeftOver, num(p.size() - at) + " bytes after the last page");
    return d;
}

Answer onAdd(const Request& r, CardState& s) {
    DynamicAreas& dyn = s.ext<DynamicAreas>();
    // Generation 6 payloads have another layout; with no hook set the request is passed on instead
    // of refused.
    if (s.identity.generation6()) return dyn.recordG6 ? dyn.recordG6(r, s) : Answer::pass();
    const ScreenFormat f = dyn.format(s.identity.typeWord);
    DynamicDecode d = decodeDynamicAreaG5(r.command, f);
    if (d.error != 0) return refuse(d.error, d.why);
    // Id and page count are copied out because the area is moved away before the report.
    const uint8_t id = d.area.id;
    const size_t pages = d.area.pages.size();
    dyn.store(std::move(d.area), f);
    if (dyn.report) dyn.report("dynamic area " + num(id) + ": " + num(pages) + " page(s)");
    return Answer::ack();
}

// Byte 5 is a count followed by that many ids, or 0xFF for all areas with no ids after it. Count 2
// needs an 8-byte command; 128 to 254 are refused. An id that is not stored is ignored and still
// acknowledged.
Answer onDelete(const Request& r, CardState& s) {
    const Bytes& p = r.command;
    if (!headOk(p) || p.size() < 6) return refuse(kDynErrHead, "not a delete command");
    const uint8_t count = p[5];
    size_t n = 0;
    if (count == 0xFF) n = 0;
    else if (count <= 127) n = count;
    else return refuse(kDynErrDeleteCount, "count " + num(count));
    if (p.size() != 6 + n)
        return refuse(kDynErrDeleteCount, "count " + num(count) + " with " + num(p.size() - 6) + " id bytes");
    DynamicAreas& dyn = s.ext<DynamicAreas>();
    if (count == 0xFF) {
        // The ids are collected first because erase removes entries from the map, which would
        // invalidate the iterator of a loop running over it.
        std::vector<uint8_t> ids;
        for (auto& kv : dyn.areas) ids.push_back(kv.first);
        for (uint8_t id : ids) dyn.erase(id);
        ++dyn.deletesAll;
        if (dyn.report) dyn.report("dynamic areas: all deleted");
    } else {
        for (size_t i = 0; i < n; ++i) dyn.erase(p[6 + i]);
        if (dyn.report) dyn.report("dynamic areas: " + num(n) + " id(s) deleted");
    }
    // Redraws the combined picture without the deleted areas; deleting the last one removes the
    // file.
    if (!dyn.showDir.empty() && s.identity.generation6()) writeDynamicScreen(dyn, dyn.format(s.identity.typeWord));
    return Answer::ack();
}

// One SoundRecord at p[at]: DataLen (already read) must be T + 20.
bool takeSound(const Bytes& p, size_t& at, uint32_t dataLen, SoundItem& item, std::string& why) {
    // The record is 16 settings bytes, a 4-byte text length T and T text bytes. The caller must
    // pass at no greater than the payload size. On failure neither at nor item has changed.
    if (p.size() - at < 20) {
        why = "sound record runs past the payload";
        return false;
    }
    const uint32_t t = get32(p, at + 16);
    // Comparing with what remains, instead of adding to at, keeps a huge length from wrapping.
    if (t > p.size() - at - 20) {
        why = "text of " + num(t) + " bytes runs past the payload";
        return false;
    }
    // Two lengths describe the same text and must agree: 5 text bytes need DataLen 25, and at then
    // moves on by 25.
    if (dataLen != t + 20u) {
        why = "DataLen " + num(dataLen) + " for a text of " + num(t) + " bytes";
        return false;
    }
    item.settings.assign(p.begin() + static_cast<long>(at), p.begin() + static_cast<long>(at + 16));
    item.text.assign(p.begin() + static_cast<long>(at + 20), p.begin() + static_cast<long>(at + 20 + t));
    at += 20 + t;
    return true;
}

Answer onSoundInsert(const Request& r, CardState& s) {
    const Bytes& p = r.command;
    if (!headOk(p)) return refuse(kDynErrHead, "not a sound insert");
    if (p.size() < 14) return refuse(kDynErrSoundLength, "insert of " + num(p.size()) + " bytes");
    if (get16(p, 7) != 0 || p[9] != 0) return refuse(kDynErrReserved, "insert bytes 7-9 not 0");
    SoundItem item;
    size_t at = 14;
    std::string why;
    if (!takeSound(p, at, get32(p, 10), item, why)) return refuse(kDynErrSoundLength, why);
    if (at != p.size()) return refuse(kDynErrLeftOver, num(p.size() - at) + " bytes after the record");
    DynamicAreas& dyn = s.ext<DynamicAreas>();
    // State is touched only from here on, after the last check that can refuse.
    dyn.insertFirst = p[5];
    dyn.insertSecond = p[6];
    dyn.sounds.push_back(std::move(item));
    // The size is read from the stored item, since the local one has been moved from.
    if (dyn.report) dyn.report("sound item inserted (" + num(dyn.sounds.back().text.size()) + " text bytes)");
    return Answer::ack();
}

Answer onSoundUpdate(const Request& r, CardState& s) {
    const Bytes& p = r.command;
    if (!headOk(p) || p.size() < 7) return refuse(kDynErrHead, "not a sound update");
    // Collected locally so that a bad item in the middle leaves the current list untouched.
    std::vector<SoundItem> items;
    size_t at = 7;
    // Items are read until the payload ends and the count is compared afterwards. Each round
    // consumes at least 25 bytes, so the loop ends.
    while (at < p.size()) {
        if (p.size() - at < 5) return refuse(kDynErrSoundLength, "item " + num(items.size()) + " cut short");
        SoundItem item;
        item.item = p[at];
        const uint32_t dataLen = get32(p, at + 1);
        at += 5;
        std::string why;
        if (!takeSound(p, at, dataLen, item, why))
            return refuse(kDynErrSoundLength, "item " + num(items.size()) + ": " + why);
        items.push_back(std::move(item));
    }
    if (items.size() != p[6])
        return refuse(kDynErrSoundCount, "count " + num(p[6]) + " with " + num(items.size()) + " items");
    DynamicAreas& dyn = s.ext<DynamicAreas>();
    dyn.updateValue = p[5];
    // Replaces the whole list, unlike an insert, which appends. A count of 0 with no items clears
    // it.
    dyn.sounds = std::move(items);
    if (dyn.report) dyn.report("sound items replaced (" + num(dyn.sounds.size()) + ")");
    return Answer::ack();
}

}  // namespace

const char* dynamicErrorName(uint16_t code) {
    switch (code) {
    case kDynErrHead: return "bad command head";
    case kDynErrDataLen: return "bad DataLen";
    case kDynErrKind: return "bad area kind";
    case kDynErrReserved: return "reserved byte not 0";
    case kDynErrProgramIds: return "program ids disagree with NoProgramList";
    case kDynErrPageHeader: return "bad page header";
    case kDynErrPageWidth: return "page wider than the area";
    case kDynErrPixels: return "page not the packed size";
    case kDynErrLeftOver: return "bytes left over";
    case kDynErrDeleteCount: return "bad delete count";
    case kDynErrSoundLength: return "bad sound length";
    case kDynErrSoundCount: return "bad sound item count";
    case kDynErrGeometry: return "bad area geometry";
    case kDynErrPageSection: return "page section does not tile";
    case kDynErrDuplicateId: return "area id twice";
    case kDynErrFrameLength: return "frame length unreadable";
    default: return "refused";
    }
}

DynamicDecode decodeDynamicAreaG5(const Bytes& p, const ScreenFormat& f) {
    if (!headOk(p)) return failed(kDynErrHead, "head not 01 A7 00 00 00");
    if (p.size() < 33) return failed(kDynErrDataLen, "record of " + num(p.size()) + " bytes is too short");
    // DataLen counts from byte 9, so the shortest record of 33 bytes states 24. The size test
    // above keeps the subtraction from wrapping.
    if (get32(p, 5) != p.size() - 9)
        return failed(kDynErrDataLen, "DataLen " + num(get32(p, 5)) + " for " + num(p.size() - 9) + " bytes");
    const uint16_t count = get16(p, 14);
    const size_t n = p[13] == 0 ? count : 0;
    DynamicDecode d = decodeG5With(p, n, f);
    // If the flag at p[13] says ids follow but none were sent, the first reading takes later
    // fields as ids and fails with a misleading error. Reading again with the opposite choice
    // finds this: with flag 0, count 3 and no ids, the second try uses n = 0 and succeeds, so the
    // program list is reported. If both readings fail, the first error stands.
    if (d.error != 0 && count != 0) {
        // Read the other way round, does it decode? Then the list is what is wrong.
        DynamicDecode other = decodeG5With(p, n == 0 ? count : 0, f);
        if (other.error == 0)
            return failed(kDynErrProgramIds, p[13] == 0 ? "NoProgramList 0 but no ids" : "ids sent with NoProgramList set");
    }
    return d;
}

// Writing and erasing both build names here, for instance dyn-3-0.png for the first page of area
// 3; they must match for old files to be found.
std::string DynamicAreas::pngPath(uint8_t id, size_t k) const {
    return showDir + "/dyn-" + std::to_string(id) + "-" + std::to_string(k) + ".png";
}

void DynamicAreas::erase(uint8_t id) {
    auto it = areas.find(id);
    if (it == areas.end()) return;
    if (!showDir.empty()) {
        // The page count comes from the stored area, so the files have to go before the map entry
        // does.
        for (size_t k = 0; k < it->second.pages.size(); ++k) ::unlink(pngPath(id, k).c_str());
    }
    areas.erase(it);
}

ScreenFormat DynamicAreas::format(uint16_t typeWord) const {
    return ScreenFormat::forController(colourMode, typeWord, dualPixel);
}

void DynamicAreas::store(DynamicArea area, const ScreenFormat& f) {
    const uint8_t id = area.id;
    // Erasing first matters when the new area has fewer pages: replacing three pages by one would
    // otherwise leave two old pictures behind.
    erase(id);
    if (!showDir.empty() && makeDirectories(showDir)) {
        for (size_t k = 0; k < area.pages.size(); ++k) {
            const std::optional<Unpacked> u = unpackPixels(f, area.x, area.width, area.height, area.pages[k].pixels);
            // A page that cannot be unpacked just gets no picture; the area is stored all the
            // same.
            if (u) writePng(pngPath(id, k), u->image);
        }
    }
    areas[id] = std::move(area);
}

void installDynamicAreas(CardSim& sim, std::function<void(const std::string&)> report) {
    // The hook is set before the handlers are registered, so the first generation 6 add already
    // finds it.
    sim.withState([&](CardState& s) {
        s.ext<DynamicAreas>().report = std::move(report);
        s.ext<DynamicAreas>().recordG6 = acceptDynamicAreasG6;
        return 0;
    });
    sim.on(kGroup, 0x00, onAdd);
    sim.on(kGroup, 0x01, onDelete);
    sim.on(kGroup, 0x02, onSoundUpdate);
    sim.on(kGroup, 0x07, onSoundInsert);
}

}  // namespace cardsim

/*
 * Decodes program files as they arrive in the card's file store and keeps the latest view of each
 * under its name. installProgramFiles hooks onStored into the store; onStored picks the path for
 * the card's generation, decodes, reports through the callback, writes pictures when a directory
 * is set, and then files the view for programView and programNames to read. A generation-6 program
 * needs a second file, so the arrival of either half triggers decoding. The screen, directory and
 * moment settings live in the same ProgramFiles state, and a change to them does not redo views
 * already decoded.
 */
#include "cardsim/ProgramFiles.h"

#include <cstdio>
#include <cstdlib>

#include "cardsim/CardSim.h"
#include "cardsim/ClockSensorRecords.h"
#include "cardsim/ClockSensorShow.h"
#include "cardsim/FileStores.h"
#include "cardsim/ProgramFileG5.h"
#include "cardsim/ProgramFileG6.h"
#include "cardsim/ProgramShow.h"

namespace cardsim {

namespace {

void say(const ProgramFiles& pf, const std::string& line) {
    // The callback is optional; without one, decoding still runs and the views are still kept.
    if (pf.report) pf.report(line);
}

size_t pageCount(const ProgramView& v) {
    size_t n = 0;
    for (const auto& a : v.areas) n += a.pages.size();
    return n;
}

// Makes file text fit inside a quoted report line. The quote and the backslash are escaped along
// with the unprintable bytes, so the closing quote and the escapes stay unambiguous: the bytes 41
// 22 0A come out as A\x22\x0A.
std::string printableText(const Bytes& b) {
    std::string s;
    for (uint8_t c : b) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            s += static_cast<char>(c);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            s += esc;
        }
    }
    return s;
}

// One line for a generation-6 program: what it holds, or its first failed check.
std::string summaryG6(const ProgramView& v) {
    std::string line = "with \"" + v.dataName + "\": ";
    if (!v.ok()) {
        // Only the first error is spelled out, so the order of v.errors decides what the reader
        // sees; decodeG6 relies on this.
        line += "error: " + v.errors.front();
        if (v.errors.size() > 1) line += " (and " + std::to_string(v.errors.size() - 1) + " more)";
        return line;
    }
    line += std::to_string(v.areas.size()) + " areas, " + std::to_string(pageCount(v)) + " pages";
    for (size_t k = 0; k < v.areas.size(); ++k) {
        const AreaView& a = v.areas[k];
        line += "; area " + std::to_string(k) + " kind " + std::to_string(a.kind) + " " + std::to_string(a.width) +
                "x" + std::to_string(a.height) + " at " + std::to_string(a.x) + "," + std::to_string(a.y) + ", " +
                std::to_string(a.pages.size()) + " pages";
        if (a.hasSound) line += ", sound " + hex(a.soundSettings) + " \"" + printableText(a.soundText) + "\"";
    }
    return line;
}

// Takes the view by mutable reference because showProgram records the written paths in v.shown.
// Callers therefore run this before moving the view into pf.views. An empty showDir turns pictures
// off.
void show(ProgramFiles& pf, ProgramView& v, const std::string& head) {
    if (pf.showDir.empty()) return;
    std::string why;
    if (showProgram(v, pf.showDir, &why)) {
        say(pf, head + std::to_string(v.shown.size()) + " PNGs in " + pf.showDir + "/" + v.name);
    } else {
        say(pf, head + "not shown: " + why);
    }
}

ScreenFormat screenOf(const ProgramFiles& pf, const CardState& s) {
    // A screen given through setProgramScreen wins; otherwise the format is derived from the
    // card's own type word at each decode.
    return pf.screenSet ? pf.screen : ScreenFormat::forController(2, s.identity.typeWord, 1);
}

// A generation-6 program file with the data file it needs, once both are in
// the store; until then its view says what is missing.
void decodeG6(const std::string& name, const StoredFile& program, CardState& s) {
    ProgramFiles& pf = s.ext<ProgramFiles>();
    const FileStore& ofs = s.ext<FileStores>().ofs;
    const std::string dataName = dataNameOf(name);
    const auto data = ofs.files.find(dataName);
    ProgramView v;
    // Without the data file a minimal view is still stored, so programView can explain what is
    // wanted. When the data file arrives, onStored decodes again and replaces this view.
    if (data == ofs.files.end()) {
        v.name = name;
        v.generation = 6;
        v.bytes = program.bytes;
        v.screen = screenOf(pf, s);
        v.dataName = dataName;
        v.crcOk = programCrcOk(program.bytes);
        // The stored CRC is the last four bytes. The size test keeps the unsigned subtraction from
        // wrapping on a shorter file.
        if (program.bytes.size() >= 4) v.crc = get32(program.bytes, program.bytes.size() - 4);
        v.errors.push_back(dataName.empty() ? "a name of " + std::to_string(name.size()) + " characters has no data file"
                                            : "its data file \"" + dataName + "\" is not in the store");
    } else {
        v = decodeProgramFileG6(program.bytes, data->second.bytes, screenOf(pf, s), name, dataName);
        checkSeparatorUnits(v, s.identity.typeWord);
        composeClockSensors(v, pf.moment);
        // A wrong type does not stop the decode. The message goes in at the front so that
        // summaryG6 prints it ahead of errors found inside the file.
        if (data->second.type != 9)
            v.errors.insert(v.errors.begin(), "data file \"" + dataName + "\" was stored as type " +
                                                  std::to_string(data->second.type) + ", not 9");
    }
    v.type = program.type;
    ++pf.decoded;
    const std::string head = "program \"" + name + "\": ";
    say(pf, head + summaryG6(v));
    // A view built without its data file has no dataBytes and is not shown. Calling showProgram
    // for it would delete the PNGs from an earlier decode and leave nothing useful in their place.
    if (v.dataBytes.size() > 0) show(pf, v, head);
    pf.views[name] = std::move(v);
}

// The hook run for a stored file. On generation 6, type 0 is a program and other types are treated
// as possible data files; on other cards only type 0 matters.
void onStored(const std::string& name, const StoredFile& file, CardState& s) {
    if (s.identity.generation6()) {
        if (file.type == 0) {
            decodeG6(name, file, s);
            return;
        }
        // A data file: every stored program that names it is read again.
        const FileStore& ofs = s.ext<FileStores>().ofs;
        std::vector<std::string> programs;
        for (const auto& [n, f] : ofs.files) {
            // The link is derived from the program's name through dataNameOf, not read from its
            // contents. Several programs may match one data file, and if none does, nothing is
            // decoded or reported.
            if (f.type == 0 && dataNameOf(n) == name) programs.push_back(n);
        }
        for (const auto& n : programs) decodeG6(n, ofs.files.at(n), s);
        return;
    }
    if (file.type != 0) return;
    ProgramFiles& pf = s.ext<ProgramFiles>();
    ProgramView v = decodeProgramFileG5(file.bytes, screenOf(pf, s), name);
    v.type = file.type;
    composeClockSensors(v, pf.moment);
    ++pf.decoded;
    const std::string head = "program \"" + name + "\": ";
    say(pf, head + std::to_string(v.areas.size()) + " areas, " + std::to_string(pageCount(v)) + " pages, " +
                (v.ok() ? "no decode error" : std::to_string(v.errors.size()) + " decode errors"));
    // Unlike the generation-6 summary, each error and note gets its own line here, and pictures
    // are attempted even when there were errors.
    for (const auto& e : v.errors) say(pf, head + "error: " + e);
    for (const auto& n : v.notes) say(pf, head + n);
    show(pf, v, head);
    pf.views[name] = std::move(v);
}

}  // namespace

// Call once per simulator: a second call replaces the callback but appends another onStored, so
// each file would then be decoded twice.
void installProgramFiles(CardSim& sim, std::function<void(const std::string&)> report) {
    sim.withState([&](CardState& s) {
        s.ext<ProgramFiles>().report = std::move(report);
        s.ext<FileStores>().ofsStored.push_back(onStored);
        return 0;
    });
}

void setProgramScreen(CardSim& sim, const ScreenFormat& screen) {
    sim.withState([&](CardState& s) {
        auto& pf = s.ext<ProgramFiles>();
        pf.screen = screen;
        pf.screenSet = true;
        return 0;
    });
}

void setShowDir(CardSim& sim, const std::string& dir) {
    sim.withState([&](CardState& s) { return s.ext<ProgramFiles>().showDir = dir, 0; });
}

void setShowMoment(CardSim& sim, const ShowMoment& moment) {
    sim.withState([&](CardState& s) { return s.ext<ProgramFiles>().moment = moment, 0; });
}

std::optional<ProgramView> programView(CardSim& sim, const std::string& name) {
    return sim.withState([&](CardState& s) -> std::optional<ProgramView> {
        auto& views = s.ext<ProgramFiles>().views;
        auto it = views.find(name);
        if (it == views.end()) return std::nullopt;
        // Returns a copy, so the caller's view does not change when the program is stored again.
        return it->second;
    });
}

std::vector<std::string> programNames(CardSim& sim) {
    return sim.withState([](CardState& s) {
        std::vector<std::string> names;
        for (const auto& e : s.ext<ProgramFiles>().views) names.push_back(e.first);
        return names;
    });
}

// Reads exactly three comma-separated integers: colour mode, pixel mode or controller type, and
// dualPixel. Base 0 lets strtol take decimal, 0x hex or leading-zero octal, so "1,0x5,0" gives
// colour mode 1, pixel mode 5 and dualPixel 0.
std::optional<ScreenFormat> parseScreen(const std::string& text) {
    int v[3];
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t end = text.find(',', pos);
        const std::string part = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // The first two parts must end at a comma and the third must not, which rejects both "1,3"
        // and "1,3,0,0". An empty part needs its own test because strtol would read it as 0 with
        // nothing left over.
        if (part.empty() || (i < 2) != (end != std::string::npos)) return std::nullopt;
        char* stop = nullptr;
        const long n = std::strtol(part.c_str(), &stop, 0);
        // The range is checked while the value is still a long, before the narrowing to int.
        if (*stop != '\0' || n < -0x10000 || n > 0x10000) return std::nullopt;
        v[i] = static_cast<int>(n);
        pos = end + 1;
    }
    if (v[0] < 1 || v[0] > 4 || v[1] < 0 || v[1] > 0xFFFF) return std::nullopt;
    ScreenFormat f;
    f.colourMode = v[0];
    // A pixel mode, or a controller type whose mode the card's table gives.
    const bool mode = v[1] == 0 || v[1] == 3 || v[1] == 4 || v[1] == 5;
    f.pixelMode = mode ? v[1] : pixelModeOrZero(static_cast<uint16_t>(v[1]));
    f.dualPixel = v[2];
    return f;
}

}  // namespace cardsim

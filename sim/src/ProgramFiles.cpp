#include "cardsim/ProgramFiles.h"

#include <cstdlib>

#include "cardsim/CardSim.h"
#include "cardsim/ClockSensorShow.h"
#include "cardsim/FileStores.h"
#include "cardsim/ProgramFileG5.h"
#include "cardsim/ProgramShow.h"

namespace cardsim {

namespace {

void say(const ProgramFiles& pf, const std::string& line) {
    if (pf.report) pf.report(line);
}

size_t pageCount(const ProgramView& v) {
    size_t n = 0;
    for (const auto& a : v.areas) n += a.pages.size();
    return n;
}

void onStored(const std::string& name, const StoredFile& file, CardState& s) {
    if (file.type != 0) return;
    ProgramFiles& pf = s.ext<ProgramFiles>();
    ProgramView v;
    if (s.identity.generation6()) {
        v.name = name;
        v.generation = 6;
        v.bytes = file.bytes;
        v.screen = pf.screen;
        v.crcOk = programCrcOk(file.bytes);
        if (file.bytes.size() >= 4) v.crc = get32(file.bytes, file.bytes.size() - 4);
        if (!v.crcOk) v.errors.push_back("the file does not end with its CRC-32");
        v.notes.push_back("generation 6: only the CRC-32 is checked");
    } else {
        v = decodeProgramFileG5(file.bytes, pf.screen, name);
    }
    v.type = file.type;
    composeClockSensors(v, pf.moment);
    ++pf.decoded;
    const std::string head = "program \"" + name + "\": ";
    if (v.generation == 5) {
        say(pf, head + std::to_string(v.areas.size()) + " areas, " + std::to_string(pageCount(v)) + " pages, " +
                    (v.ok() ? "no decode error" : std::to_string(v.errors.size()) + " decode errors"));
    }
    for (const auto& e : v.errors) say(pf, head + "error: " + e);
    for (const auto& n : v.notes) say(pf, head + n);
    if (!pf.showDir.empty() && v.generation == 5) {
        std::string why;
        if (showProgram(v, pf.showDir, &why)) {
            say(pf, head + std::to_string(v.shown.size()) + " PNGs in " + pf.showDir + "/" + name);
        } else {
            say(pf, head + "not shown: " + why);
        }
    }
    pf.views[name] = std::move(v);
}

}  // namespace

void installProgramFiles(CardSim& sim, std::function<void(const std::string&)> report) {
    sim.withState([&](CardState& s) {
        s.ext<ProgramFiles>().report = std::move(report);
        s.ext<FileStores>().ofsStored.push_back(onStored);
        return 0;
    });
}

void setProgramScreen(CardSim& sim, const ScreenFormat& screen) {
    sim.withState([&](CardState& s) { return s.ext<ProgramFiles>().screen = screen, 0; });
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

std::optional<ScreenFormat> parseScreen(const std::string& text) {
    int v[3];
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t end = text.find(',', pos);
        const std::string part = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (part.empty() || (i < 2) != (end != std::string::npos)) return std::nullopt;
        char* stop = nullptr;
        const long n = std::strtol(part.c_str(), &stop, 0);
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

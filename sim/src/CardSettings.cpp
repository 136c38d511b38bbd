/*
 * Registers one handler with the simulated card for each control command in a table of settings. A
 * handler checks the size of the request's data, stores it in the CardSettings kept in the card's
 * state, reports a line of text and acknowledges. Data of the wrong size is refused before
 * anything is stored or reported. installCardState sets up these handlers together with the file
 * stores, program files and dynamic areas, all given the same report function.
 */
#include "cardsim/CardSettings.h"
#include "cardsim/DynamicAreas.h"

#include <cstdio>

#include "cardsim/CardSim.h"
#include "cardsim/FileStores.h"
#include "cardsim/ProgramFiles.h"

namespace cardsim {

namespace {

constexpr uint8_t kControl = 0xA2;
constexpr uint16_t kErrBadSetting = 0x0110;  // setting data of the wrong size

// Lives in the card's state so that the handlers can reach it. An empty report turns the log lines
// off.
struct SettingsLog {
    std::function<void(const std::string&)> report;
};

// Two decimal digits in one byte: 0x25 gives 25. Digits above 9 aren't rejected, so 0x1F also
// gives 25.
int bcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); }

// One setting: its data size (0: any), where it goes, how it reads in the log.
struct Setting {
    // store and describe index the data without checks of their own, so sizeFits must pass first.
    uint8_t code;
    size_t size;
    std::function<void(CardSettings&, const Bytes&)> store;
    std::function<std::string(const Bytes&)> describe;
};

std::string asHex(const Bytes& b) { return hex(b); }

// Needs all 8 bytes. The year comes low pair first: 0x24 0x20 reads as 2024.
std::string clockText(const Bytes& d) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d weekday %d",
                  bcd(d[1]) * 100 + bcd(d[0]), bcd(d[2]), bcd(d[3]), bcd(d[4]), bcd(d[5]), bcd(d[6]),
                  bcd(d[7]));
    return text;
}

// Built once and never changed, because the installed handlers keep references to its entries. A
// new entry with size 0 accepts data of any length unless sizeFits gets a rule for its code. The
// two password entries leave the data out of their log text.
const std::vector<Setting>& settings() {
    static const std::vector<Setting> table = {
        {0x01, 0, [](CardSettings& s, const Bytes&) { ++s.resets; }, [](const Bytes&) { return std::string("reset"); }},
        {0x02, 8, [](CardSettings& s, const Bytes& d) { s.clock = d; },
         [](const Bytes& d) { return "clock set to " + clockText(d); }},
        {0x03, 4, [](CardSettings& s, const Bytes& d) { s.firmware = d; },
         [](const Bytes& d) { return "firmware activation " + asHex(d); }},
        {0x05, 1, [](CardSettings& s, const Bytes& d) { s.screenOn = d[0]; },
         [](const Bytes& d) { return std::string("screen forced ") + (d[0] ? "on" : "off"); }},
        {0x06, 0, [](CardSettings& s, const Bytes& d) { s.timingTable = d; s.timingCancelled = false; },
         [](const Bytes& d) { return "timed on/off table " + asHex(d); }},
        {0x07, 49, [](CardSettings& s, const Bytes& d) { s.brightness = d; },
         [](const Bytes& d) { return "brightness table " + hex(d, 8); }},
        {0x08, 0, [](CardSettings& s, const Bytes&) { s.timingCancelled = true; s.timingTable.clear(); },
         [](const Bytes&) { return std::string("timed on/off table cancelled"); }},
        {0x0D, 2, [](CardSettings& s, const Bytes& d) { s.screenLock = d; },
         [](const Bytes& d) { return "screen lock " + asHex(d); }},
        {0x0E, 0, [](CardSettings& s, const Bytes& d) { s.programLock = d; },
         [](const Bytes& d) { return "program lock " + asHex(d); }},
        {0x10, 12, [](CardSettings& s, const Bytes& d) { s.password = d; },
         [](const Bytes&) { return std::string("password set"); }},
        {0x11, 6, [](CardSettings& s, const Bytes& d) { s.passwordDeleted = d; },
         [](const Bytes&) { return std::string("password deleted"); }},
        {0x12, 2, [](CardSettings& s, const Bytes& d) { s.delayTime = get16(d, 0); },
         [](const Bytes& d) { return "delay time " + std::to_string(get16(d, 0)); }},
        {0x13, 6, [](CardSettings& s, const Bytes& d) { s.buttonFunction = d; },
         [](const Bytes& d) { return "button function " + asHex(d); }},
        {0x14, 11, [](CardSettings& s, const Bytes& d) { s.timingReset = d; },
         [](const Bytes& d) { return "timing reset " + asHex(d); }},
        {0x15, 6, [](CardSettings& s, const Bytes& d) { s.displayMode = d; },
         [](const Bytes& d) { return "display mode " + asHex(d); }},
        {0x1A, 2, [](CardSettings& s, const Bytes& d) { s.speed = get16(d, 0); },
         [](const Bytes& d) { return "speed " + std::to_string(get16(d, 0)); }},
        {0x1B, 2, [](CardSettings& s, const Bytes& d) { s.screenAddress = get16(d, 0); },
         [](const Bytes& d) { return "screen address " + std::to_string(get16(d, 0)); }},
        {0x32, 2, [](CardSettings& s, const Bytes& d) { s.relay = d; },
         [](const Bytes& d) { return "external relay " + asHex(d); }},
        {0x35, 12, [](CardSettings& s, const Bytes& d) { s.volume = d; },
         [](const Bytes& d) { return "global volume " + asHex(d); }},
    };
    return table;
}

// The timed table carries its count first: 1 + 4 x count bytes.
bool sizeFits(const Setting& s, const Bytes& d) {
    // A count of 2 needs 9 bytes, and a count of 0 just the count byte. The empty test must come
    // first, as d[0] is read after it.
    if (s.code == 0x06) return !d.empty() && d.size() == 1 + 4u * d[0];
    if (s.code == 0x0E) return d.size() == 10 || d.size() == 11;
    // These two take no data; the table's 0 alone would let any size through.
    if (s.code == 0x01 || s.code == 0x08) return d.empty();
    return s.size == 0 || d.size() == s.size;
}

}  // namespace

void installCardSettings(CardSim& sim, std::function<void(const std::string&)> report) {
    sim.withState([&](CardState& s) {
        s.ext<CardSettings>();
        // Set before the handlers are registered, so the first request already finds it.
        s.ext<SettingsLog>().report = std::move(report);
        return 0;
    });
    for (const Setting& setting : settings()) {
        // Capturing by reference holds because the table is static and outlives this call.
        sim.on(kControl, setting.code, [&setting](const Request& r, CardState& s) {
            if (!sizeFits(setting, r.data)) return Answer::refuse(kErrBadSetting);
            setting.store(s.ext<CardSettings>(), r.data);
            // Runs after the store and before the acknowledgement, so the setting is already in
            // place when the report is made.
            if (const auto& report = s.ext<SettingsLog>().report) report(setting.describe(r.data));
            return Answer::ack();
        });
    }
}

void installCardState(CardSim& sim, const std::string& persistDir,
                      std::function<void(const std::string&)> report) {
    // report is passed on without a move, since the calls after this one still need it.
    installCardSettings(sim, report);
    installFileStores(sim, persistDir, report);
    installProgramFiles(sim, report);
    installDynamicAreas(sim, report);
}

}  // namespace cardsim

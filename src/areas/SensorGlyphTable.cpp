#include "areas/SensorGlyphTable.h"

#include "areas/KWarea.h"
#include "text/DefaultFonts.h"
#include "text/FontFileLookup.h"

namespace {

const char* const kWindNames[8] = {
    "\xB1\xB1\xB7\xE7",          // north
    "\xB6\xAB\xB1\xB1\xB7\xE7",  // north-east
    "\xB6\xAB\xB7\xE7",          // east
    "\xB6\xAB\xC4\xCF\xB7\xE7",  // south-east
    "\xC4\xCF\xB7\xE7",          // south
    "\xCE\xF7\xC4\xCF\xB7\xE7",  // south-west
    "\xCE\xF7\xB7\xE7",          // west
    "\xCE\xF7\xB1\xB1\xB7\xE7",  // north-west
};

// The unit text of the types that show digits, point and unit.
const char* unitOf(uint8_t type) {
    switch (type) {
    case 1: return "%RH";
    case 2: return "dB";
    case 3:
    case 4: return "ug/m3";
    case 6: return "m/s";
    case 7: return "KPa";
    case 8: return "Km/h";
    case 9: return "Lux";
    case 12: return "/cm3";
    default: return nullptr;
    }
}

void addDigits(std::vector<GlyphEntry>& out, int32_t d) {
    for (char c = '0'; c <= '9'; ++c) out.push_back({std::string(1, c), d});
    out.push_back({".", d});
}

}  // namespace

std::vector<GlyphEntry> sensorGlyphEntries(uint8_t sensorType, uint8_t unitSelector,
                                           int32_t digitSize, int32_t unitSize,
                                           uint8_t titleFlag, const std::string& title) {
    const int32_t d = digitSize;
    const int32_t u = unitSize;
    const bool titled = titleFlag == 1 && !title.empty();
    std::vector<GlyphEntry> out;
    if (sensorType == 0) {
        addDigits(out, d);
        out.push_back({"+", d});
        out.push_back({"-", d});
        if (unitSelector == 0) out.push_back({"\xA1\xE6", u});  // degrees Celsius
        if (unitSelector == 1) out.push_back({"F", u});
    } else if (sensorType == 5) {
        for (const char* name : kWindNames) out.push_back({name, d});
        if (titled) {
            out.push_back({title, d});
        } else if (titleFlag == 0) {
            out.push_back({" ", d});
        }
        out.push_back({"NOD", d});
        return out;
    } else if (const char* unit = unitOf(sensorType)) {
        addDigits(out, d);
        out.push_back({unit, u});
    } else {
        return out;
    }
    if (titled) out.push_back({title, d});
    return out;
}

int32_t buildSensorGlyphTable(std::vector<uint8_t>& out, uint8_t sensorType, uint8_t unitSelector,
                              int32_t digitSize, int32_t unitSize, uint8_t titleFlag,
                              const std::string& title, const std::string& fontPath,
                              uint8_t* areaByte) {
    out.clear();
    if (sensorType == 5 && areaByte != nullptr) *areaByte = 0;
    std::vector<GlyphEntry> entries =
        sensorGlyphEntries(sensorType, unitSelector, digitSize, unitSize, titleFlag, title);
    if (entries.empty()) return 0;
    ZmFontChar builder;
    builder.SetFont(fontPath, digitSize);
    builder.m_entries = std::move(entries);
    const int32_t n = builder.BuildGlyphTable(out);
    if (n <= 0) out.clear();
    return n > 0 ? n : 0;
}

std::string sensorFontFile(const KWarea& area, const std::string& path) {
    if (!path.empty()) return path;
    std::string file = fontFileForFamily(area.m_fontFamily, false, false);
    return file.empty() ? std::string(kDefaultGlyphFontPath) : file;
}

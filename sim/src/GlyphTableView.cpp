#include <cstdio>
#include <cstdlib>

#include "cardsim/ClockSensorView.h"

namespace cardsim {

namespace {
uint32_t at32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
}  // namespace

std::optional<GlyphTableView> readGlyphTable(const uint8_t* data, size_t at, size_t end,
                                             std::vector<std::string>& errors,
                                             const std::string& label) {
    auto error = [&](const std::string& e) {
        errors.push_back(label + ": " + e);
        return std::nullopt;
    };
    if (at > end || end - at < 6) return error("glyph table: fewer than 6 bytes left");
    const uint64_t total = static_cast<uint64_t>(at32(data + at)) + 4;
    if (total > end - at) {
        return error("glyph table: length field " + std::to_string(total - 4) + " runs " +
                     std::to_string(total - (end - at)) + " bytes past its room");
    }
    const size_t n = static_cast<size_t>(data[at + 4] | data[at + 5] << 8);
    if (n == 0) return error("glyph table: count 0");
    const uint64_t first = 6 + 4 * static_cast<uint64_t>(n);
    if (first > total) return error("glyph table: " + std::to_string(n) + " offsets do not fit its length");
    GlyphTableView t;
    t.length = static_cast<size_t>(total);
    uint64_t expect = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t off = at32(data + at + 6 + 4 * i);
        t.offsets.push_back(off);
        if (off != expect) {
            return error("glyph table: offset " + std::to_string(i) + " is " + std::to_string(off) +
                         ", the records before it end at " + std::to_string(expect));
        }
        const uint64_t r = first + off;
        if (r + 3 > total) return error("glyph table: record " + std::to_string(i) + " starts past its end");
        GlyphView g;
        g.bytesPerRow = data[at + r];
        g.width = data[at + r + 1];
        g.height = data[at + r + 2];
        if (g.bytesPerRow != (g.width + 7) / 8) {
            return error("glyph table: record " + std::to_string(i) + " has " + std::to_string(g.bytesPerRow) +
                         " bytes a row for width " + std::to_string(g.width));
        }
        const uint64_t len = 3 + static_cast<uint64_t>(g.bytesPerRow) * g.height;
        if (r + len > total) return error("glyph table: record " + std::to_string(i) + " runs past its end");
        g.rows.assign(data + at + r + 3, data + at + r + len);
        t.glyphs.push_back(std::move(g));
        expect += len;
    }
    if (first + expect != total) {
        return error("glyph table: records end " + std::to_string(total - first - expect) +
                     " bytes before its length field says");
    }
    return t;
}

bool parseClockTime(const std::string& text, ShowMoment& m) {
    int y, mo, d, h, mi, s;
    char tail;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || s < 0 || s > 59) {
        return false;
    }
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return false;
    m.year = y;
    m.month = mo;
    m.day = d;
    m.hour = h;
    m.minute = mi;
    m.second = s;
    return true;
}

size_t unitColourLength(const ScreenFormat& f) {
    if (f.colourMode != 4) return 2;
    return f.pixelMode == 3 ? 3 : 5;
}

std::vector<std::string> sensorGlyphTexts(uint8_t type, uint8_t selector) {
    std::vector<std::string> t;
    auto digits = [&] {
        for (char c = '0'; c <= '9'; ++c) t.push_back(std::string(1, c));
        t.push_back(".");
    };
    const char* unit = nullptr;
    switch (type) {
        case 0:
            digits();
            t.push_back("+");
            t.push_back("-");
            if (selector == 0) t.push_back("\xA1\xE6");
            if (selector == 1) t.push_back("F");
            return t;
        case 1: unit = "%RH"; break;
        case 2: unit = "dB"; break;
        case 3:
        case 4: unit = "ug/m3"; break;
        case 5:
            return {"\xB1\xB1\xB7\xE7", "\xB6\xAB\xB1\xB1\xB7\xE7", "\xB6\xAB\xB7\xE7", "\xB6\xAB\xC4\xCF\xB7\xE7",
                    "\xC4\xCF\xB7\xE7", "\xCE\xF7\xC4\xCF\xB7\xE7", "\xCE\xF7\xB7\xE7", "\xCE\xF7\xB1\xB1\xB7\xE7"};
        case 6: unit = "m/s"; break;
        case 7: unit = "KPa"; break;
        case 8: unit = "Km/h"; break;
        case 9: unit = "Lux"; break;
        case 12: unit = "/cm3"; break;
        default: return t;
    }
    digits();
    t.push_back(unit);
    return t;
}

}  // namespace cardsim

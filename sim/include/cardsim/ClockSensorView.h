#pragma once
// What the card reads from clock and sensor area records: the background, the
// display units with their glyph tables, the analog hands, the counter, the
// sensor settings; and what it shows at a given time, count or reading.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cardsim/Bytes.h"
#include "cardsim/PixelFormat.h"

namespace cardsim {

// One glyph of a glyph table: rows of bytesPerRow bytes, leftmost pixel in bit 7.
struct GlyphView {
    int bytesPerRow = 0, width = 0, height = 0;
    Bytes rows;
    bool bit(int x, int y) const { return (rows[static_cast<size_t>(y) * bytesPerRow + x / 8] >> (7 - x % 8)) & 1; }
};

struct GlyphTableView {
    size_t length = 0;  // whole table, its 4-byte length field included
    std::vector<uint32_t> offsets;
    std::vector<GlyphView> glyphs;  // in offset order
};

// Reads the table that starts at data[at] and must end by `end`; strict:
// length field = total - 4, count, offsets from the first record that follow
// each record's 3 + bytesPerRow x height bytes, bytesPerRow = (width + 7) / 8,
// the last record ending where the length field says. Problems go to errors
// (with label in front); nullopt when it does not parse.
std::optional<GlyphTableView> readGlyphTable(const uint8_t* data, size_t at, size_t end,
                                             std::vector<std::string>& errors,
                                             const std::string& label);

struct ClockUnitView {
    uint16_t x = 0, y = 0;  // relative to the area
    uint8_t code = 0;       // 0 year ... 7 week, 8 analog, 9 counter, 12 separator
    uint8_t align = 0;
    Bytes colour;           // the colour group, its last byte the flag
    uint8_t flag() const { return colour.empty() ? 0 : colour.back(); }
    std::optional<GlyphTableView> table;
    // Composed: which glyph of the table each cell shows, left to right.
    std::vector<int> shown;
};

struct ClockView {
    Bytes background;                // packed
    std::optional<RgbaImage> backgroundImage;
    std::vector<ClockUnitView> units;
    Bytes analogUnit;                // 14, 17 or 23 bytes, analog clocks only
    Bytes block;                     // generation 6: the 27 parameter bytes
    Bytes counterParams;             // generation 6: the counter's 22 bytes
};

struct SensorView {
    int generation = 5;
    uint8_t sensorType = 0;       // 0 temperature, 1 humidity or noise (kind 4), generation 6 as sent
    uint8_t unitSelector = 0;
    Bytes display;                // generation 5: the 9 or 7 display bytes
    Bytes params;                 // generation 6: the 8 parameter bytes
    uint8_t titleFlag = 0;
    std::optional<GlyphTableView> table;
    std::vector<int> shown;       // composed glyph indices
};

// When and what the card shows in the pictures (--clock-time, --counter,
// --sensor-value).
struct ShowMoment {
    int year = 2024, month = 6, day = 1, hour = 9, minute = 5, second = 7;
    long counterSeconds = 0;
    double sensorValue = 23.5;
};

// "YYYY-MM-DD HH:MM:SS" into m; false when it is not a valid time.
bool parseClockTime(const std::string& text, ShowMoment& m);

// The unit colour group's length for the screen: 2, 3 or 5 bytes.
size_t unitColourLength(const ScreenFormat& f);

// Texts (GBK) of a sensor type's glyphs, in table order, without the title.
// Empty for a type without glyphs.
std::vector<std::string> sensorGlyphTexts(uint8_t sensorType, uint8_t unitSelector);

}  // namespace cardsim

/*
 * Draws what clock and sensor areas show at a given moment. composeClockSensors() visits the areas
 * of a program and changes them in place: the picture goes to `composed`, and the glyph indices of
 * digital units, counters and sensors to `shown`. A clock starts from its decoded background, or
 * from black without one; a sensor starts from black. Values are first turned into glyph indices,
 * then drawn from left to right, and pixels outside the area are dropped in plot().
 */
#include "cardsim/ClockSensorShow.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace cardsim {

namespace {

// The default is red, the same as palette index 1; sensor readings are drawn in it.
struct Rgb {
    uint8_t r = 255, g = 0, b = 0;
};

Rgb paletteColour(uint32_t index) {
    // Bit 0 is red, bit 1 green, bit 2 blue: index 3 gives yellow, 0 black. Higher bits are
    // ignored.
    return {static_cast<uint8_t>(index & 1 ? 255 : 0), static_cast<uint8_t>(index & 2 ? 255 : 0),
            static_cast<uint8_t>(index & 4 ? 255 : 0)};
}

// Red sits in the low five bits and blue in the high five. Repeating the top bits below fills the
// full range: 31 becomes 248 | 7 = 255, where a plain shift would stop at 248.
Rgb rgb565(uint16_t v) {
    const int r = v & 31, g = (v >> 5) & 63, b = v >> 11;
    return {static_cast<uint8_t>(r << 3 | r >> 2), static_cast<uint8_t>(g << 2 | g >> 4),
            static_cast<uint8_t>(b << 3 | b >> 2)};
}

// The colour a unit's colour group asks for.
Rgb groupColour(const Bytes& g) {
    // The group's length tells its format. Any other length falls to the palette by its first
    // byte, as with a counter's two bytes, and an empty group gives red.
    if (g.size() == 3) return rgb565(static_cast<uint16_t>(g[0] | g[1] << 8));
    if (g.size() == 5) return {g[0], g[1], g[2]};
    return paletteColour(g.empty() ? 1 : g[0]);
}

RgbaImage blackImage(int w, int h) {
    RgbaImage img(w, h);
    // Sets just the alpha bytes; black relies on a new image having zero colour bytes.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

void plot(RgbaImage& img, int x, int y, Rgb c) {
    // The clipping for all drawing here, so glyphs and hands may be placed partly outside the
    // area.
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint8_t* p = img.at(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
}

void drawGlyph(RgbaImage& img, const GlyphView& g, int x, int y, bool litIsOne, Rgb c) {
    for (int row = 0; row < g.height; ++row) {
        for (int col = 0; col < g.width; ++col) {
            // Unlit pixels are left alone, so the background shows between the strokes.
            if (g.bit(col, row) == litIsOne) plot(img, x + col, y + row, c);
        }
    }
}

void line(RgbaImage& img, double x0, double y0, double x1, double y1, Rgb c) {
    // Adding 1 avoids a division by zero for a line of no length and keeps the step below one
    // pixel, so the line has no gaps.
    const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        plot(img, static_cast<int>(std::lround(x0 + (x1 - x0) * t)), static_cast<int>(std::lround(y0 + (y1 - y0) * t)), c);
    }
}

int weekdayMondayZero(int y, int m, int d) {
    // Sakamoto's method gives Sunday = 0.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count to the year before, which puts the leap day at the end. For 1
    // January 2024: 2023 + 505 - 20 + 5 + 0 + 1 = 2514, remainder 1, a Monday, returned as 0. The
    // month must be 1 to 12, as it indexes the table.
    if (m < 3) y -= 1;
    const int sunday0 = (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
    return (sunday0 + 6) % 7;
}

std::vector<int> digitsOf(long value, int cells) {
    std::vector<int> out(static_cast<size_t>(cells));
    // Filled from the right, so short values get leading zeros and long ones lose their top
    // digits: 7 in two cells gives 0, 7, and 1234 in three gives 2, 3, 4.
    for (int i = cells - 1; i >= 0; --i) {
        out[static_cast<size_t>(i)] = static_cast<int>(value % 10);
        value /= 10;
    }
    return out;
}

// The glyph indices a unit shows at the moment.
std::vector<int> unitCells(const ClockUnitView& u, const ShowMoment& m) {
    switch (u.code) {
        case 0: return digitsOf(m.year, 4);
        case 1:
            // A table of 12 holds month names, so one glyph is shown; any other is read as digits.
            if (u.table && u.table->glyphs.size() == 12) return {m.month - 1};
            return digitsOf(m.month, 2);
        case 2: return digitsOf(m.day, 2);
        case 3: {
            int h = m.hour;
            // Flag 1 asks for the 12-hour clock: 0 and 12 both show 12, and 13 shows 01.
            if (u.flag() == 1) h = h % 12 == 0 ? 12 : h % 12;
            return digitsOf(h, 2);
        }
        case 4: return digitsOf(m.minute, 2);
        case 5: return digitsOf(m.second, 2);
        case 6: return {m.hour < 12 ? 0 : 1};
        case 7: return {weekdayMondayZero(m.year, m.month, m.day)};
        case 12: return {0};
        default: return {};
    }
}

// The colour of a hand in the analog unit: a palette index (14 bytes), RGB565
// (17 bytes) or 0xBBGGRR (23 bytes).
Rgb handColour(const Bytes& unit, int hand) {
    if (unit.size() == 14) {
        // Each hand's colour comes right after its length byte, and the spacing grows with the
        // colour size: 3, 4 or 6 bytes from hand to hand.
        static const int at[] = {7, 10, 13};
        return paletteColour(unit[static_cast<size_t>(at[hand])]);
    }
    if (unit.size() == 17) {
        static const int at[] = {7, 11, 15};
        return rgb565(get16(unit, static_cast<size_t>(at[hand])));
    }
    static const int at[] = {7, 13, 19};
    const uint32_t v = get32(unit, static_cast<size_t>(at[hand]));
    // The lowest byte is red, so 0x0000FF is pure red.
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16)};
}

void drawHands(RgbaImage& img, const Bytes& unit, const ShowMoment& m) {
    // Other lengths have no known layout, so the clock keeps its background without hands.
    if (unit.size() != 14 && unit.size() != 17 && unit.size() != 23) return;
    const double cx = img.width / 2.0, cy = img.height / 2.0;
    const double radius = std::min(img.width, img.height) / 2.0;
    const size_t minuteAt = unit.size() == 14 ? 9 : unit.size() == 17 ? 10 : 12;
    // The hour and minute lengths come from the unit; the second hand reaches half the shorter
    // side of the area.
    const double lengths[3] = {static_cast<double>(unit[6]), static_cast<double>(unit[minuteAt]), radius};
    // Fractions of a full turn. At 3:30 the hour hand stands at 3.5 / 12 of a turn, 105 degrees,
    // halfway between 3 and 4.
    const double turns[3] = {((m.hour % 12) + m.minute / 60.0) / 12.0, (m.minute + m.second / 60.0) / 60.0,
                             m.second / 60.0};
    for (int hand = 0; hand < 3; ++hand) {
        const double a = turns[hand] * 2 * M_PI;
        // Turn 0 points straight up; the cosine is subtracted because y grows downwards.
        line(img, cx, cy, cx + std::sin(a) * lengths[hand], cy - std::cos(a) * lengths[hand], handColour(unit, hand));
    }
}

void composeClock(AreaView& a, const ScreenFormat& f, const ShowMoment& m) {
    ClockView& c = *a.clock;
    RgbaImage img = c.backgroundImage ? *c.backgroundImage : blackImage(a.width, a.height);
    if (!c.analogUnit.empty()) {
        drawHands(img, c.analogUnit, m);
    } else if (!c.counterParams.empty()) {
        // The counter: days, hours, minutes, seconds from the table's digits and words.
        for (ClockUnitView& u : c.units) {
            // The 14 glyphs are required here because the drawing loop below indexes up to 13
            // without a check of its own.
            if (u.code != 9 || !u.table || u.table->glyphs.size() < 14) continue;
            const long s = m.counterSeconds < 0 ? 0 : m.counterSeconds;
            // 90061 seconds split into 1, 1, 1, 1 and show 001, 01, 01, 01, each followed by its
            // word, glyphs 10 to 13. Only the last three digits of the days fit.
            const long parts[4] = {s / 86400, s / 3600 % 24, s / 60 % 60, s % 60};
            u.shown.clear();
            for (int p = 0; p < 4; ++p) {
                for (int d : digitsOf(parts[p], p == 0 ? 3 : 2)) u.shown.push_back(d);
                u.shown.push_back(10 + p);
            }
            int x = u.x - a.x;  // counter units carry screen positions
            const int y = u.y - a.y;
            for (int i : u.shown) {
                const GlyphView& g = u.table->glyphs[static_cast<size_t>(i)];
                drawGlyph(img, g, x, y, f.colourMode == 4, groupColour(u.colour));
                x += g.width;
            }
        }
    } else {
        for (ClockUnitView& u : c.units) {
            if (!u.table) continue;
            u.shown = unitCells(u, m);
            const bool month = u.code == 1 && u.table->glyphs.size() == 12;
            // Month-name tables mark lit pixels with 0 even in colour mode 4, where the other
            // tables use 1.
            const bool litIsOne = f.colourMode == 4 && !month;
            int x = u.x;
            for (int i : u.shown) {
                // An index the table lacks is skipped without advancing x, so the later glyphs
                // close up.
                if (i < 0 || static_cast<size_t>(i) >= u.table->glyphs.size()) continue;
                const GlyphView& g = u.table->glyphs[static_cast<size_t>(i)];
                drawGlyph(img, g, x, u.y, litIsOne, groupColour(u.colour));
                x += g.width;
            }
        }
    }
    a.composed = std::move(img);
}

// The reading as glyph indices of the type's table (title not included).
std::vector<int> readingCells(const SensorView& s, double value) {
    const std::vector<std::string> texts = sensorGlyphTexts(s.sensorType, s.unitSelector);
    std::vector<int> out;
    if (s.sensorType == 5) {
        const long i = std::lround(value);
        // The second remainder brings negative values into range: -1 becomes 7, and 8 becomes 0.
        out.push_back(static_cast<int>(((i % 8) + 8) % 8));
        return out;
    }
    char text[64];
    // The sign is left out here and added below only if the table has a minus. For -3.26 the cells
    // begin with "-", "3", ".", "3".
    std::snprintf(text, sizeof text, "%.1f", std::fabs(value));
    auto indexOf = [&](const std::string& t) {
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] == t) return static_cast<int>(i);
        }
        return -1;
    };
    if (value < 0 && indexOf("-") >= 0) out.push_back(indexOf("-"));
    // A character the table lacks gives -1, which composeSensor() leaves out.
    for (const char* p = text; *p; ++p) out.push_back(indexOf(std::string(1, *p)));
    if (texts.size() > 11 && s.sensorType != 0) out.push_back(11);
    if (s.sensorType == 0 && texts.size() == 14) out.push_back(13);
    return out;
}

void composeSensor(AreaView& a, const ShowMoment& m) {
    SensorView& s = *a.sensor;
    RgbaImage img = blackImage(a.width, a.height);
    s.shown.clear();
    if (s.table) {
        const size_t base = sensorGlyphTexts(s.sensorType, s.unitSelector).size();
        const size_t n = s.table->glyphs.size();
        std::vector<int> cells;
        // The title (when the table has one) first, then the reading.
        if (s.sensorType != 5 && n == base + 1) cells.push_back(static_cast<int>(base));
        for (int i : readingCells(s, m.sensorValue)) cells.push_back(i);
        int tallest = 0;
        // The height must be known before drawing, because glyphs are aligned at the bottom: with
        // a tallest of 16, one of height 12 starts at y 4.
        for (int i : cells) {
            if (i >= 0 && static_cast<size_t>(i) < n) tallest = std::max(tallest, s.table->glyphs[static_cast<size_t>(i)].height);
        }
        int x = 0;
        for (int i : cells) {
            if (i < 0 || static_cast<size_t>(i) >= n) continue;
            s.shown.push_back(i);
            const GlyphView& g = s.table->glyphs[static_cast<size_t>(i)];
            drawGlyph(img, g, x, tallest - g.height, false, Rgb{});
            // Sensor glyphs are set one pixel apart, unlike those of a clock.
            x += g.width + 1;
        }
    }
    a.composed = std::move(img);
}

}  // namespace

void composeClockSensor(AreaView& a, const ScreenFormat& f, const ShowMoment& m) {
    // The product is taken in 64 bits so it cannot wrap. An area of 4096 x 4096 is still drawn; a
    // larger or empty one keeps `composed` as it was.
    if (a.width == 0 || a.height == 0 || static_cast<uint64_t>(a.width) * a.height > 16u * 1024 * 1024) return;
    if (a.clock) composeClock(a, f, m);
    if (a.sensor) composeSensor(a, m);
}

void composeClockSensors(ProgramView& v, const ShowMoment& m) {
    for (AreaView& a : v.areas) composeClockSensor(a, v.screen, m);
}

}  // namespace cardsim

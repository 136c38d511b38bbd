#pragma once
// The glyphs a sensor area sends so that the card can compose its reading:
// digits, point, signs, the unit and the title, by sensor type.
#include <cstdint>
#include <string>
#include <vector>

#include "text/ZmFontChar.h"

class KWarea;

// The texts (GBK) and sizes for a sensor type; empty for a type without glyphs.
// D is the digit size, U the unit size. Pure: no font is touched.
std::vector<GlyphEntry> sensorGlyphEntries(uint8_t sensorType, uint8_t unitSelector,
                                           int32_t digitSize, int32_t unitSize,
                                           uint8_t titleFlag, const std::string& title);

// Renders the entries in the font file into `out` (replaced) and returns its
// length; 0 and `out` emptied when the type has no glyphs. A wind-direction
// sensor (type 5) also sets *areaByte to 0 when areaByte is not null.
// FontOpenError passes through.
int32_t buildSensorGlyphTable(std::vector<uint8_t>& out, uint8_t sensorType, uint8_t unitSelector,
                              int32_t digitSize, int32_t unitSize, uint8_t titleFlag,
                              const std::string& title, const std::string& fontPath,
                              uint8_t* areaByte);

// The font file of a sensor: the path given, else the area family's file
// through fontconfig, else the built-in glyph font.
std::string sensorFontFile(const KWarea& area, const std::string& path);

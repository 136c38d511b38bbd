#pragma once
// Renders a list of texts, each at its own pixel size, into one glyph table:
// u32 length of what follows, u16 count, count u32 offsets from the first
// record, then records {bytes per row, width, height, rows}.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/ZmFontCharMatrix.h"

struct GlyphEntry {
    std::string text;  // GBK
    int32_t pixelSize = 0;
};

class ZmFontChar {
public:
    ZmFontChar();
    virtual ~ZmFontChar() = default;

    // Sets path and size and resets colour to red, bold and italic to off.
    void SetFont(const std::string& path, double size);

    // Renders every entry and appends the glyphs to those of earlier builds.
    // Fills `table` with the whole table (exactly its size) and returns its
    // length; with no glyph at all returns 0 and leaves `table` unchanged.
    // FontOpenError passes through.
    int32_t BuildGlyphTable(std::vector<uint8_t>& table);

    std::vector<GlyphEntry> m_entries;
    int32_t m_tableLen = 0;    // of the last table, minus its 4-byte length field
    int32_t m_glyphCount = 0;  // records of the last table
    std::vector<std::unique_ptr<ZmFontCharMatrix>> m_matrices;
    std::string m_fontPath;
    uint32_t m_colour = 0xFF0000;
    double m_size = 12.0;
    uint8_t m_bold = 0;
    uint8_t m_italic = 0;
};

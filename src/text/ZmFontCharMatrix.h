#pragma once
// One rendered glyph: rows of 1-bit pixels, lit = 0, leftmost pixel in bit 7.
#include <cstdint>
#include <string>
#include <vector>

class ZmFontCharMatrix {
public:
    static constexpr int kMaxSide = 255;  // width and height are single bytes

    virtual ~ZmFontCharMatrix() = default;

    // Renders the UTF-8 text at the size (truncated to whole pixels) in the
    // font file. Returns the number of bit bytes, 0 when no glyph was made.
    // Throws FontOpenError when the font file does not open.
    int RenderChar(const std::string& utf8, const std::string& fontPath, uint32_t rgb,
                   double sizePx, bool bold, bool italic);

    uint8_t m_bytesPerRow = 0;
    uint8_t m_width = 0;
    uint8_t m_height = 0;
    std::vector<uint8_t> m_bits;
    int32_t m_recordLen = 0;  // bit bytes + 3
};

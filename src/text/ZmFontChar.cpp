/*
 * Renders GBK texts to bitmaps through ZmFontCharMatrix and packs them into one little-endian
 * glyph table. BuildGlyphTable renders first, then adds up the record lengths, and then writes
 * length, count, offsets and records into a buffer of exactly that size. Rendered glyphs stay in
 * m_matrices, so a further build writes them again ahead of the new ones.
 */
#include "text/ZmFontChar.h"

#include <cstdio>

#include "text/CodeConvert.h"
#include "text/DefaultFonts.h"

namespace {
void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

ZmFontChar::ZmFontChar() : m_fontPath(kDefaultGlyphFontPath) {}

void ZmFontChar::SetFont(const std::string& path, double size) {
    m_fontPath = path;
    m_size = size;
    m_colour = 0xFF0000;
    m_bold = 0;
    m_italic = 0;
}

int32_t ZmFontChar::BuildGlyphTable(std::vector<uint8_t>& table) {
    CodeConvert conv;
    for (const GlyphEntry& e : m_entries) {
        if (e.text.empty()) {
            continue;
        }
        // The conversion works in place, so it gets a copy and m_entries keeps its GBK text for
        // the next build.
        std::string utf8 = e.text;
        conv.GbkToUtf8(utf8);
        auto m = std::make_unique<ZmFontCharMatrix>();
        if (m->RenderChar(utf8, m_fontPath, m_colour, e.pixelSize, m_bold != 0, m_italic != 0) > 0) {
            m_matrices.push_back(std::move(m));
        }
    }
    if (m_matrices.empty()) {
        return 0;
    }
    // The count field has two bytes; a larger number would be cut off and no longer match the
    // offsets.
    if (m_matrices.size() > 0xFFFF) {
        std::printf("Error:too many glyphs for one table (%zu).\n", m_matrices.size());
        return 0;
    }
    const size_t n = m_matrices.size();
    // Two bytes of count, then an offset and a record per glyph. Two 16 x 16 glyphs have records
    // of 35 bytes: field is 2 + 2 x 39 = 80, the buffer 84 bytes, the offsets 0 and 35.
    size_t field = 2;
    for (const auto& m : m_matrices) {
        field += 4 + static_cast<size_t>(m->m_recordLen);
    }
    // Records are at most 3 + 32 x 255 bytes, so 65535 of them stay far below 2^31.
    std::vector<uint8_t> out(field + 4);
    uint8_t* p = out.data();
    putU32(p, static_cast<uint32_t>(field));
    p[4] = static_cast<uint8_t>(n & 0xFF);
    p[5] = static_cast<uint8_t>(n >> 8);
    p += 6;
    uint32_t offset = 0;
    for (const auto& m : m_matrices) {
        putU32(p, offset);
        p += 4;
        offset += static_cast<uint32_t>(m->m_recordLen);
    }
    for (const auto& m : m_matrices) {
        *p++ = m->m_bytesPerRow;
        *p++ = m->m_width;
        *p++ = m->m_height;
        for (uint8_t b : m->m_bits) *p++ = b;
    }
    m_tableLen = static_cast<int32_t>(field);
    m_glyphCount = static_cast<int32_t>(n);
    table = std::move(out);
    return static_cast<int32_t>(field + 4);
}

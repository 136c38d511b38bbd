/*
 * Holds an area's geometry twice, as fields and as the 9 raw header bytes, and sets up its gamma
 * tables and cairo font. setAreaHeader goes from bytes to fields and moveTo writes both, so the
 * two stay equal as long as changes go through them.
 */
#include "areas/KWarea.h"

#include <cstdio>
#include <cstring>

#include "areas/AreaFontFace.h"
#include "areas/GammaTable.h"
#include "text/DefaultFonts.h"
#include "text/TextAntialias.h"

namespace {
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void writeU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}
}  // namespace

KWarea::KWarea() : m_fontPath(kDefaultAreaFontPath) {
    fillGammaTable(m_gammaRed);
    std::memcpy(m_gammaGreen, m_gammaRed, sizeof m_gammaRed);
    std::memcpy(m_gammaBlue, m_gammaRed, sizeof m_gammaRed);
    // A missing FreeType library is just reported; construction still completes.
    if (!areaFontFaces().ensureLibrary()) {
        std::printf("failed Init FreeType!!!!!!!!!!!!!!!!!!!\n");
    }
}

KWarea::~KWarea() = default;

void KWarea::setAreaHeader(const uint8_t raw[kRawHeaderSize]) {
    std::memcpy(m_rawHeader, raw, kRawHeaderSize);
    m_kind = raw[0];
    m_x = readU16(raw + 1);
    m_y = readU16(raw + 3);
    m_width = readU16(raw + 5);
    m_height = readU16(raw + 7);
}

void KWarea::moveTo(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    // The raw bytes must follow the fields, since PicturesArea computes its drawing area from the
    // header.
    writeU16(m_rawHeader + 1, x);
    writeU16(m_rawHeader + 3, y);
    writeU16(m_rawHeader + 5, width);
    writeU16(m_rawHeader + 7, height);
}

void KWarea::SetCairoFont(cairo_t* cr, bool bold, bool italic) const {
    // A family set here hides the file path, so a caller that wants the file must empty
    // m_fontFamily.
    if (!m_fontFamily.empty()) {
        cairo_select_font_face(cr, m_fontFamily.c_str(),
                               italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    } else if (!m_fontPath.empty()) {
        selectFontFile(cr, m_fontPath, bold, italic);
    }
    setTextAntialiasOff(cr);
}

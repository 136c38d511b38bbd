#pragma once
// Base of every display area: id, kind, geometry, font selection and gamma.
#include <cairo.h>

#include <cstdint>
#include <string>

#include "text/CodeConvert.h"

class KWarea : public CodeConvert {
public:
    static constexpr int kRawHeaderSize = 9;

    KWarea();
    virtual ~KWarea();
    KWarea(const KWarea&) = default;
    KWarea& operator=(const KWarea&) = default;

    // Recomputes the content after the text, the frame or the geometry changed.
    virtual void relayout() {}

    // Takes the 9-byte area header (kind, x, y, width, height, little-endian).
    void setAreaHeader(const uint8_t raw[kRawHeaderSize]);
    // Moves the area: rewrites x, y, width and height in the fields and the raw header.
    void moveTo(uint16_t x, uint16_t y, uint16_t width, uint16_t height);

    // Family name first, else the font file; antialiasing off in every case.
    // The size is left to the caller.
    void SetCairoFont(cairo_t* cr, bool bold, bool italic) const;

    uint16_t m_areaId = 0;
    uint8_t m_kind = 0;
    uint16_t m_x = 0;
    uint16_t m_y = 0;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    uint8_t m_rawHeader[kRawHeaderSize] = {};
    int32_t m_drawWidth = 0;
    int32_t m_drawHeight = 0;
    std::string m_fontFamily;  // UTF-8
    std::string m_fontPath;
    uint8_t m_gammaRed[256];
    uint8_t m_gammaGreen[256];
    uint8_t m_gammaBlue[256];
};

#pragma once
// Generation-5 temperature area: display bytes and a glyph table built when set.
#include <cstdint>
#include <vector>

#include "areas/ZmProtocolArea.h"

class ZmTemperatureAreaG5 : public ZmProtocolArea {
public:
    static constexpr int kDisplaySize = 9;

    // Display bytes (byte 1 chooses the unit: 0 Celsius, 1 Fahrenheit, else
    // none), GBK title (NULL: none), digit size in pixels, font file (NULL or
    // "": the area family's file), unit size as a percent of the digit size.
    // -1, nothing changed, for a digit or unit size outside 1-255.
    int SetTemperature(const uint8_t display[kDisplaySize], const char* title, int32_t digitSize,
                       const char* fontPath, int32_t percent);

    // The record: own header, frame block, display bytes, title flag, glyphs.
    std::vector<uint8_t> WriteAreaData() const;
    uint32_t RecordLength() const;

    uint8_t m_display[kDisplaySize] = {};
    uint8_t m_titleFlag = 0;
    std::vector<uint8_t> m_glyphTable;
};

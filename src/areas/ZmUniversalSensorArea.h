#pragma once
// The generation-6 sensor area, one class for every sensor type: its record
// and the glyph table it sends in the data file, built when written.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "areas/KWarea.h"

class ZmUniversalSensorArea : public KWarea {
public:
    static constexpr int kEntrySize = 7;
    static constexpr int kParamCount = 8;

    ZmUniversalSensorArea();

    // Kind, x, y, width and height of a 9-byte area header into the record's
    // own fields (the factory calls it).
    void setOwnHeader(const uint8_t raw[kRawHeaderSize]);
    // A move of the area reaches the record's own geometry.
    void relayout() override;

    // Title (GBK, NULL empty) and its flag: 1 for a non-empty title.
    void SetTitleText(const char* title);
    // Font file of the glyphs; NULL or "" takes the area family's file when written.
    void SetFontPath(const char* path);
    // One entry {d, c, a, b}; the list holds only it.
    void SetEntry(uint8_t a, uint8_t b, uint32_t c, uint8_t d);

    // Builds the glyph table (none until a sensor type was stored).
    void BuildGlyphs();
    uint32_t RecordLength() const {
        return 49 + kEntrySize * static_cast<uint32_t>(m_entries.size());
    }
    // Builds the glyphs and writes the record into `record` (replaced); the
    // glyph offset is *runningOffset, which then grows by the glyph length.
    // The caller appends m_glyphTable to the data file.
    void WriteAreaData(std::vector<uint8_t>& record, uint32_t* runningOffset);

    uint8_t m_ownKind = 3;
    uint16_t m_ownX = 0, m_ownY = 0, m_ownWidth = 80, m_ownHeight = 16;
    uint8_t m_frameByte = 0;
    uint8_t m_param0 = 0;
    uint8_t m_sensorType = 0;
    uint8_t m_param2 = 101;
    uint8_t m_param3 = 0;
    uint16_t m_word0 = 1, m_word1 = 1;
    uint32_t m_long0 = 0;
    uint16_t m_word2 = 0;
    uint8_t m_byte0 = 0;
    uint16_t m_word3 = 1;
    uint8_t m_params[kParamCount] = {0, 0, 0, 1, 0, 0, 0, 0};
    uint32_t m_value = 0;
    uint8_t m_entryCount = 0;
    std::vector<std::array<uint8_t, kEntrySize>> m_entries;
    uint8_t m_titleFlag = 1;
    uint32_t m_glyphOffset = 0;
    uint32_t m_glyphLength = 0;
    std::vector<uint8_t> m_glyphTable;
    std::string m_title;  // GBK
    std::string m_sensorFontPath;
    int32_t m_digitSize = 10;
    int32_t m_unitSize = 10;
    // Set once the setter stored a sensor type: until then no glyphs are built.
    bool m_sensorSet = false;
};

// The two generation-5 sensor areas: their setters build the glyph table
// first and store nothing unless it was built.
#include <cstring>
#include <stdexcept>
#include <string>

#include "areas/SensorGlyphTable.h"
#include "areas/SensorUnitSize.h"
#include "areas/ZmHumidityArea.h"
#include "areas/ZmTemperatureAreaG5.h"

namespace {

constexpr int32_t kMaxGlyphSize = 255;

bool sizeOk(int32_t size) { return size >= 1 && size <= kMaxGlyphSize; }

// Builds the table of a generation-5 sensor; false for sizes its glyph
// records cannot carry.
bool buildG5(const KWarea& area, std::vector<uint8_t>& table, uint8_t type, uint8_t selector,
             const char* title, int32_t digitSize, const char* fontPath, int32_t percent,
             uint8_t* titleFlag) {
    const int32_t unitSize = sensorUnitSizeG5(percent, digitSize);
    if (!sizeOk(digitSize) || !sizeOk(unitSize)) return false;
    const std::string text = title != nullptr ? title : "";
    *titleFlag = text.empty() ? 0 : 1;
    const std::string font = sensorFontFile(area, fontPath != nullptr ? fontPath : "");
    buildSensorGlyphTable(table, type, selector, digitSize, unitSize, *titleFlag, text, font,
                          nullptr);
    return true;
}

std::vector<uint8_t> record(const ZmProtocolArea& area, const uint8_t* display, size_t n,
                            uint8_t titleFlag, const std::vector<uint8_t>& glyphs,
                            uint32_t expected) {
    std::vector<uint8_t> out;
    out.reserve(expected);
    area.appendOwnHeader(out);
    out.insert(out.end(), area.m_frameBlock.begin(), area.m_frameBlock.end());
    out.insert(out.end(), display, display + n);
    out.push_back(titleFlag);
    out.insert(out.end(), glyphs.begin(), glyphs.end());
    if (out.size() != expected) {
        throw std::length_error("sensor record length differs from its formula");
    }
    return out;
}

}  // namespace

int ZmTemperatureAreaG5::SetTemperature(const uint8_t display[kDisplaySize], const char* title,
                                        int32_t digitSize, const char* fontPath,
                                        int32_t percent) {
    if (display == nullptr) return -1;
    std::vector<uint8_t> table;
    uint8_t flag = 0;
    if (!buildG5(*this, table, 0, display[1], title, digitSize, fontPath, percent, &flag)) {
        return -1;
    }
    if (m_frameBlock.empty()) ResetFrameData();
    std::memcpy(m_display, display, kDisplaySize);
    m_titleFlag = flag;
    m_glyphTable = std::move(table);
    return 0;
}

uint32_t ZmTemperatureAreaG5::RecordLength() const {
    return static_cast<uint32_t>(19 + m_frameBlock.size() + m_glyphTable.size());
}

std::vector<uint8_t> ZmTemperatureAreaG5::WriteAreaData() const {
    return record(*this, m_display, kDisplaySize, m_titleFlag, m_glyphTable, RecordLength());
}

int ZmHumidityArea::set(uint8_t sensorType, const uint8_t display[kDisplaySize],
                        const char* title, int32_t digitSize, const char* fontPath,
                        int32_t percent) {
    if (display == nullptr) return -1;
    std::vector<uint8_t> table;
    uint8_t flag = 0;
    if (!buildG5(*this, table, sensorType, 0, title, digitSize, fontPath, percent, &flag)) {
        return -1;
    }
    if (m_frameBlock.empty()) ResetFrameData();
    std::memcpy(m_display, display, kDisplaySize);
    m_titleFlag = flag;
    m_glyphTable = std::move(table);
    return 0;
}

int ZmHumidityArea::SetHumidity(const uint8_t display[kDisplaySize], const char* title,
                                int32_t digitSize, const char* fontPath, int32_t percent) {
    return set(1, display, title, digitSize, fontPath, percent);
}

int ZmHumidityArea::SetNoise(const uint8_t display[kDisplaySize], const char* title,
                             int32_t digitSize, const char* fontPath, int32_t percent) {
    return set(2, display, title, digitSize, fontPath, percent);
}

uint32_t ZmHumidityArea::RecordLength() const {
    return static_cast<uint32_t>(17 + m_frameBlock.size() + m_glyphTable.size());
}

std::vector<uint8_t> ZmHumidityArea::WriteAreaData() const {
    return record(*this, m_display, kDisplaySize, m_titleFlag, m_glyphTable, RecordLength());
}

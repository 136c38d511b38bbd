#include "areas/ZmUniversalSensorArea.h"

#include "areas/LittleEndian.h"
#include "areas/SensorGlyphTable.h"
#include "text/DefaultFonts.h"

ZmUniversalSensorArea::ZmUniversalSensorArea() : m_sensorFontPath(kDefaultGlyphFontPath) {}

void ZmUniversalSensorArea::setOwnHeader(const uint8_t raw[kRawHeaderSize]) {
    m_ownKind = raw[0];
    m_ownX = readU16(raw + 1);
    m_ownY = readU16(raw + 3);
    m_ownWidth = readU16(raw + 5);
    m_ownHeight = readU16(raw + 7);
}

void ZmUniversalSensorArea::relayout() {
    m_ownX = m_x;
    m_ownY = m_y;
    m_ownWidth = m_width;
    m_ownHeight = m_height;
}

void ZmUniversalSensorArea::SetTitleText(const char* title) {
    m_title = title != nullptr ? title : "";
    m_titleFlag = m_title.empty() ? 0 : 1;
}

void ZmUniversalSensorArea::SetFontPath(const char* path) {
    m_sensorFontPath = path != nullptr ? path : "";
}

void ZmUniversalSensorArea::SetEntry(uint8_t a, uint8_t b, uint32_t c, uint8_t d) {
    m_entries.clear();
    m_entryCount = 1;
    m_entries.push_back({d, static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                         static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 24), a, b});
}

void ZmUniversalSensorArea::BuildGlyphs() {
    m_glyphTable.clear();
    if (m_sensorSet) {
        buildSensorGlyphTable(m_glyphTable, m_sensorType, m_params[2], m_digitSize, m_unitSize,
                              m_titleFlag, m_title, sensorFontFile(*this, m_sensorFontPath),
                              &m_params[3]);
    }
    m_glyphLength = static_cast<uint32_t>(m_glyphTable.size());
}

void ZmUniversalSensorArea::WriteAreaData(std::vector<uint8_t>& record, uint32_t* runningOffset) {
    BuildGlyphs();
    record.clear();
    record.reserve(RecordLength());
    record.push_back(m_ownKind);
    appendU16(record, m_ownX);
    appendU16(record, m_ownY);
    appendU16(record, m_ownWidth);
    appendU16(record, m_ownHeight);
    record.push_back(m_frameByte);
    record.push_back(m_param0);
    record.push_back(m_sensorType);
    record.push_back(m_param2);
    record.push_back(m_param3);
    appendU16(record, m_word0);
    appendU16(record, m_word1);
    appendU32(record, m_long0);
    appendU16(record, m_word2);
    record.push_back(m_byte0);
    appendU16(record, m_word3);
    record.insert(record.end(), m_params, m_params + kParamCount);
    appendU32(record, m_value);
    record.push_back(m_entryCount);
    for (const auto& e : m_entries) record.insert(record.end(), e.begin(), e.end());
    if (record.size() != 40 + kEntrySize * m_entries.size()) {
        throw "nOffset != nPLen";
    }
    record.push_back(m_titleFlag);
    m_glyphOffset = *runningOffset;
    appendU32(record, m_glyphOffset);
    appendU32(record, m_glyphLength);
    *runningOffset += m_glyphLength;
}

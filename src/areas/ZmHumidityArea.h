#pragma once
// Generation-5 humidity or noise area: display bytes and a glyph table built
// when set. Both keep kind 4.
#include <cstdint>
#include <vector>

#include "areas/ZmProtocolArea.h"

class ZmHumidityArea : public ZmProtocolArea {
public:
    static constexpr int kDisplaySize = 7;

    // As ZmTemperatureAreaG5::SetTemperature, with "%RH" or "dB" as the unit.
    int SetHumidity(const uint8_t display[kDisplaySize], const char* title, int32_t digitSize,
                    const char* fontPath, int32_t percent);
    int SetNoise(const uint8_t display[kDisplaySize], const char* title, int32_t digitSize,
                 const char* fontPath, int32_t percent);

    std::vector<uint8_t> WriteAreaData() const;
    uint32_t RecordLength() const;

    uint8_t m_display[kDisplaySize] = {};
    uint8_t m_titleFlag = 0;
    std::vector<uint8_t> m_glyphTable;

private:
    int set(uint8_t sensorType, const uint8_t display[kDisplaySize], const char* title,
            int32_t digitSize, const char* fontPath, int32_t percent);
};

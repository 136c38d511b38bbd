// Sensor-area exports of both generations.
#include <cstring>

#include "areas/SensorUnitSize.h"
#include "areas/ZmHumidityArea.h"
#include "areas/ZmTemperatureAreaG5.h"
#include "areas/ZmUniversalSensorArea.h"
#include "program/ProgramExport.h"
#include "zm_sdk_dual_server.h"

using program_export::areaOf;
using program_export::run;

namespace {

constexpr size_t kMaxText = 256;  // titles and font paths are shorter

template <size_t N>
void lowBytes(const int (&values)[N], uint8_t (&out)[N]) {
    for (size_t i = 0; i < N; ++i) out[i] = static_cast<uint8_t>(values[i]);
}

enum class HumidityKind { Humidity, Noise };

int setHumidity(const char* name, uint16_t areaId, const int (&d)[7], const char* title,
                int digitSize, const char* fontPath, int percent, HumidityKind kind) {
    uint8_t display[7];
    lowBytes(d, display);
    return run(name, ProgramClass::G5, [&](ProgramObj& p) {
        ZmHumidityArea* area = areaOf<ZmHumidityArea>(p, areaId);
        if (area == nullptr) return -1;
        return kind == HumidityKind::Humidity
                   ? area->SetHumidity(display, title, digitSize, fontPath, percent)
                   : area->SetNoise(display, title, digitSize, fontPath, percent);
    });
}

}  // namespace

extern "C" {

ZMDUAL_API int zmDual_program_SetSensorAreaTemperature_G5(uint16_t areaId, int d0, int d1, int d2,
                                                          int d3, int d4, int d5, int d6, int d7,
                                                          int d8, const char* title,
                                                          int digitSize, const char* fontPath,
                                                          int unitPercent) {
    const int values[9] = {d0, d1, d2, d3, d4, d5, d6, d7, d8};
    uint8_t display[9];
    lowBytes(values, display);
    return run("zmDual_program_SetSensorAreaTemperature_G5", ProgramClass::G5, [&](ProgramObj& p) {
        ZmTemperatureAreaG5* area = areaOf<ZmTemperatureAreaG5>(p, areaId);
        if (area == nullptr) return -1;
        return area->SetTemperature(display, title, digitSize, fontPath, unitPercent);
    });
}

ZMDUAL_API int zmDual_program_SetSensorAreaHumidity_G5(uint16_t areaId, int d0, int d1, int d2,
                                                       int d3, int d4, int d5, int d6,
                                                       const char* title, int digitSize,
                                                       const char* fontPath, int unitPercent) {
    const int values[7] = {d0, d1, d2, d3, d4, d5, d6};
    return setHumidity("zmDual_program_SetSensorAreaHumidity_G5", areaId, values, title, digitSize,
                       fontPath, unitPercent, HumidityKind::Humidity);
}

ZMDUAL_API int zmDual_program_SetSensorAreaNoise_G5(uint16_t areaId, int d0, int d1, int d2,
                                                    int d3, int d4, int d5, int d6,
                                                    const char* title, int digitSize,
                                                    const char* fontPath, int unitPercent) {
    const int values[7] = {d0, d1, d2, d3, d4, d5, d6};
    return setHumidity("zmDual_program_SetSensorAreaNoise_G5", areaId, values, title, digitSize,
                       fontPath, unitPercent, HumidityKind::Noise);
}

ZMDUAL_API int zmDual_program_SetSensorArea_G6(uint16_t areaId, int sensorType, int param1,
                                               int unitSelector, const char* title,
                                               const char* fontPath, int digitSize, int entryA,
                                               int entryB, uint32_t entryC, int entryD,
                                               int param3, int param4, int limit, uint32_t value,
                                               int unitPercent) {
    return run("zmDual_program_SetSensorArea_G6", ProgramClass::G6, [&](ProgramObj& p) {
        ZmUniversalSensorArea* area = areaOf<ZmUniversalSensorArea>(p, areaId);
        if (area == nullptr) return -2;
        area->m_sensorType = static_cast<uint8_t>(sensorType);
        area->m_params[1] = static_cast<uint8_t>(param1);
        area->m_params[2] = static_cast<uint8_t>(unitSelector);
        area->m_sensorSet = true;
        if (title != nullptr && strnlen(title, kMaxText) >= kMaxText) return -3;
        area->SetTitleText(title);
        if (fontPath != nullptr && strnlen(fontPath, kMaxText) >= kMaxText) return -4;
        area->SetFontPath(fontPath);
        const uint8_t digit = static_cast<uint8_t>(digitSize);
        if (digit == 0) return -5;
        area->m_digitSize = digit;
        area->SetEntry(static_cast<uint8_t>(entryA), static_cast<uint8_t>(entryB), entryC,
                       static_cast<uint8_t>(entryD));
        area->m_params[3] = static_cast<uint8_t>(param3);
        area->m_params[4] = static_cast<uint8_t>(param4);
        const uint8_t limitByte = static_cast<uint8_t>(limit);
        if (limitByte > 128) return -7;
        area->m_params[7] = limitByte;
        area->m_value = value;
        const int32_t unitSize = sensorUnitSizeG6(digit, unitPercent);
        if (unitSize <= 0 || unitSize > 100) return -8;
        area->m_unitSize = unitSize;
        return 0;
    });
}

}  // extern "C"

#pragma once
// Unit glyph sizes of the sensor setters. The two generations compute them
// differently, in single precision, and cards were built against both.
#include <cstdint>

// Generation 5: percent / 100 x digit size.
inline int32_t sensorUnitSizeG5(int32_t percent, int32_t digitSize) {
    const float share = static_cast<float>(percent) / 100.0f;
    return static_cast<int32_t>(share * static_cast<float>(digitSize));
}

// Generation 6: digit size x percent / 100.
inline int32_t sensorUnitSizeG6(int32_t digitSize, int32_t percent) {
    const float product = static_cast<float>(digitSize) * static_cast<float>(percent);
    return static_cast<int32_t>(product / 100.0f);
}

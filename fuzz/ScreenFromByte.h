#pragma once
// One input byte picks the simulated card's screen: colour mode, pixel mode
// and dual pixel, every combination within its first 40 values.
#include <cstdint>

#include "cardsim/PixelFormat.h"

inline cardsim::ScreenFormat ScreenFromByte(uint8_t sel) {
    static const int kColours[] = {1, 2, 3, 4, 0};
    static const int kModes[] = {0, 4, 3, 5};
    cardsim::ScreenFormat f;
    f.colourMode = kColours[sel % 5];
    f.pixelMode = kModes[(sel / 5) % 4];
    f.dualPixel = (sel / 20) % 2 ? 2 : 1;
    return f;
}

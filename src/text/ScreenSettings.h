#pragma once
// The screen the next rendering is for: colour mode, controller type, the
// pixel transfer mode that follows from the type, and the dual-pixel value.
#include <atomic>
#include <cstdint>
#include <optional>

extern std::atomic<int> g_screenColorMode;             // 1 single, 2 double, 3 three, 4 full colour
extern std::atomic<uint16_t> g_screenControllerType;
extern std::atomic<int> tranPixelMode;                 // 0, 3, 4 or 5
extern std::atomic<int> g_screenDualPixel;

struct ScreenParams {
    int colorMode;
    uint16_t controllerType;
    int pixelMode;
    int dualPixel;
};

// Pixel transfer mode of a controller type; nullopt for a type not in the table.
std::optional<int> lookupTranPixelMode(uint16_t controllerType);

// Stores all four values under g_sdkLock; an unknown type prints a line and gives mode 0.
void setScreenParams(int colorMode, uint16_t controllerType, int dualPixel);

// The four values as one consistent set (read under g_sdkLock).
ScreenParams currentScreenParams();

/*
 * Holds the current screen's settings and derives the pixel transfer mode from the controller type
 * by table lookup. setScreenParams writes the four values and currentScreenParams reads them back,
 * both under the same lock, so a reader never gets a mix of two screens.
 */
#include "text/ScreenSettings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <utility>

#include "core/SdkGlobals.h"

// Before the first setScreenParams the pixel mode is 4, which does not come from the table: type 0
// has no entry there and would give 0.
std::atomic<int> g_screenColorMode{2};
std::atomic<uint16_t> g_screenControllerType{0};
std::atomic<int> tranPixelMode{4};
std::atomic<int> g_screenDualPixel{1};

namespace {

struct TypeRange {
    uint8_t family;  // low byte
    uint8_t highFirst;
    uint8_t highLast;
    uint8_t mode;
};

// Every listed code is family + high * 0x100, high in [highFirst, highLast].
constexpr TypeRange kTypeTable[] = {
    {0x51, 0x00, 0x09, 0}, {0x51, 0x13, 0x13, 0}, {0x51, 0x15, 0x16, 0}, {0x51, 0x18, 0x18, 0},
    {0x51, 0x22, 0x22, 0},
    {0x52, 0x00, 0x00, 0}, {0x52, 0x02, 0x05, 0},
    {0x54, 0x01, 0x03, 0},
    {0x55, 0x00, 0x05, 0}, {0x55, 0x07, 0x08, 0},
    {0x5E, 0x01, 0x07, 0},
    {0x5F, 0x01, 0x06, 0},
    {0x62, 0x00, 0x06, 4}, {0x62, 0x10, 0x14, 4}, {0x62, 0x21, 0x23, 4}, {0x62, 0x26, 0x26, 4},
    {0x63, 0x00, 0x04, 4}, {0x63, 0x20, 0x24, 4}, {0x63, 0x30, 0x34, 4}, {0x63, 0x40, 0x47, 4},
    {0x63, 0x50, 0x53, 4},
    {0x64, 0x00, 0x05, 4},
    {0x65, 0x00, 0x00, 4},
    {0x74, 0x01, 0x07, 4}, {0x74, 0x83, 0x83, 4},
    {0x66, 0x00, 0x00, 3}, {0x66, 0x07, 0x07, 3},
    {0x66, 0x01, 0x06, 5}, {0x66, 0x33, 0x33, 5}, {0x66, 0x81, 0x81, 5},
};

}  // namespace

// Splits the code into its low byte (family) and high byte. For example 0x0366 is family 0x66 with
// high 0x03, inside 0x01 to 0x06, so mode 5; 0x0766 matches the single-value range 0x07 and gives
// 3. Ranges of one family do not overlap, so their order in the table does not matter.
std::optional<int> lookupTranPixelMode(uint16_t controllerType) {
    const uint8_t family = static_cast<uint8_t>(controllerType & 0xFF);
    const uint8_t high = static_cast<uint8_t>(controllerType >> 8);
    for (const TypeRange& r : kTypeTable) {
        if (r.family == family && high >= r.highFirst && high <= r.highLast) {
            return r.mode;
        }
    }
    return std::nullopt;
}

void setScreenParams(int colorMode, uint16_t controllerType, int dualPixel) {
    std::lock_guard<std::recursive_mutex> lock(g_sdkLock);
    // Relaxed order is enough because the mutex already orders these stores for readers that take
    // it; a direct read of one atomic gets no such guarantee about the others.
    g_screenColorMode.store(colorMode, std::memory_order_relaxed);
    g_screenControllerType.store(controllerType, std::memory_order_relaxed);
    std::optional<int> mode = lookupTranPixelMode(controllerType);
    if (!mode) {
        std::printf("Error:can't find tranPixelMode,use 0 instead.\n");
    }
    tranPixelMode.store(mode.value_or(0), std::memory_order_relaxed);
    g_screenDualPixel.store(dualPixel, std::memory_order_relaxed);
}

ScreenParams currentScreenParams() {
    std::lock_guard<std::recursive_mutex> lock(g_sdkLock);
    return ScreenParams{g_screenColorMode.load(std::memory_order_relaxed),
                        g_screenControllerType.load(std::memory_order_relaxed),
                        tranPixelMode.load(std::memory_order_relaxed),
                        g_screenDualPixel.load(std::memory_order_relaxed)};
}

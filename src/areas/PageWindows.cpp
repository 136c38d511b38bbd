/*
 * Cuts a scrolling text into page-wide steps: planScrollWindows settles count, first offset and
 * last width, windowOffsets lists the x positions from that plan, and verticalScrollOffsets does
 * the same for a strip of lines in one go.
 */
#include "areas/PageWindows.h"

#include <cmath>

ScrollWindows planScrollWindows(uint8_t effect, double textWidth, int32_t W, int32_t spaceWidth) {
    ScrollWindows plan;
    if (W <= 0 || !(textWidth > 0)) {
        plan.lastPageWidth = static_cast<uint16_t>(W > 0 ? W : 0);
        return plan;
    }
    // Count and remainder from one rounded value, so a width just under a
    // multiple of W neither loses its last window nor gets an empty one.
    const int64_t rounded = std::llround(textWidth);
    const int64_t full = rounded / W;
    const int64_t rest = rounded % W;
    const uint16_t partialWidth = static_cast<uint16_t>(rest + spaceWidth);
    const uint64_t total = static_cast<uint64_t>(full) + (rest != 0 ? 1 : 0);
    plan.count = total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
    plan.lastPageWidth = rest != 0 ? partialWidth : static_cast<uint16_t>(W);
    // A width of 250 with W 100 leaves 50 over: three windows at -50, 50 and 150 for effect 38, at
    // 0, 100 and 200 otherwise.
    if (effect == 38 && rest != 0) {
        plan.firstOffset = static_cast<int32_t>(rest - W);
    } else {
        plan.firstOffset = 0;
    }
    return plan;
}

std::vector<int32_t> windowOffsets(const ScrollWindows& windows, int32_t W) {
    std::vector<int32_t> offsets;
    offsets.reserve(windows.count);
    for (uint32_t k = 0; k < windows.count; ++k) {
        offsets.push_back(static_cast<int32_t>(windows.firstOffset + int64_t{W} * k));
    }
    return offsets;
}

std::vector<int32_t> verticalScrollOffsets(double total, int32_t H) {
    std::vector<int32_t> offsets;
    if (H <= 0 || !(total > 0)) {
        return offsets;
    }
    const int64_t full = static_cast<int64_t>(total / H);
    for (int64_t k = 0; k < full; ++k) {
        offsets.push_back(static_cast<int32_t>(-k * H));
    }
    // The fraction of total is dropped before the remainder test: 80.5 with H 40 gives 0 and -40,
    // while 100 adds -80.
    if (static_cast<int64_t>(total) % H != 0) {
        offsets.push_back(static_cast<int32_t>(-full * H));
    }
    return offsets;
}

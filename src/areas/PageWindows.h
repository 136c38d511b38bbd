#pragma once
// Where the pages of a scrolling text cut it: the windows of a single-line
// text (effects 4 and 38) and the strips of a vertically scrolled one.
#include <cstdint>
#include <vector>

struct ScrollWindows {
    int32_t firstOffset = 0;   // x of the first window; each next one is W further
    uint32_t count = 0;        // number of windows (pages)
    uint16_t lastPageWidth = 0;
};

// Effect 4: full windows from x 0, then a partial one. Effect 38: the partial
// window first, at x (r mod W) - W. Count and remainder both come from the
// width rounded to the nearest pixel, in 32 bits. The partial window's page
// width is the remainder plus one space; without one it is W. W <= 0 gives
// no windows.
ScrollWindows planScrollWindows(uint8_t effect, double textWidth, int32_t W, int32_t spaceWidth);

// Offsets of the windows as a list (x of each page, in page order).
std::vector<int32_t> windowOffsets(const ScrollWindows& windows, int32_t W);

// Vertical offsets of the pages of a strip of lines `total` pixels high:
// 0, -H, -2H, ... one page per full H and one more for a remainder.
// H <= 0 gives no pages.
std::vector<int32_t> verticalScrollOffsets(double total, int32_t H);

#include "text/PixelPacker.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "areas/KWarea.h"
#include "text/ScreenSettings.h"

namespace {

constexpr int kLitAbove = 96;

int planeCount(int colorMode) { return (colorMode >= 1 && colorMode <= 3) ? colorMode : 0; }

int groupSize(int pixelMode) { return pixelMode == 4 ? 32 : 8; }

bool planeModeWrites(int pixelMode) { return pixelMode == 0 || pixelMode == 4; }

// Padded row length in pixels: lead + width rounded up to whole groups.
size_t paddedRow(int pixelMode, int xOffset, int width) {
    const int m = groupSize(pixelMode);
    const int lead = ((xOffset % m) + m) % m;
    const size_t used = static_cast<size_t>(lead) + static_cast<size_t>(width);
    return (used + m - 1) / m * m;
}

// Lit planes (plane k in bit k) of a pixel whose blue, green and red are lit
// as bits 0, 1 and 2 of code.
unsigned litPlanes(int colorMode, unsigned code, bool redFirst) {
    const unsigned b = code & 1u, g = (code >> 1) & 1u, r = (code >> 2) & 1u;
    switch (colorMode) {
    case 1:
        return r | g | b;
    case 2: {
        const unsigned red = r | (b & (g ^ 1u));  // blue alone shows as red
        return redFirst ? (red | (g << 1)) : (g | (red << 1));
    }
    default:
        return r | (g << 1) | (b << 2);
    }
}

// Fills the planes row by row: each pixel's lit planes first (lead and tail
// unlit), then eight of them per byte of each plane (active low: unlit is 1).
void fillPlanes(const uint8_t* src, uint8_t* const plane[3], int planes, int lead, int width,
                int height, size_t rowBytes, const PackSettings& s) {
    uint8_t table[8];
    for (unsigned code = 0; code < 8; ++code) {
        table[code] = static_cast<uint8_t>(litPlanes(s.colorMode, code, s.dualPixel == 1));
    }
    std::vector<uint8_t> lit(rowBytes * 8, 0);
    for (int row = 0; row < height; ++row) {
        const uint8_t* px = src + static_cast<size_t>(row) * width * 4;
        uint8_t* l = lit.data() + lead;
        for (int col = 0; col < width; ++col, px += 4) {
            // x > kLitAbove, without a branch
            const unsigned code = ((px[0] + (255u - kLitAbove)) >> 8) |
                                  (((px[1] + (255u - kLitAbove)) >> 8) << 1) |
                                  (((px[2] + (255u - kLitAbove)) >> 8) << 2);
            l[col] = table[code];
        }
        const size_t rowBase = static_cast<size_t>(row) * rowBytes;
        for (int k = 0; k < planes; ++k) {
            const uint8_t* q = lit.data();
            uint8_t* dst = plane[k] + rowBase;
            for (size_t byte = 0; byte < rowBytes; ++byte, q += 8) {
                unsigned v = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    v = (v << 1) | ((q[bit] >> k) & 1u);
                }
                dst[byte] = static_cast<uint8_t>(~v);
            }
        }
    }
}

void packPlanes(const uint8_t* src, uint8_t* out, int xOffset, int width, int height,
                const PackSettings& s) {
    const int planes = planeCount(s.colorMode);
    const int m = groupSize(s.pixelMode);
    const int lead = ((xOffset % m) + m) % m;
    const size_t rowBytes = paddedRow(s.pixelMode, xOffset, width) / 8;
    const size_t planeBytes = rowBytes * static_cast<size_t>(height);

    std::vector<uint8_t> bits(planeBytes * planes);
    uint8_t* const plane[3] = {bits.data(), bits.data() + (planes > 1 ? planeBytes : 0),
                               bits.data() + (planes > 2 ? 2 * planeBytes : 0)};
    fillPlanes(src, plane, planes, lead, width, height, rowBytes, s);

    if (s.pixelMode == 0) {
        // Per 8 pixels one byte of each plane; double colour sends plane 2 first.
        static const int order[4][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 2}};
        for (size_t i = 0; i < planeBytes; ++i) {
            for (int k = 0; k < planes; ++k) {
                *out++ = plane[order[planes][k]][i];
            }
        }
        return;
    }
    // Pixel mode 4: each plane as a block of 32-bit little-endian words.
    for (int k = 0; k < planes; ++k) {
        const uint8_t* p = plane[k];
        for (size_t i = 0; i < planeBytes; i += 4) {
            *out++ = p[i + 3];
            *out++ = p[i + 2];
            *out++ = p[i + 1];
            *out++ = p[i];
        }
    }
}

void packFullColour(const uint8_t* gR, const uint8_t* gG, const uint8_t* gB, const uint8_t* src,
                    uint8_t* out, size_t pixels, int pixelMode) {
    for (size_t i = 0; i < pixels; ++i, src += 4) {
        if (pixelMode == 3) {
            const unsigned v = (gR[src[2]] >> 3) | ((gG[src[1]] >> 2) << 5) | ((gB[src[0]] >> 3) << 11);
            *out++ = static_cast<uint8_t>(v & 0xFF);
            *out++ = static_cast<uint8_t>(v >> 8);
        } else {
            *out++ = src[2];
            *out++ = src[1];
            *out++ = src[0];
        }
    }
}

}  // namespace

bool exceedsBitPlanes(int colorMode, int pixelMode, int xOffset, int width, int height) {
    return width >= 0 && height > 0 && planeCount(colorMode) > 0 &&
           static_cast<size_t>(height) * paddedRow(pixelMode, xOffset, width) > kMaxPlanePixels;
}

size_t packedSize(int colorMode, int pixelMode, int xOffset, int width, int height) {
    if (width < 0 || height <= 0) {
        return 0;
    }
    const size_t rows = static_cast<size_t>(height);
    if (planeCount(colorMode) > 0) {
        if (!planeModeWrites(pixelMode)) {
            return 0;
        }
        return planeCount(colorMode) * rows * paddedRow(pixelMode, xOffset, width) / 8;
    }
    if (colorMode == 4) {
        const size_t pixels = rows * static_cast<size_t>(width);
        if (pixelMode == 3) {
            return 2 * pixels;
        }
        if (pixelMode == 5) {
            return 3 * pixels;
        }
    }
    return 0;
}

size_t packedSizeForScreen(int colorMode, int xOffset, int width, int height) {
    return packedSize(colorMode, currentScreenParams().pixelMode, xOffset, width, height);
}

void packPixelsWith(const uint8_t gammaRed[256], const uint8_t gammaGreen[256],
                    const uint8_t gammaBlue[256], const uint8_t* src, uint8_t* out,
                    size_t capacity, uint32_t* outLen, int xOffset, int width, int height,
                    const PackSettings& s) {
    *outLen = 0;
    if (width < 0 || height <= 0) {
        return;
    }
    if (exceedsBitPlanes(s.colorMode, s.pixelMode, xOffset, width, height)) {
        throw std::out_of_range("invalid bitset<N> position");
    }
    const size_t need = packedSize(s.colorMode, s.pixelMode, xOffset, width, height);
    if (need == 0) {
        return;
    }
    if (need > capacity || need > UINT32_MAX || src == nullptr || out == nullptr) {
        std::printf("Error:pixel output buffer too small (%zu < %zu).\n", capacity, need);
        return;
    }
    if (s.colorMode == 4) {
        packFullColour(gammaRed, gammaGreen, gammaBlue, src, out,
                       static_cast<size_t>(width) * static_cast<size_t>(height), s.pixelMode);
    } else {
        packPlanes(src, out, xOffset, width, height, s);
    }
    *outLen = static_cast<uint32_t>(need);
}

void packPixels(const KWarea& area, const uint8_t* src, uint8_t* out, size_t capacity,
                uint32_t* outLen, int xOffset, int width, int height, int colorMode) {
    const ScreenParams sp = currentScreenParams();
    packPixelsWith(area.m_gammaRed, area.m_gammaGreen, area.m_gammaBlue, src, out, capacity, outLen,
                   xOffset, width, height, PackSettings{colorMode, sp.pixelMode, sp.dualPixel});
}

void packPixelsScreenColor(const uint8_t gamma[768], const uint8_t* src, uint8_t* out,
                           size_t capacity, uint32_t* outLen, int xOffset, int width, int height) {
    const ScreenParams sp = currentScreenParams();
    packPixelsWith(gamma, gamma + 256, gamma + 512, src, out, capacity, outLen, xOffset, width,
                   height, PackSettings{sp.colorMode, sp.pixelMode, sp.dualPixel});
}

#include "text/PixelPacker.h"

#include <cstdio>
#include <cstring>
#if defined(__SSE2__) && !defined(ZMDUAL_SCALAR_PACKER)
#define ZMDUAL_PACK_SSE2 1
#include <emmintrin.h>
#endif
#include <stdexcept>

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

// Planes lit by a pixel, bit k for plane k, indexed by its channels over the
// threshold (bit 0 blue, bit 1 green, bit 2 red).
void litPlaneTable(const PackSettings& s, uint8_t table[8]) {
    for (int code = 0; code < 8; ++code) {
        const bool b = (code & 1) != 0;
        const bool g = (code & 2) != 0;
        const bool r = (code & 4) != 0;
        bool lit[3] = {false, false, false};
        switch (s.colorMode) {
        case 1:
            lit[0] = r || g || b;
            break;
        case 2: {
            const bool red = r || (b && !g);  // blue alone shows as red
            lit[0] = s.dualPixel == 1 ? red : g;
            lit[1] = s.dualPixel == 1 ? g : red;
            break;
        }
        default:
            lit[0] = r;
            lit[1] = g;
            lit[2] = b;
            break;
        }
        table[code] = static_cast<uint8_t>((lit[0] ? 1 : 0) | (lit[1] ? 2 : 0) | (lit[2] ? 4 : 0));
    }
}

#ifdef ZMDUAL_PACK_SSE2
// Lit bits of two neighbouring pixels (plane k in bit 8k + 1 for the first,
// 8k for the second) by their over-the-threshold channel bits: blue, green,
// red, alpha of the first in bits 0 to 3, of the second in bits 4 to 7. One
// table per way of lighting planes, built once.
const uint32_t* pairTable(const PackSettings& s) {
    struct Tables {
        uint32_t pair[4][256];
        Tables() {
            const PackSettings kinds[4] = {{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {3, 0, 0}};
            for (int t = 0; t < 4; ++t) {
                uint8_t table[8];
                litPlaneTable(kinds[t], table);
                uint32_t spread[8];
                for (int code = 0; code < 8; ++code) {
                    spread[code] = (table[code] & 1u) | ((table[code] & 2u) << 7) |
                                   ((table[code] & 4u) << 14);
                }
                for (int h = 0; h < 256; ++h) {
                    pair[t][h] = (spread[h & 7] << 1) | spread[(h >> 4) & 7];
                }
            }
        }
    };
    static const Tables tables;
    const int t = s.colorMode == 1 ? 0 : s.colorMode == 2 ? (s.dualPixel == 1 ? 2 : 1) : 3;
    return tables.pair[t];
}

// Lit bits of the byte made by the 8 pixels at px, as spread[] gives them.
inline uint32_t eightPixels(const uint8_t* px, const uint32_t* pairs) {
    const __m128i floor = _mm_set1_epi8(static_cast<char>(kLitAbove + 1));
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16));
    // A channel is over the threshold when max(channel, 97) is the channel.
    const uint32_t lo =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(a, floor), a)));
    const uint32_t hi =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(b, floor), b)));
    const uint32_t over = lo | (hi << 16);  // alpha bits light nothing in the table
    return (pairs[over & 0xFF] << 6) | (pairs[(over >> 8) & 0xFF] << 4) |
           (pairs[(over >> 16) & 0xFF] << 2) | pairs[over >> 24];
}
#else
// True when none of the 8 pixels at px has a colour channel over the
// threshold. A byte over it either has its top bit set or sets it when 31 is
// added; a carry into the next byte can only report a lit pixel falsely, and
// then the pixels are looked at one by one.
bool noneLit(const uint8_t* px) {
    static_assert(kLitAbove == 96, "the test below adds 127 - kLitAbove");
    constexpr uint64_t kColour = 0x00FFFFFF00FFFFFFull;  // alpha bytes ignored
    constexpr uint64_t kAdd = 0x001F1F1F001F1F1Full;
    constexpr uint64_t kTop = 0x0080808000808080ull;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    (void)px;
    return false;  // the masks above assume little-endian loads
#endif
    uint64_t any = 0;
    for (int i = 0; i < 4; ++i) {
        uint64_t v = 0;
        std::memcpy(&v, px + 8 * i, sizeof v);
        v &= kColour;
        any |= (v | (v + kAdd)) & kTop;
    }
    return any == 0;
}
#endif

// Writes each plane byte straight to its place in the output: pixel mode 0
// interleaves the planes per 8 pixels (double colour sends plane 2 first),
// pixel mode 4 sends each plane as a block of 32-bit little-endian words.
void packPlanes(const uint8_t* src, uint8_t* out, int xOffset, int width, int height,
                const PackSettings& s) {
    const int planes = planeCount(s.colorMode);
    const int m = groupSize(s.pixelMode);
    const int lead = ((xOffset % m) + m) % m;
    const size_t rowBytes = paddedRow(s.pixelMode, xOffset, width) / 8;
    const size_t planeBytes = rowBytes * static_cast<size_t>(height);

    uint8_t table[8];
    litPlaneTable(s, table);
    // Output position of plane byte i of plane k: base[k] + i * step, with the
    // word's bytes reversed in pixel mode 4.
    static const size_t slot[4][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 2}};
    const bool words = s.pixelMode == 4;
    size_t base[3] = {0, 0, 0};
    const size_t step = words ? 1 : static_cast<size_t>(planes);
    for (int k = 0; k < planes; ++k) {
        base[k] = words ? static_cast<size_t>(k) * planeBytes : slot[planes][k];
    }
    auto place = [&](int k, size_t i) -> uint8_t& {
        const size_t at = words ? (i & ~size_t{3}) + (3 - (i & 3)) : i;
        return out[base[k] + at * step];
    };

    // Pixel codes to lit bits, plane k in bit 8k: eight pixels shifted into
    // place and or-ed give the lit bits of one byte of every plane.
    uint32_t spread[8];
    for (int code = 0; code < 8; ++code) {
        spread[code] = (table[code] & 1u) | ((table[code] & 2u) << 7) | ((table[code] & 4u) << 14);
    }
#ifdef ZMDUAL_PACK_SSE2
    const uint32_t* pairs = pairTable(s);
#endif
    auto codeOf = [](const uint8_t* p) -> unsigned {
        return (p[0] > kLitAbove ? 1u : 0u) | (p[1] > kLitAbove ? 2u : 0u) |
               (p[2] > kLitAbove ? 4u : 0u);
    };
    auto put = [&](size_t i, uint32_t lit) {
        for (int k = 0; k < planes; ++k) {
            place(k, i) = static_cast<uint8_t>(~(lit >> (8 * k)));
        }
    };

    // Active-low bits: everything starts unlit, padding included.
    std::memset(out, 0xFF, planeBytes * static_cast<size_t>(planes));

    for (int row = 0; row < height; ++row) {
        const uint8_t* px = src + static_cast<size_t>(row) * width * 4;
        const size_t rowBase = static_cast<size_t>(row) * rowBytes;
        int col = 0;
        size_t j = static_cast<size_t>(lead);  // bit of the row's first pixel
        uint32_t lit = 0;
        // Pixels before the first whole byte.
        for (; col < width && (j & 7) != 0; ++col, px += 4, ++j) {
            lit |= spread[codeOf(px)] << (7 - (j & 7));
        }
        if (lit != 0) {
            put(rowBase + (j - 1) / 8, lit);
        }
        // Whole bytes; eight dark pixels leave theirs unlit.
        for (; col + 8 <= width; col += 8, px += 32, j += 8) {
#ifdef ZMDUAL_PACK_SSE2
            // No branch on the pixels: lit and dark bytes mix unpredictably.
            put(rowBase + j / 8, eightPixels(px, pairs));
#else
            if (noneLit(px)) {
                continue;
            }
            lit = 0;
            for (int i = 0; i < 8; ++i) {
                lit |= spread[codeOf(px + 4 * i)] << (7 - i);
            }
            if (lit != 0) {
                put(rowBase + j / 8, lit);
            }
#endif
        }
        // The last, partial byte.
        lit = 0;
        for (; col < width; ++col, px += 4, ++j) {
            lit |= spread[codeOf(px)] << (7 - (j & 7));
        }
        if (lit != 0) {
            put(rowBase + (j - 1) / 8, lit);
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

// The bit-plane packer on many mixed pages beside a pixel-by-pixel packer
// written here from the rules: a channel over 96 lights its colour, bits are
// active low with the first pixel in the top bit, pixel mode 0 interleaves
// one byte per plane (double colour sends plane 2 first), pixel mode 4 sends
// each plane as 32-bit little-endian words. Pages are mostly dark with runs of
// light, and channel values sit around the threshold and near 255, so that
// dark stretches, partial bytes and leading offsets all meet.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "text/PixelPacker.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes referencePack(const Bytes& src, int xOffset, int width, int height, const PackSettings& s) {
    const int planes = s.colorMode;
    const int m = s.pixelMode == 4 ? 32 : 8;
    const int lead = ((xOffset % m) + m) % m;
    const size_t rowBits = static_cast<size_t>((lead + width + m - 1) / m * m);
    const size_t planeBytes = rowBits / 8 * static_cast<size_t>(height);
    std::vector<Bytes> plane(static_cast<size_t>(planes), Bytes(planeBytes, 0xFF));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const uint8_t* px = &src[(static_cast<size_t>(row) * width + col) * 4];
            const bool b = px[0] > 96, g = px[1] > 96, r = px[2] > 96;
            bool lit[3] = {false, false, false};
            if (planes == 1) {
                lit[0] = r || g || b;
            } else if (planes == 2) {
                const bool red = r || (b && !g);
                lit[0] = s.dualPixel == 1 ? red : g;
                lit[1] = s.dualPixel == 1 ? g : red;
            } else {
                lit[0] = r;
                lit[1] = g;
                lit[2] = b;
            }
            const size_t bit = static_cast<size_t>(row) * rowBits + lead + col;
            for (int k = 0; k < planes; ++k) {
                if (lit[k]) {
                    plane[k][bit / 8] &= static_cast<uint8_t>(~(0x80u >> (bit % 8)));
                }
            }
        }
    }
    Bytes out;
    if (s.pixelMode == 0) {
        for (size_t i = 0; i < planeBytes; ++i) {
            if (planes == 2) {
                out.push_back(plane[1][i]);
                out.push_back(plane[0][i]);
            } else {
                for (int k = 0; k < planes; ++k) out.push_back(plane[k][i]);
            }
        }
    } else {
        for (int k = 0; k < planes; ++k) {
            for (size_t i = 0; i < planeBytes; i += 4) {
                for (int b = 3; b >= 0; --b) out.push_back(plane[k][i + b]);
            }
        }
    }
    return out;
}

uint8_t channel(std::mt19937& rng) {
    static const uint8_t kValues[] = {0, 0, 0, 96, 97, 127, 128, 224, 225, 255};
    return kValues[rng() % (sizeof kValues)];
}

Bytes mixedPage(std::mt19937& rng, int width, int height) {
    Bytes px(static_cast<size_t>(width) * height * 4, 0);
    bool light = false;
    for (size_t i = 0; i < px.size(); i += 4) {
        if (rng() % 9 == 0) light = !light;  // runs of light among dark
        if (light) {
            px[i] = channel(rng);
            px[i + 1] = channel(rng);
            px[i + 2] = channel(rng);
        } else if (rng() % 4 == 0) {
            px[i] = static_cast<uint8_t>(rng() % 97);  // dark, but not zero
        }
        px[i + 3] = static_cast<uint8_t>(rng());  // alpha never counts
    }
    return px;
}

TEST(PixelPackerPages, MatchesThePixelByPixelRulesOnMixedPages) {
    std::mt19937 rng(20261231);
    const PackSettings settings[] = {{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {3, 0, 0},
                                     {1, 4, 0}, {2, 4, 1}, {2, 4, 0}, {3, 4, 0}};
    const uint8_t gamma[256] = {};
    for (const PackSettings& s : settings) {
        for (int width : {1, 7, 8, 9, 15, 16, 17, 31, 33, 64, 70}) {
            for (int xOffset : {0, 1, 5, 7, 8, 13, 31, 40, -3}) {
                const int height = 1 + static_cast<int>(rng() % 3);
                const Bytes src = mixedPage(rng, width, height);
                const Bytes want = referencePack(src, xOffset, width, height, s);
                Bytes got(want.size() + 8, 0x5C);
                uint32_t len = 0;
                packPixelsWith(gamma, gamma, gamma, src.data(), got.data(), got.size(), &len, xOffset,
                               width, height, s);
                ASSERT_EQ(len, want.size());
                EXPECT_EQ(Bytes(got.begin(), got.begin() + len), want)
                    << "mode " << s.colorMode << "/" << s.pixelMode << " dual " << s.dualPixel
                    << " width " << width << " offset " << xOffset;
                EXPECT_EQ(Bytes(got.begin() + len, got.end()), Bytes(8, 0x5C)) << "written past the page";
            }
        }
    }
}

}  // namespace

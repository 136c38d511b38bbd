// Packing of 32-bit pages (blue, green, red, alpha) into card pixel bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "areas/KWarea.h"
#include "text/PixelPacker.h"
#include "text/ScreenSettings.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Px {
    uint8_t r, g, b;
};
const Px K{0, 0, 0}, R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, Y{255, 255, 0}, W{255, 255, 255};

Bytes page(const std::vector<Px>& pixels) {
    Bytes out;
    for (const Px& p : pixels) {
        out.insert(out.end(), {p.b, p.g, p.r, 0xFF});
    }
    return out;
}

const KWarea& gammaArea() {
    static KWarea area;
    return area;
}

// Packs into a buffer sized by the helper, with guard bytes after it.
Bytes pack(const Bytes& src, int x, int w, int h, PackSettings s) {
    const size_t size = packedSize(s.colorMode, s.pixelMode, x, w, h);
    Bytes out(size + 4, 0xCC);
    uint32_t len = 12345;
    const KWarea& a = gammaArea();
    packPixelsWith(a.m_gammaRed, a.m_gammaGreen, a.m_gammaBlue, src.data(), out.data(), size, &len,
                   x, w, h, s);
    EXPECT_EQ(len, size);
    for (size_t i = size; i < out.size(); ++i) EXPECT_EQ(out[i], 0xCC) << "guard " << i;
    out.resize(len);
    return out;
}

struct Vector {
    const char* name;
    std::vector<Px> pixels;
    int x, w, h;
    PackSettings settings;  // colour mode, pixel mode, dual pixel
    Bytes expected;
};

TEST(PixelPacker, HandWorkedVectors) {
    const std::vector<Px> row8 = {R, G, B, Y, K, R, R, G};
    const std::vector<Vector> vectors = {
        // Lead of 3 unlit pixels, 10 lit, padding to 16: 11100000 00000111.
        {"single, 8-groups, lead 3", std::vector<Px>(10, W), 3, 10, 1, {1, 0, 1}, {0xE0, 0x07}},
        {"lead is x mod 8", std::vector<Px>(10, W), 11, 10, 1, {1, 0, 1}, {0xE0, 0x07}},
        // Padding to 32, one word stored little-endian: first pixel in bit 7 of byte 3.
        {"single, 32-words, lead 3", std::vector<Px>(10, W), 3, 10, 1, {1, 4, 1},
         {0xFF, 0xFF, 0x07, 0xE0}},
        {"single, 32-words, one word per row", {W, W, W, W, W, W, W, W, K, K, K, K, K, K, K, K}, 0,
         8, 2, {1, 4, 1}, {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
        // Red plane 01001001 (blue alone counts as red), green plane 10101110.
        {"double, dual 1, 8-groups: green byte, then red", row8, 0, 8, 1, {2, 0, 1}, {0xAE, 0x49}},
        {"double, dual 2, 8-groups: red byte, then green", row8, 0, 8, 1, {2, 0, 2}, {0x49, 0xAE}},
        {"double, dual 1, 32-words: red block, then green", row8, 0, 8, 1, {2, 4, 1},
         {0xFF, 0xFF, 0xFF, 0x49, 0xFF, 0xFF, 0xFF, 0xAE}},
        {"double, dual 2, 32-words: green block, then red", row8, 0, 8, 1, {2, 4, 2},
         {0xFF, 0xFF, 0xFF, 0xAE, 0xFF, 0xFF, 0xFF, 0x49}},
        // Lead 5, two rows of two groups each, groups interleaved per plane.
        {"double, lead 5, two rows", {R, G, B, K, Y, Y, Y, Y}, 5, 4, 2, {2, 0, 1},
         {0xFD, 0xFA, 0xFF, 0xFF, 0xF8, 0xF8, 0x7F, 0x7F}},
        // Red 01101001 (blue is not red here), green 10101110, blue 11011111.
        {"three colours, 8-groups", row8, 0, 8, 1, {3, 0, 1}, {0x69, 0xAE, 0xDF}},
        {"three colours, 32-words", row8, 0, 8, 1, {3, 4, 1},
         {0xFF, 0xFF, 0xFF, 0x69, 0xFF, 0xFF, 0xFF, 0xAE, 0xFF, 0xFF, 0xFF, 0xDF}},
        // A channel is lit above 96: red 0x61 lights, green 0x60 does not.
        {"threshold", {{0x61, 0x60, 0x00}}, 0, 1, 1, {3, 0, 1}, {0x7F, 0xFF, 0xFF}},
        {"threshold, single", {{0x60, 0x60, 0x60}, {0x00, 0x00, 0x61}}, 0, 2, 1, {1, 0, 1}, {0xBF}},
        // RGB565 with red low and blue high, through the gamma table.
        {"full colour 16-bit", {W, {0x80, 0, 0}, G, B, {0x40, 0x40, 0x40}}, 0, 5, 1, {4, 3, 1},
         {0xFF, 0xFF, 0x08, 0x00, 0xE0, 0x07, 0x00, 0xF8, 0x61, 0x08}},
        // Three bytes red, green, blue, no gamma, no lead even at x 3.
        {"full colour 24-bit", {{0x30, 0x20, 0x10}, {0x80, 0x01, 0xFE}}, 3, 2, 1, {4, 5, 1},
         {0x30, 0x20, 0x10, 0x80, 0x01, 0xFE}},
        {"full colour, 8-groups writes nothing", {W}, 0, 1, 1, {4, 0, 1}, {}},
        {"full colour, 32-words writes nothing", {W}, 0, 1, 1, {4, 4, 1}, {}},
        {"double colour, 16-bit writes nothing", {W}, 0, 1, 1, {2, 3, 1}, {}},
        {"double colour, 24-bit writes nothing", {W}, 0, 1, 1, {2, 5, 1}, {}},
        {"pixel mode 1 writes nothing", {W}, 0, 1, 1, {1, 1, 1}, {}},
        {"colour mode 5 writes nothing", {W}, 0, 1, 1, {5, 0, 1}, {}},
        {"height 0 writes nothing", {}, 0, 8, 0, {1, 0, 1}, {}},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(pack(page(v.pixels), v.x, v.w, v.h, v.settings), v.expected);
    }
}

TEST(PixelPacker, AlphaIsIgnored) {
    Bytes src = {0, 0, 255, 0x00};  // red, fully transparent
    EXPECT_EQ(pack(src, 0, 1, 1, {1, 0, 1}), Bytes({0x7F}));
}

TEST(PixelPacker, SizesHandedOutForNarrowPagesAreExact) {
    // Widths of 1 to 6 at every lead: in 32-pixel words these need more than
    // width x height x 4 bytes; packing into exactly the helper's size must
    // not overrun (checked under AddressSanitizer).
    for (int colour = 1; colour <= 4; ++colour) {
        for (int mode : {0, 3, 4, 5}) {
            for (int x = 0; x < 64; ++x) {
                for (int w = 1; w <= 6; ++w) {
                    for (int h = 1; h <= 3; ++h) {
                        const size_t size = packedSize(colour, mode, x, w, h);
                        Bytes src(static_cast<size_t>(w) * h * 4, 0x80);
                        Bytes out(size);
                        uint32_t len = 0;
                        const KWarea& a = gammaArea();
                        packPixelsWith(a.m_gammaRed, a.m_gammaGreen, a.m_gammaBlue, src.data(),
                                       out.data(), out.size(), &len, x, w, h, {colour, mode, 1});
                        ASSERT_EQ(len, size);
                    }
                }
            }
        }
    }
    EXPECT_EQ(packedSize(3, 4, 0, 1, 4), 48u);  // 3 planes x 4 rows x 4 bytes
    EXPECT_GT(packedSize(3, 4, 0, 1, 4), 1u * 4 * 4);
    EXPECT_EQ(packedSize(2, 4, 31, 2, 1), 16u);  // lead 31 + 2 pixels: two words per plane
    EXPECT_EQ(packedSize(2, 0, 7, 2, 3), 12u);
    EXPECT_EQ(packedSize(4, 3, 9, 5, 2), 20u);
    EXPECT_EQ(packedSize(4, 5, 9, 5, 2), 30u);
    EXPECT_EQ(packedSize(1, 0, 0, -1, 2), 0u);
}

TEST(PixelPacker, TooSmallOutputWritesNothing) {
    Bytes src = page({W, W});
    Bytes out(8, 0xCC);
    uint32_t len = 99;
    const KWarea& a = gammaArea();
    testing::internal::CaptureStdout();
    packPixelsWith(a.m_gammaRed, a.m_gammaGreen, a.m_gammaBlue, src.data(), out.data(), 3, &len, 0,
                   2, 1, {1, 4, 1});
    std::fflush(stdout);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(out, Bytes(8, 0xCC));
    EXPECT_EQ(said.rfind("Error:", 0), 0u) << said;
}

TEST(PixelPacker, BitLimitIsCheckedBeforeAnyOutput) {
    const int side = 2048;  // 2048 x 2048 padded pixels is the largest page
    Bytes src(static_cast<size_t>(side) * (side + 1) * 4, 0xFF);
    const KWarea& a = gammaArea();
    {
        Bytes out(packedSize(1, 0, 0, side, side));
        uint32_t len = 0;
        packPixelsWith(a.m_gammaRed, a.m_gammaGreen, a.m_gammaBlue, src.data(), out.data(),
                       out.size(), &len, 0, side, side, {1, 0, 1});
        EXPECT_EQ(len, static_cast<uint32_t>(side * side / 8));
    }
    struct Case {
        int x, w, h;
        PackSettings s;
    } over[] = {{0, side, side + 1, {1, 0, 1}}, {1, side, side, {2, 0, 1}},
                {0, side, side + 1, {3, 4, 1}}, {0, side, side + 1, {2, 3, 1}}};
    for (const Case& c : over) {
        Bytes out(64, 0xCC);
        uint32_t len = 7;
        EXPECT_THROW(packPixelsWith(a.m_gammaRed, a.m_gammaGreen, a.m_gammaBlue, src.data(),
                                    out.data(), out.size(), &len, c.x, c.w, c.h, c.s),
                     std::out_of_range);
        EXPECT_EQ(len, 0u);
        EXPECT_EQ(out, Bytes(64, 0xCC));
    }
    // Full colour uses no bit planes, so the limit does not apply there.
    Bytes out(packedSize(4, 5, 0, side, side + 1));
    uint32_t len = 0;
    packPixelsWith(a.m_gammaRed, a.m_gammaGreen, a.m_gammaBlue, src.data(), out.data(), out.size(),
                   &len, 0, side, side + 1, {4, 5, 1});
    EXPECT_EQ(len, out.size());
}

TEST(PixelPacker, EntryPointsReadTheScreenSettings) {
    const Bytes src = page({R, G, B, Y, K, R, R, G});
    Bytes out(64, 0);
    uint32_t len = 0;

    setScreenParams(3, 0x0062, 2);  // pixel mode 4, dual pixel 2
    packPixels(gammaArea(), src.data(), out.data(), out.size(), &len, 0, 8, 1, 2);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + len),
              Bytes({0xFF, 0xFF, 0xFF, 0xAE, 0xFF, 0xFF, 0xFF, 0x49}));

    // The twin takes the colour mode from the settings and gamma from one array.
    uint8_t gamma[768];
    for (int i = 0; i < 768; ++i) gamma[i] = static_cast<uint8_t>(255 - i % 256);
    setScreenParams(4, 0x0066, 1);  // full colour, 16-bit
    const Bytes black = page({K});
    packPixelsScreenColor(gamma, black.data(), out.data(), out.size(), &len, 0, 1, 1);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + len), Bytes({0xFF, 0xFF}));

    setScreenParams(3, 0x0051, 1);  // three colours, 8-groups
    packPixelsScreenColor(gamma, src.data(), out.data(), out.size(), &len, 0, 8, 1);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + len), Bytes({0x69, 0xAE, 0xDF}));
    EXPECT_EQ(packedSizeForScreen(3, 0, 8, 1), 3u);
}

}  // namespace

// The simulator's own pixel tables: pixel mode by controller type, packed
// sizes, and unpacking against packed bytes worked out by hand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "cardsim/PixelFormat.h"
#include "cardsim/PngWriter.h"

using namespace cardsim;

namespace {

// Colour without alpha, so a whole row compares as one vector; row() checks alpha separately.
struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    // The int casts make the channels print as numbers; a uint8_t would go out as a character.
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

const Rgb K{0, 0, 0}, R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, Y{255, 255, 0};

std::vector<Rgb> row(const RgbaImage& img, int y) {
    std::vector<Rgb> out;
    for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = img.at(x, y);
        // Non-fatal on purpose of use: a wrong alpha fails the test, yet the row is still returned
        // and compared.
        EXPECT_EQ(p[3], 255);
        out.push_back({p[0], p[1], p[2]});
    }
    return out;
}

ScreenFormat fmt(int colour, int mode, int dual = 1) {
    ScreenFormat f;
    f.colourMode = colour;
    f.pixelMode = mode;
    f.dualPixel = dual;
    return f;
}

TEST(SimPixelFormat, PixelModeByControllerType) {
    // Indexed directly by pixel mode, so it has room for modes 0 to 5 and no more.
    int counts[6] = {0, 0, 0, 0, 0, 0};
    int unknown = 0;
    // The counter is wider than 16 bits because a uint16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (unsigned t = 0; t <= 0xFFFF; ++t) {
        auto m = pixelModeOf(static_cast<uint16_t>(t));
        if (m) ++counts[*m]; else ++unknown;
    }
    EXPECT_EQ(counts[0], 44);
    EXPECT_EQ(counts[4], 58);
    EXPECT_EQ(counts[3], 2);
    EXPECT_EQ(counts[5], 8);
    EXPECT_EQ(counts[1] + counts[2], 0);
    // 44 + 58 + 2 + 8 = 112 types have a mode; the rest of the 65536 must come back empty.
    EXPECT_EQ(unknown, 65536 - 112);
    // The low byte alone does not decide the mode: 0x0066 gives 3 but 0x8166 gives 5.
    EXPECT_EQ(pixelModeOf(0x0066), 3);
    EXPECT_EQ(pixelModeOf(0x8166), 5);
    EXPECT_EQ(pixelModeOf(0x4763), 4);
    EXPECT_EQ(pixelModeOf(0x2251), 0);
    EXPECT_EQ(pixelModeOf(0x0051), 0);
    EXPECT_EQ(pixelModeOf(0x0062), 4);
    for (uint16_t t : {0x0000, 0x0152, 0x0054, 0x0655, 0x0165, 0xFFFF}) {
        EXPECT_FALSE(pixelModeOf(t)) << std::hex << t;
        // This 0 looks the same as the real mode 0, so only pixelModeOf can tell an unknown type
        // apart.
        EXPECT_EQ(pixelModeOrZero(t), 0);
    }
    const ScreenFormat f = ScreenFormat::forController(4, 0x8166, 2);
    EXPECT_EQ(f.colourMode, 4);
    EXPECT_EQ(f.pixelMode, 5);
    EXPECT_EQ(f.dualPixel, 2);
}

TEST(SimPixelFormat, PackedSizes) {
    struct Case {
        int colour, mode, x, w, h;
        // For planes, x offset plus width is rounded up to whole groups, 8 pixels in mode 0 and 32
        // in mode 4, then multiplied by rows and planes. Colour 1, mode 4, x 30, width 3 spans 33
        // bits, so two words, 8 bytes. Colour 2, mode 0, x 1, 64 x 16 takes 9 bytes x 16 rows x 2
        // planes = 288. Mode 0 uses x modulo 8, so x 11 packs like x 3. Colour 4 takes 2 or 3
        // bytes a pixel whatever x is. Size 0 means the combination or the dimensions cannot be
        // packed.
        uint64_t size;
    } cases[] = {
        {1, 0, 3, 10, 1, 2},   {1, 4, 3, 10, 1, 4},   {1, 0, 11, 10, 1, 2},  {1, 4, 11, 10, 1, 4},
        {1, 4, 30, 3, 1, 8},   {2, 0, 0, 8, 1, 2},    {2, 0, 0, 8, 2, 4},    {2, 4, 0, 8, 2, 16},
        {3, 4, 0, 1, 4, 48},   {3, 0, 7, 2, 5, 30},   {2, 3, 0, 8, 1, 0},    {2, 5, 0, 8, 1, 0},
        {4, 3, 5, 3, 2, 12},   {4, 5, 5, 3, 2, 18},   {4, 0, 0, 3, 2, 0},    {4, 4, 0, 3, 2, 0},
        {5, 0, 0, 8, 1, 0},    {0, 0, 0, 8, 1, 0},    {1, 0, 0, 8, 0, 0},    {1, 0, 0, 0, 8, 0},
        {2, 1, 0, 8, 1, 0},    {1, 0, 0, -8, 1, 0},   {2, 0, 1, 64, 16, 288},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(packedSize(fmt(c.colour, c.mode), c.x, c.w, c.h), c.size)
            << "colour " << c.colour << " mode " << c.mode << " x " << c.x << " " << c.w << "x" << c.h;
    }
}

// Colour 1, x offset 3, ten pixels lit, unlit, lit, lit, then five unlit and
// one lit: pixels sit at columns 3..12 of 16 (mode 0) or 32 (mode 4) bits.
TEST(SimPixelFormat, SingleColourPlanes) {
    // A clear bit is a lit pixel. E9 F7 is 11101001 11110111: three padding bits, then 0100111110
    // for the ten pixels, then three more padding bits.
    const std::vector<Rgb> want = {R, K, R, R, K, K, K, K, K, R};
    // Mode 4 stores each 32-pixel word with its bytes reversed, so the leftmost pixels are in the
    // last byte. There x 11 is not reduced to 3: a whole FF byte of padding comes before E9.
    struct Case {
        int mode, x;
        Bytes packed;
    } cases[] = {
        {0, 3, fromHex("E9 F7")},
        {0, 11, fromHex("E9 F7")},
        {4, 3, fromHex("FF FF F7 E9")},
        {4, 11, fromHex("FF F7 E9 FF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " x " + std::to_string(c.x));
        auto u = unpackPixels(fmt(1, c.mode), c.x, 10, 1, c.packed);
        // Fatal, so that an empty result is not dereferenced below.
        ASSERT_TRUE(u);
        EXPECT_EQ(u->image.width, 10);
        EXPECT_EQ(u->image.height, 1);
        EXPECT_EQ(row(u->image, 0), want);
        EXPECT_EQ(u->litPadding, 0u);
    }
}

// Row 0: red, green, blue, yellow, black, red, red, green; row 1 all green.
// Blue alone reads as red in two colours.
TEST(SimPixelFormat, DoubleColourPlanesFollowTheDualPixelValue) {
    // Red is lit at positions 0, 2, 3, 5 and 6 (49), green at 1, 3 and 7 (AE).
    const std::vector<Rgb> row0 = {R, G, R, Y, K, R, R, G};
    const std::vector<Rgb> row1(8, G);
    // Mode 0 alternates the planes row by row, while mode 4 stores one whole plane after the
    // other. The dual value works in opposite directions: 1 puts green first in mode 0 but red
    // first in mode 4. In mode 0, 0 reads like 2.
    struct Case {
        int mode, dual;
        Bytes packed;
    } cases[] = {
        {0, 1, fromHex("AE 49 00 FF")},
        {0, 2, fromHex("49 AE FF 00")},
        {0, 0, fromHex("49 AE FF 00")},
        {4, 1, fromHex("FF FF FF 49 FF FF FF FF FF FF FF AE FF FF FF 00")},
        {4, 2, fromHex("FF FF FF AE FF FF FF 00 FF FF FF 49 FF FF FF FF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " dual " + std::to_string(c.dual));
        auto u = unpackPixels(fmt(2, c.mode, c.dual), 0, 8, 2, c.packed);
        ASSERT_TRUE(u);
        EXPECT_EQ(row(u->image, 0), row0);
        EXPECT_EQ(row(u->image, 1), row1);
        EXPECT_EQ(u->litPadding, 0u);
    }
}

TEST(SimPixelFormat, ThreeColourPlanes) {
    // Planes come in the order red 69, green AE, blue DF. fmt leaves the dual value at 1, which
    // does not put green first here as it does for colour 2 in mode 0.
    const std::vector<Rgb> want = {R, G, B, Y, K, R, R, G};
    auto m0 = unpackPixels(fmt(3, 0), 0, 8, 1, fromHex("69 AE DF"));
    ASSERT_TRUE(m0);
    EXPECT_EQ(row(m0->image, 0), want);
    auto m4 = unpackPixels(fmt(3, 4), 0, 8, 1, fromHex("FF FF FF 69 FF FF FF AE FF FF FF DF"));
    ASSERT_TRUE(m4);
    EXPECT_EQ(row(m4->image, 0), want);
    // Magenta, cyan and white need all three planes: bits 0 at position 0 of
    // planes 1 and 3, 1 and 2 of planes 2 and 3, 2 of all three.
    auto mix = unpackPixels(fmt(3, 0), 0, 3, 1, fromHex("5F 9F 1F"));
    ASSERT_TRUE(mix);
    EXPECT_EQ(row(mix->image, 0), (std::vector<Rgb>{{255, 0, 255}, {0, 255, 255}, {255, 255, 255}}));
}

TEST(SimPixelFormat, FullColour) {
    // Mode 3 is a little-endian 16-bit word with red in the low 5 bits, green in the middle 6 and
    // blue in the high 5, scaled to 0..255. 61 08 is 0x0861: red 1, green 3, blue 1, giving 8, 12,
    // 8. Set bits are lit here, unlike in the planes.
    auto m3 = unpackPixels(fmt(4, 3), 7, 6, 1, fromHex("FF FF 08 00 E0 07 00 F8 61 08 00 00"));
    ASSERT_TRUE(m3);
    EXPECT_EQ(row(m3->image, 0),
              (std::vector<Rgb>{{255, 255, 255}, {66, 0, 0}, {0, 255, 0}, {0, 0, 255}, {8, 12, 8}, K}));
    // Mode 5 is three plain bytes a pixel, in the order red, green, blue.
    auto m5 = unpackPixels(fmt(4, 5), 0, 2, 1, fromHex("30 20 10 FF 00 80"));
    ASSERT_TRUE(m5);
    EXPECT_EQ(row(m5->image, 0), (std::vector<Rgb>{{0x30, 0x20, 0x10}, {0xFF, 0x00, 0x80}}));
}

TEST(SimPixelFormat, WrongLengthsAndLitPadding) {
    // 3 + 10 columns need exactly two bytes; one byte less or more is refused.
    EXPECT_FALSE(unpackPixels(fmt(1, 0), 3, 10, 1, fromHex("E9")));
    EXPECT_FALSE(unpackPixels(fmt(1, 0), 3, 10, 1, fromHex("E9 F7 FF")));
    // An empty buffer matches the packed size of 0, but a size of 0 must still be refused.
    EXPECT_FALSE(unpackPixels(fmt(2, 3), 0, 8, 1, Bytes{}));
    EXPECT_FALSE(unpackPixels(fmt(1, 0), 0, 0, 1, Bytes{}));
    // The same bytes read at x offset 0 put lit bits into the tail padding.
    auto shifted = unpackPixels(fmt(1, 0), 0, 10, 1, fromHex("E9 F7"));
    // Lit padding is counted and does not make the unpacking fail; judging it is left to the
    // caller.
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->litPadding, 1u);  // padding columns 10..15 read 1 1 0 1 1 1
}

TEST(SimPixelFormat, PngRoundTrip) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/simpngXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // Two missing levels, so makeDirectories has to create the parent as well.
    const std::string sub = std::string(dir) + "/a/b";
    ASSERT_TRUE(makeDirectories(sub));
    RgbaImage img(3, 2);
    const Rgb px[6] = {R, G, B, Y, K, {1, 2, 3}};
    for (int i = 0; i < 6; ++i) {
        // Column, then row: i = 4 lands at (1, 1).
        uint8_t* p = img.at(i % 3, i / 3);
        p[0] = px[i].r, p[1] = px[i].g, p[2] = px[i].b, p[3] = 255;
    }
    const std::string path = sub + "/x.png";
    ASSERT_TRUE(writePng(path, img));
    auto back = readPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, img.rgba);
    std::string why;
    EXPECT_FALSE(writePng(sub + "/empty.png", RgbaImage{}, &why));
    EXPECT_FALSE(why.empty());
    // writePng does not create a missing parent directory; the path has to exist beforehand.
    EXPECT_FALSE(writePng(std::string(dir) + "/missing/x.png", img));
    EXPECT_FALSE(readPng(std::string(dir) + "/missing/x.png"));
    // rmdir removes only empty directories, so the file goes first and then the directories from
    // the deepest up.
    std::remove(path.c_str());
    rmdir(sub.c_str());
    rmdir((std::string(dir) + "/a").c_str());
    rmdir(dir);
}

}  // namespace

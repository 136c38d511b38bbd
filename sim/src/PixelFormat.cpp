/*
 * Selects a controller's pixel mode, computes how many bytes an area's pixels take and unpacks
 * those bytes into an RGBA image. ScreenFormat::forController combines the colour mode with the
 * mode found in the family table. packedSize builds on leadPixels and paddedRow, and unpackPixels
 * accepts exactly that length before it reads anything. Colour modes 1-3 go bit by bit through
 * PlaneReader, and colour mode 4 is read as whole pixels.
 */
#include "cardsim/PixelFormat.h"

#include <algorithm>
#include <initializer_list>

namespace cardsim {

namespace {

// One family (low byte of the type), the high bytes that go with it and the
// mode they select. Ranges are inclusive.
struct FamilyRow {
    uint8_t family;
    std::initializer_list<std::pair<uint8_t, uint8_t>> highs;
    int mode;
};

// Family 0x66 has two rows with separate high-byte ranges and different modes. Ranges of one
// family must not overlap between rows, because the first hit wins.
const FamilyRow kPixelModes[] = {
    {0x51, {{0x00, 0x09}, {0x13, 0x13}, {0x15, 0x16}, {0x18, 0x18}, {0x22, 0x22}}, 0},
    {0x52, {{0x00, 0x00}, {0x02, 0x05}}, 0},
    {0x54, {{0x01, 0x03}}, 0},
    {0x55, {{0x00, 0x05}, {0x07, 0x08}}, 0},
    {0x5E, {{0x01, 0x07}}, 0},
    {0x5F, {{0x01, 0x06}}, 0},
    {0x62, {{0x00, 0x06}, {0x10, 0x14}, {0x21, 0x23}, {0x26, 0x26}}, 4},
    {0x63, {{0x00, 0x04}, {0x20, 0x24}, {0x30, 0x34}, {0x40, 0x47}, {0x50, 0x53}}, 4},
    {0x64, {{0x00, 0x05}}, 4},
    {0x65, {{0x00, 0x00}}, 4},
    {0x74, {{0x01, 0x07}, {0x83, 0x83}}, 4},
    {0x66, {{0x00, 0x00}, {0x07, 0x07}}, 3},
    {0x66, {{0x01, 0x06}, {0x33, 0x33}, {0x81, 0x81}}, 5},
};

// Bit j (raster order over the padded page) of plane p, as it lies in the bytes.
struct PlaneReader {
    const ScreenFormat& f;
    const uint8_t* data;
    uint64_t planeBits;  // rows x P

    bool bit(int plane, uint64_t j) const {
        const int planes = f.planes();
        if (f.pixelMode == 0) {
            // Per group of 8: one byte per plane; colour 2 writes plane 2 first.
            const uint64_t group = j / 8;
            int slot = plane;
            // Two planes are stored in swapped order, so plane 0 sits in the second byte of each
            // pair. For plane 0 and j = 10 the group is 1, the byte 1 * 2 + 1 = 3 and the shift 5.
            if (planes == 2) slot = plane == 0 ? 1 : 0;
            const uint64_t byte = group * static_cast<uint64_t>(planes) + static_cast<uint64_t>(slot);
            return (data[byte] >> (7 - j % 8)) & 1;
        }
        // Mode 4: one block per plane of little-endian 32-bit words, the
        // word's first pixel in bit 31.
        const uint64_t block = static_cast<uint64_t>(plane) * (planeBits / 8);
        const uint64_t word = j / 32;
        const unsigned pos = static_cast<unsigned>(j % 32);  // 0 = first pixel = bit 31
        const unsigned bitInWord = 31 - pos;
        // The first pixel of a word is bit 31, which little-endian order puts in the top bit of
        // byte 3; the 32nd pixel is the lowest bit of byte 0.
        const uint8_t b = data[block + word * 4 + bitInWord / 8];
        return (b >> (bitInWord % 8)) & 1;
    }
};

// Repeats the top bits in the freed low ones so that full scale stays full scale: 31 in 5 bits
// becomes 248 | 7 = 255, and 0 stays 0.
uint8_t widen(unsigned v, int bits) {
    const unsigned top = v << (8 - bits);
    return static_cast<uint8_t>(top | (top >> bits));
}

}  // namespace

std::optional<int> pixelModeOf(uint16_t controllerType) {
    const uint8_t family = static_cast<uint8_t>(controllerType & 0xFF);
    const uint8_t high = static_cast<uint8_t>(controllerType >> 8);
    for (const FamilyRow& row : kPixelModes) {
        // A family match with no fitting range does not end the search: 0x0166 misses the first
        // 0x66 row and gets mode 5 from the second, while 0x0766 gets mode 3.
        if (row.family != family) continue;
        for (const auto& r : row.highs) {
            if (high >= r.first && high <= r.second) return row.mode;
        }
    }
    return std::nullopt;
}

// An unknown type becomes indistinguishable from a real mode 0 here; a caller that needs the
// difference has to ask pixelModeOf.
int pixelModeOrZero(uint16_t controllerType) { return pixelModeOf(controllerType).value_or(0); }

ScreenFormat ScreenFormat::forController(int colourMode, uint16_t controllerType, int dualPixel) {
    ScreenFormat f;
    f.colourMode = colourMode;
    f.pixelMode = pixelModeOrZero(controllerType);
    f.dualPixel = dualPixel;
    return f;
}

// 0 means the colour mode is not stored as bit planes, which holds for colour mode 4 as well as
// for unknown values.
int ScreenFormat::planes() const { return colourMode >= 1 && colourMode <= 3 ? colourMode : 0; }

// Combinations refused here get a packedSize of 0, and through that unpackPixels returns nothing
// for them.
bool ScreenFormat::packs() const {
    if (planes() > 0) return pixelMode == 0 || pixelMode == 4;
    if (colourMode == 4) return pixelMode == 3 || pixelMode == 5;
    return false;
}

int leadPixels(const ScreenFormat& f, int xOffset) {
    const int m = f.groupSize();
    // The remainder of a negative number is negative in C++, so the group size is added back: with
    // groups of 8, offset -3 gives 5 and offset 11 gives 3.
    return ((xOffset % m) + m) % m;
}

uint64_t paddedRow(const ScreenFormat& f, int xOffset, int width) {
    const uint64_t m = static_cast<uint64_t>(f.groupSize());
    const uint64_t w = width > 0 ? static_cast<uint64_t>(width) : 0;
    const uint64_t used = static_cast<uint64_t>(leadPixels(f, xOffset)) + w;
    // Rounds lead plus width up to whole groups: lead 3 and width 10 in groups of 8 use 13 columns
    // and take 16.
    return (used + m - 1) / m * m;
}

uint64_t packedSize(const ScreenFormat& f, int xOffset, int width, int height) {
    if (width <= 0 || height <= 0 || !f.packs()) return 0;
    const uint64_t w = static_cast<uint64_t>(width), h = static_cast<uint64_t>(height);
    // Whole-pixel formats have no row padding, so the x offset does not matter: 2 bytes per pixel
    // in mode 3 and 3 in mode 5.
    if (f.colourMode == 4) return (f.pixelMode == 3 ? 2 : 3) * w * h;
    // Three planes, 2 rows and a padded row of 16 give 3 * 2 * 16 / 8 = 12 bytes.
    return static_cast<uint64_t>(f.planes()) * h * paddedRow(f, xOffset, width) / 8;
}

// Parts that fall outside this image are skipped pixel by pixel, so x and y may be negative. Alpha
// is copied along with the colour; nothing is blended.
void RgbaImage::blit(const RgbaImage& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= width) continue;
            std::copy(src.at(sx, sy), src.at(sx, sy) + 4, at(dx, dy));
        }
    }
}

std::optional<Unpacked> unpackPixels(const ScreenFormat& f, int xOffset, int width, int height,
                                     const uint8_t* data, size_t length) {
    const uint64_t need = packedSize(f, xOffset, width, height);
    // The exact length match is what keeps the reads below in range, since neither PlaneReader nor
    // the colour loop checks bounds.
    if (need == 0 || need != length || data == nullptr) return std::nullopt;
    Unpacked out;
    out.image = RgbaImage(width, height);
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* p = out.image.at(x, y);
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = 255;
    };

    if (f.colourMode == 4) {
        size_t i = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (f.pixelMode == 3) {
                    // The value is little-endian with red in the low five bits and blue in the top
                    // five, so the bytes 1F 00 are pure red.
                    const unsigned v = static_cast<unsigned>(data[i] | (data[i + 1] << 8));
                    i += 2;
                    put(x, y, widen(v & 0x1F, 5), widen((v >> 5) & 0x3F, 6), widen(v >> 11, 5));
                } else {
                    put(x, y, data[i], data[i + 1], data[i + 2]);
                    i += 3;
                }
            }
        }
        return out;
    }

    const uint64_t P = paddedRow(f, xOffset, width);
    const int lead = leadPixels(f, xOffset);
    const PlaneReader reader{f, data, P * static_cast<uint64_t>(height)};
    const int planes = f.planes();
    for (int y = 0; y < height; ++y) {
        for (uint64_t c = 0; c < P; ++c) {
            const uint64_t j = static_cast<uint64_t>(y) * P + c;
            bool lit[3] = {false, false, false};
            for (int p = 0; p < planes; ++p) lit[p] = !reader.bit(p, j);  // active low
            // With lead 3, width 10 and a padded row of 16, columns 0-2 and 13-15 are padding and
            // the image lies in 3-12.
            const bool padding = c < static_cast<uint64_t>(lead) || c >= static_cast<uint64_t>(lead) + width;
            if (padding) {
                // Lit padding does not reach the image; it is counted per plane so that a caller
                // can notice it.
                out.litPadding += static_cast<size_t>(lit[0] + lit[1] + lit[2]);
                continue;
            }
            const int x = static_cast<int>(c) - lead;
            bool r = false, g = false, b = false;
            switch (f.colourMode) {
                case 1: r = lit[0]; break;
                case 2:
                    // Dual pixel value 1 makes plane 0 red and plane 1 green; any other value
                    // swaps them.
                    r = f.dualPixel == 1 ? lit[0] : lit[1];
                    g = f.dualPixel == 1 ? lit[1] : lit[0];
                    break;
                default: r = lit[0], g = lit[1], b = lit[2]; break;
            }
            put(x, y, r ? 255 : 0, g ? 255 : 0, b ? 255 : 0);
        }
    }
    return out;
}

}  // namespace cardsim

#pragma once
// How a card stores pixels: the pixel transfer mode its controller type
// implies, the byte count of a packed page and the unpacking of packed bytes
// into RGBA pixels. Written from the card's side for the decoders of program
// files and dynamic areas; every decoder that meets page bytes uses it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "cardsim/Bytes.h"

namespace cardsim {

// The pixel transfer mode (0, 3, 4 or 5) of a controller type; nullopt for a
// type the card does not know (the host then packs in mode 0).
std::optional<int> pixelModeOf(uint16_t controllerType);
// The same, with mode 0 for an unknown type.
int pixelModeOrZero(uint16_t controllerType);

// The screen a page was packed for.
struct ScreenFormat {
    int colourMode = 2;  // 1 single, 2 red and green, 3 red, green and blue, 4 full colour
    int pixelMode = 0;   // 0 bit planes in 8-pixel groups, 4 in 32-pixel words, 3 RGB565, 5 RGB
    int dualPixel = 1;   // colour mode 2: 1 puts red in the first plane, anything else green

    // Colour mode, controller type and dual-pixel value, as the host sets them.
    static ScreenFormat forController(int colourMode, uint16_t controllerType, int dualPixel);

    // Bit planes per pixel (1-3), or 0 when the colour mode is not a plane mode.
    int planes() const;
    // Pixels per column group in the plane modes: 32 in mode 4, else 8.
    int groupSize() const { return pixelMode == 4 ? 32 : 8; }
    // True when this colour mode and pixel mode produce bytes at all.
    bool packs() const;
};

// Lead pixels before each row in the plane modes: x offset mod group size.
int leadPixels(const ScreenFormat& f, int xOffset);
// Padded row length P in the plane modes: lead + width rounded up to the group.
uint64_t paddedRow(const ScreenFormat& f, int xOffset, int width);

// Packed byte count of a width x height page at xOffset; 0 when the format
// packs nothing or a side is not positive.
uint64_t packedSize(const ScreenFormat& f, int xOffset, int width, int height);

// Straight (not premultiplied) RGBA pixels, 4 bytes each, rows without gaps.
struct RgbaImage {
    int width = 0;
    int height = 0;
    Bytes rgba;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* at(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    // Copies src with its top left corner at (x, y), clipped to this image.
    void blit(const RgbaImage& src, int x, int y);
};

struct Unpacked {
    RgbaImage image;
    // Plane modes: padding bits (lead and tail of each row) that read as lit;
    // a packer always leaves them unlit.
    size_t litPadding = 0;
};

// Unpacks exactly packedSize(f, xOffset, width, height) bytes. Lit plane bits
// give full channels: colour mode 1 lit pixels are red, mode 2 red, green or
// both (yellow), mode 3 any mix of red, green and blue; unlit pixels are
// opaque black. RGB565 widens each field by repeating its top bits. nullopt
// when the byte count is not the packed size or the format packs nothing.
std::optional<Unpacked> unpackPixels(const ScreenFormat& f, int xOffset, int width, int height,
                                     const uint8_t* data, size_t length);
inline std::optional<Unpacked> unpackPixels(const ScreenFormat& f, int xOffset, int width, int height,
                                            const Bytes& data) {
    return unpackPixels(f, xOffset, width, height, data.data(), data.size());
}

}  // namespace cardsim

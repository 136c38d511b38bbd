#pragma once
// Turns a 32-bit page (bytes blue, green, red, alpha per pixel) into the
// card's pixel bytes for its colour mode and pixel transfer mode.
#include <cstddef>
#include <cstdint>

class KWarea;

// Largest padded page (rows x padded row length) of the bit-plane modes.
inline constexpr size_t kMaxPlanePixels = 4194304;

struct PackSettings {
    int colorMode;  // 1 single, 2 double, 3 three colours, 4 full colour
    int pixelMode;  // 0 bytes of 8 pixels, 4 words of 32 pixels, 3 RGB565, 5 RGB
    int dualPixel;  // in double colour, 1 puts red in the first plane
};

// True when the packer would refuse this page for its bit planes (more than
// kMaxPlanePixels padded pixels in a colour mode of 1 to 3 planes).
bool exceedsBitPlanes(int colorMode, int pixelMode, int xOffset, int width, int height);

// Exactly the number of bytes the packer writes for these arguments.
size_t packedSize(int colorMode, int pixelMode, int xOffset, int width, int height);
// The same for the pixel mode now in force.
size_t packedSizeForScreen(int colorMode, int xOffset, int width, int height);

// Core packer with explicit settings. Writes at most `capacity` bytes; a page
// that needs more writes nothing and leaves *outLen at 0. Throws
// std::out_of_range, with nothing written, when a bit-plane page exceeds
// kMaxPlanePixels. Safe to call from several threads at once.
void packPixelsWith(const uint8_t gammaRed[256], const uint8_t gammaGreen[256],
                    const uint8_t gammaBlue[256], const uint8_t* src, uint8_t* out,
                    size_t capacity, uint32_t* outLen, int xOffset, int width, int height,
                    const PackSettings& settings);

// Gamma from the area, pixel mode and dual-pixel value from the screen settings.
void packPixels(const KWarea& area, const uint8_t* src, uint8_t* out, size_t capacity,
                uint32_t* outLen, int xOffset, int width, int height, int colorMode);

// Gamma as one 768-byte array (red, green, blue); colour mode from the screen settings.
void packPixelsScreenColor(const uint8_t gamma[768], const uint8_t* src, uint8_t* out,
                           size_t capacity, uint32_t* outLen, int xOffset, int width, int height);

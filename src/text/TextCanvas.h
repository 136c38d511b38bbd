#pragma once
// A cairo drawing surface over a pixel buffer of its own (ARGB32, stride width x 4).
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

class TextCanvas {
public:
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 256;
    static constexpr int kMaxSide = 32767;  // cairo's image limit

    TextCanvas();
    // A size of 0 or less, or above kMaxSide, gives an empty 0 x 0 canvas.
    TextCanvas(int width, int height);
    ~TextCanvas();
    TextCanvas(const TextCanvas&) = delete;
    TextCanvas& operator=(const TextCanvas&) = delete;

    // Baseline that centres a line of the current font in a box of that height
    // (measured on a fixed sample of Chinese and Latin text; `text` is not used).
    void CenterTextY(const std::string& text, int boxHeight, int* x, int* y) const;

    void DrawText(const std::string& utf8, uint32_t rgb, double x, double y);

    // The picture stretched to the canvas size, in a new zeroed buffer of
    // width x height x 4 bytes; also written to "456.png". An unreadable picture
    // gives an all-zero buffer.
    std::vector<uint8_t> LoadPngScaled(const std::string& pngPath) const;

    cairo_t* context() const { return m_context; }
    cairo_surface_t* surface() const { return m_surface; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Pixel bytes after flushing pending drawing.
    const uint8_t* pixels() const;

private:
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_context = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
};

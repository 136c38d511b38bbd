#pragma once
// Small PNG fixtures drawn with cairo in the test's working directory, and a
// decoder for PNG bytes held in memory.
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

// Writes a w x h PNG whose pixel (x, y) is colour(x, y) as 0xAARRGGBB.
inline void writePngFixture(const std::string& path, int w, int h,
                            const std::function<uint32_t(int, int)>& colour) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            std::memcpy(data + y * stride + x * 4, &c, 4);  // premultiplied: use opaque colours
        }
    }
    cairo_surface_mark_dirty(s);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

// The 8 x 2 picture of the hand-worked files: row 0 red, row 1 black.
inline void writeRedBlackFixture(const std::string& path) {
    writePngFixture(path, 8, 2, [](int, int y) { return y == 0 ? 0xFFFF0000u : 0xFF000000u; });
}

// An opaque w x h PNG of one colour (components 0-1); returns the path.
inline std::string solidPng(const std::string& path, int w, int h, double r, double g, double b) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    return path;
}

// Decodes PNG bytes; the caller destroys the surface.
inline cairo_surface_t* decodePng(const uint8_t* data, size_t len) {
    struct Reader {
        const uint8_t* p;
        size_t left;
    } reader{data, len};
    return cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int n) {
            auto* r = static_cast<Reader*>(closure);
            if (n > r->left) {
                return CAIRO_STATUS_READ_ERROR;
            }
            std::memcpy(out, r->p, n);
            r->p += n;
            r->left -= n;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
}

// Pixel (x, y) of an ARGB32 buffer of width w, as 0xAARRGGBB.
inline uint32_t pixelAt(const uint8_t* argb, int w, int x, int y) {
    uint32_t c;
    std::memcpy(&c, argb + (static_cast<size_t>(y) * w + x) * 4, 4);
    return c;
}

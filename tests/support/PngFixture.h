#pragma once
// Small PNG files for program tests, drawn pixel by pixel.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

// Writes a w x h PNG whose pixel (x, y) is argb(x, y) (0xAARRGGBB, opaque
// colours in practice). False when cairo cannot write it.
inline bool writePngFixture(const std::string& path, int w, int h,
                            const std::function<uint32_t(int, int)>& argb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) row[x] = argb(x, y);
    }
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

inline constexpr uint32_t kOpaqueRed = 0xFFFF0000;
inline constexpr uint32_t kOpaqueBlack = 0xFF000000;

// The 8 x 2 fixture of the hand-worked files: a red row 0 and a black row 1.
inline bool writeRedBlackFixture(const std::string& path) {
    return writePngFixture(path, 8, 2, [](int, int y) { return y == 0 ? kOpaqueRed : kOpaqueBlack; });
}

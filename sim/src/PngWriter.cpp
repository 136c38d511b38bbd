/*
 * Converts between RgbaImage and PNG files through cairo surfaces, and creates directories.
 * RgbaImage holds plain alpha while cairo holds premultiplied alpha, so writePng multiplies the
 * colours and readPng divides them again. writePng does not create the folder in its path, so
 * makeDirectories has to run first where it may not exist.
 */
#include "cardsim/PngWriter.h"

#include <sys/stat.h>

#include <cairo.h>
#include <cerrno>
#include <cstring>

namespace cardsim {

bool writePng(const std::string& path, const RgbaImage& img, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // The copy loop relies on this size check for every pixel it reads. Widening before
    // multiplying keeps the product from overflowing an int.
    if (img.empty() || img.rgba.size() != static_cast<size_t>(img.width) * img.height * 4)
        return fail("empty image");
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    // On failure cairo returns a surface in an error state, not null, and that surface still has
    // to be destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        return fail(why);
    }
    cairo_surface_flush(s);
    unsigned char* base = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height; ++y) {
        // Rows are stepped in bytes by the stride, which cairo may make larger than width * 4.
        auto* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * stride);
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            const uint32_t a = p[3];
            // cairo keeps premultiplied alpha in native-endian words.
            const uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    // Tells cairo that its pixels were changed directly; without it cairo may use stale content.
    cairo_surface_mark_dirty(s);
    const cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) return fail(path + ": " + cairo_status_to_string(st));
    return true;
}

std::optional<RgbaImage> readPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // A missing file and a damaged one both end here, and the caller gets no reason.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    cairo_surface_t* argb = s;
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        // RGB24 and the grey formats: draw onto ARGB32 so there is one layout.
        argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                          cairo_image_surface_get_height(s));
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, s, 0, 0);
        // SOURCE replaces the target pixels outright, alpha included, instead of blending over
        // them.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        // argb is a separate surface from here on, so the loaded one is released now and the final
        // destroy frees just argb.
        cairo_surface_destroy(s);
    }
    cairo_surface_flush(argb);
    RgbaImage img(cairo_image_surface_get_width(argb), cairo_image_surface_get_height(argb));
    const unsigned char* base = cairo_image_surface_get_data(argb);
    const int stride = cairo_image_surface_get_stride(argb);
    for (int y = 0; y < img.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * stride);
        for (int x = 0; x < img.width; ++x) {
            const uint32_t v = row[x];
            const uint32_t a = v >> 24;
            uint8_t* p = img.at(x, y);
            // Rounds to nearest and avoids dividing by a zero alpha. 200 at alpha 128 is
            // premultiplied to 100 and comes back as (25500 + 64) / 128 = 199, so translucent
            // colours can shift slightly.
            auto un = [a](uint32_t c) { return static_cast<uint8_t>(a == 0 ? 0 : (c * 255 + a / 2) / a); };
            p[0] = un((v >> 16) & 0xFF);
            p[1] = un((v >> 8) & 0xFF);
            p[2] = un(v & 0xFF);
            p[3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(argb);
    return img;
}

bool makeDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    // Starting at 1 keeps a leading slash from producing an empty first part. For out/a/b the loop
    // creates out, out/a and out/a/b.
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i != dir.size() && dir[i] != '/') continue;
        const std::string part = dir.substr(0, i);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st{};
    // mkdir also reports EEXIST when a plain file has the name, so the last part is checked to be
    // a directory.
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace cardsim

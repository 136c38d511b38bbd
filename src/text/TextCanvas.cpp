#include "text/TextCanvas.h"

#include <cstdio>

namespace {

bool validSize(int width, int height) {
    return width > 0 && height > 0 && width <= TextCanvas::kMaxSide && height <= TextCanvas::kMaxSide;
}

// A surface over `buf` (width x height x 4 bytes), or a 0 x 0 one for an empty buffer.
cairo_surface_t* surfaceOver(std::vector<uint8_t>& buf, int width, int height) {
    if (buf.empty()) {
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
    }
    return cairo_image_surface_create_for_data(buf.data(), CAIRO_FORMAT_ARGB32, width, height,
                                               width * 4);
}

// "我们都是chiness123"
const char kCentreSample[] =
    "\xE6\x88\x91\xE4\xBB\xAC\xE9\x83\xBD\xE6\x98\xAF"
    "chiness123";

}  // namespace

TextCanvas::TextCanvas() : TextCanvas(kDefaultWidth, kDefaultHeight) {}

TextCanvas::TextCanvas(int width, int height) {
    if (validSize(width, height)) {
        m_width = width;
        m_height = height;
        m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    }
    m_surface = surfaceOver(m_pixels, m_width, m_height);
    m_context = cairo_create(m_surface);
}

TextCanvas::~TextCanvas() {
    cairo_destroy(m_context);
    cairo_surface_destroy(m_surface);
}

void TextCanvas::CenterTextY(const std::string& /*text*/, int boxHeight, int* x, int* y) const {
    cairo_text_extents_t ext;
    cairo_text_extents(m_context, kCentreSample, &ext);
    *x = 0;
    *y = static_cast<int>((boxHeight - ext.height) * 0.5 - ext.y_bearing);
}

void TextCanvas::DrawText(const std::string& utf8, uint32_t rgb, double x, double y) {
    cairo_set_source_rgba(m_context, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, 1.0);
    cairo_move_to(m_context, x, y);
    cairo_show_text(m_context, utf8.c_str());
}

const uint8_t* TextCanvas::pixels() const {
    cairo_surface_flush(m_surface);
    return m_pixels.data();
}

std::vector<uint8_t> TextCanvas::LoadPngScaled(const std::string& pngPath) const {
    std::vector<uint8_t> buf(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0);
    cairo_surface_t* target = surfaceOver(buf, m_width, m_height);
    cairo_surface_t* picture = cairo_image_surface_create_from_png(pngPath.c_str());
    const int pw = cairo_image_surface_get_width(picture);
    const int ph = cairo_image_surface_get_height(picture);

    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS && pw > 0 && ph > 0 && !buf.empty()) {
        cairo_t* cr = cairo_create(target);
        if (pw != m_width || ph != m_height) {
            // Stretched straight onto the canvas in x and y independently, so a
            // canvas that is smaller one way and larger the other is filled too.
            cairo_scale(cr, static_cast<double>(m_width) / pw, static_cast<double>(m_height) / ph);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
        } else {
            cairo_set_source_surface(cr, picture, 0, 0);
        }
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    cairo_surface_flush(target);
    // Diagnostic copy; failures do not matter. Removed first: truncating the
    // last copy in place makes the file system flush it on close.
    std::remove("456.png");
    cairo_surface_write_to_png(target, "456.png");

    cairo_surface_destroy(picture);
    cairo_surface_destroy(target);
    return buf;
}

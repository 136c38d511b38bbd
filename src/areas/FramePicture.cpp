/*
 * Loads a PNG into a cairo surface, keeps a borrowed pointer to its pixels, and packs those pixels
 * for the card. LoadPng must succeed before Pack gives bytes, and Release ends the life of surface
 * and pixels together.
 */
#include "areas/FramePicture.h"

#include "areas/KWarea.h"
#include "text/PixelPacker.h"
#include "text/ScreenSettings.h"

FramePicture::~FramePicture() { Release(); }

const unsigned char* FramePicture::LoadPng(const std::string& file) {
    Release();
    path = file;
    surface = cairo_image_surface_create_from_png(file.c_str());
    // cairo hands back an error surface rather than null, so it is destroyed here too; the path
    // stays set after a failed load.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_INVALID) {
        cairo_surface_destroy(surface);
        surface = nullptr;
        return nullptr;
    }
    cairo_surface_flush(surface);
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
    stride = cairo_image_surface_get_stride(surface);
    pixels = cairo_image_surface_get_data(surface);
    if (width <= 0 || height <= 0) {
        pixels = nullptr;
    }
    return pixels;
}

void FramePicture::Release() {
    if (surface != nullptr) {
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    pixels = nullptr;
    width = height = stride = 0;
    path.clear();
}

std::vector<uint8_t> FramePicture::Pack(const KWarea& area) const {
    if (!loaded()) {
        return {};
    }
    // Plain ARGB32 rows, whatever format the PNG loaded in.
    std::vector<uint8_t> argb(static_cast<size_t>(width) * height * 4, 0);
    // The copy draws straight into argb, so it must be flushed and destroyed before those bytes
    // are packed; SOURCE carries alpha over unblended.
    cairo_surface_t* copy = cairo_image_surface_create_for_data(
        argb.data(), CAIRO_FORMAT_ARGB32, width, height,
        cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width));
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    cairo_surface_destroy(copy);

    const ScreenParams sp = currentScreenParams();
    // Sized for the full packed picture first, then cut to the length the packer reports.
    std::vector<uint8_t> out(packedSize(sp.colorMode, sp.pixelMode, 0, width, height));
    uint32_t len = 0;
    packPixelsWith(area.m_gammaRed, area.m_gammaGreen, area.m_gammaBlue, argb.data(), out.data(),
                   out.size(), &len, 0, width, height,
                   PackSettings{sp.colorMode, sp.pixelMode, sp.dualPixel});
    out.resize(len);
    return out;
}

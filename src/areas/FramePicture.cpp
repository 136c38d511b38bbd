#include "areas/FramePicture.h"

FramePicture::~FramePicture() { Release(); }

const unsigned char* FramePicture::LoadPng(const std::string& file) {
    Release();
    path = file;
    surface = cairo_image_surface_create_from_png(file.c_str());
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

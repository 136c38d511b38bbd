#pragma once
// A frame picture loaded from a PNG file. The card draws the frame around the
// area; the area only reserves room for it (the picture's height is the
// thickness) and sends its packed pixels with the record.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

class KWarea;

class FramePicture {
public:
    FramePicture() = default;
    ~FramePicture();
    FramePicture(const FramePicture&) = delete;
    FramePicture& operator=(const FramePicture&) = delete;

    // Stores the path and loads the file; the pixels are null when it is not
    // a readable PNG (width and height are then 0).
    const unsigned char* LoadPng(const std::string& path);
    // Drops the surface and clears the path.
    void Release();

    bool loaded() const { return pixels != nullptr; }

    // The picture's card pixels at x offset 0, with the gamma of `area` and
    // the screen settings now in force (the output sized for those settings).
    // Empty when nothing is loaded.
    std::vector<uint8_t> Pack(const KWarea& area) const;

    int height = 0;
    int width = 0;
    const unsigned char* pixels = nullptr;  // ARGB32, owned by the surface
    int stride = 0;
    cairo_surface_t* surface = nullptr;
    std::string path;
};

#include "dynamic/FramePixels.h"

#include <cstdio>

#include "areas/FramePicture.h"
#include "areas/KWarea.h"

std::optional<std::vector<uint8_t>> loadFramePixels(const DynamicFrameInfoG6& frame, int colorMode) {
    (void)colorMode;  // the screen settings were just set with it
    FramePicture picture;
    const char* path = frame.pngPath != nullptr ? frame.pngPath : "";
    if (picture.LoadPng(path) == nullptr) {
        std::printf("Error: zm_dual_sdk Can't create_from_png. file: %s \n", path);
        return std::nullopt;
    }
    // A bare area supplies the gamma tables; rows are read by stride and the
    // output sized by the packer's own count for these settings.
    KWarea gamma;
    return picture.Pack(gamma);
}

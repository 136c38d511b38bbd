#pragma once
// RGBA pixels to a PNG file, through cairo's PNG writer.
#include <optional>
#include <string>

#include "cardsim/PixelFormat.h"

namespace cardsim {

// Writes img to path (replacing it). False, with a reason in *error when
// given, for an empty image or a failed write.
bool writePng(const std::string& path, const RgbaImage& img, std::string* error = nullptr);

// Reads a PNG file back into straight RGBA (for tests and tools); nullopt
// when it is not a readable PNG.
std::optional<RgbaImage> readPng(const std::string& path);

// Creates dir and its missing parents; false when that fails.
bool makeDirectories(const std::string& dir);

}  // namespace cardsim

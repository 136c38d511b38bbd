#pragma once
// The frame picture of an area-information export: the whole PNG packed for
// the screen settings in force. Call under g_sdkLock.
#include <cstdint>
#include <optional>
#include <vector>

#include "zm_sdk_dual_server.h"

// The packed pixels of the PNG the descriptor names; nullopt (its line
// printed) when the file gives no pixels.
std::optional<std::vector<uint8_t>> loadFramePixels(const DynamicFrameInfoG6& frame, int colorMode);

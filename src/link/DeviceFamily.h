#pragma once
// Which request frame a card speaks, by the low byte of its type word.
#include <cstdint>

// 5, 6, or 0 for a family with no request writer.
int FrameGenerationOf(uint16_t deviceType);

#pragma once
// The gamma curve used for full-colour pixels and the clock colour bytes.
#include <cstdint>

// t[i] = trunc(((i + 0.5) / 256)^2 * 256 - 0.5)
void fillGammaTable(uint8_t table[256]);

#pragma once
// Key bytes for scrambled answer payloads: a window of 112 bytes from any offset 0..255.
#include <cstddef>
#include <cstdint>

constexpr size_t kScrambleWindow = 112;
constexpr size_t kScrambleTableSize = 367;
extern const uint8_t kScrambleTable[kScrambleTableSize];

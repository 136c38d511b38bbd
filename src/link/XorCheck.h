#pragma once
// One-byte XOR over frame headers.
#include <cstddef>
#include <cstdint>

// XOR of the first count bytes; 0 for a count of 0.
uint8_t XorCheck(const uint8_t* data, size_t count);

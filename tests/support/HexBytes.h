#pragma once
// Byte vectors written as hex text in tests: "A5*8 FE FF 00 80" (XX*n repeats a byte).
#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> HexBytes(const std::string& text);
std::string ToHex(const uint8_t* data, size_t len);
inline std::string ToHex(const std::vector<uint8_t>& v) { return ToHex(v.data(), v.size()); }

#pragma once
// Byte buffers and little-endian field access used throughout the simulator.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cardsim {

using Bytes = std::vector<uint8_t>;

inline uint16_t get16(const Bytes& b, size_t off) {
    return static_cast<uint16_t>(b[off] | (b[off + 1] << 8));
}
inline uint32_t get32(const Bytes& b, size_t off) {
    return static_cast<uint32_t>(b[off]) | (static_cast<uint32_t>(b[off + 1]) << 8) |
           (static_cast<uint32_t>(b[off + 2]) << 16) | (static_cast<uint32_t>(b[off + 3]) << 24);
}
inline void put16(Bytes& b, size_t off, uint16_t v) {
    b[off] = static_cast<uint8_t>(v);
    b[off + 1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(Bytes& b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void append16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// "A5 A5 01" style text, for logs and test messages.
std::string hex(const Bytes& b, size_t max = SIZE_MAX);
// The reverse: hex pairs separated by blanks; "A5*8" repeats a byte 8 times.
Bytes fromHex(const std::string& text);

}  // namespace cardsim

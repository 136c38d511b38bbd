#include "link/Crc32.h"

#include <array>

namespace {
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) ? ((c >> 1) ^ 0xEDB88320u) : (c >> 1);
        }
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> kTable = MakeTable();
}  // namespace

uint32_t Crc32(const uint8_t* data, size_t count, uint32_t prev) {
    uint32_t crc = ~prev;
    for (size_t i = 0; i < count; ++i) {
        crc = (crc >> 8) ^ kTable[(crc ^ data[i]) & 0xFFu];
    }
    return ~crc;
}

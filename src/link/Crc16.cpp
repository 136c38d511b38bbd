#include "link/Crc16.h"

#include <array>
#include <cstring>

// Slicing by 16: table k holds the CRC of a byte followed by k zero bytes, so
// sixteen lookups advance the CRC over sixteen bytes at once. Table 0 is the
// published CRC-16/ARC table; the result equals the byte-at-a-time loop.
namespace {
constexpr unsigned kSlices = 16;
using Tables = std::array<std::array<uint16_t, 256>, kSlices>;

constexpr Tables MakeTables() {
    Tables t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i);
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) ? static_cast<uint16_t>((c >> 1) ^ 0xA001u) : static_cast<uint16_t>(c >> 1);
        }
        t[0][i] = c;
    }
    for (unsigned k = 1; k < kSlices; ++k) {
        for (unsigned i = 0; i < 256; ++i) {
            const uint16_t prev = t[k - 1][i];
            t[k][i] = static_cast<uint16_t>((prev >> 8) ^ t[0][prev & 0xFFu]);
        }
    }
    return t;
}
constexpr Tables kTables = MakeTables();

inline uint16_t Step(uint16_t crc, uint8_t b) {
    return static_cast<uint16_t>((crc >> 8) ^ kTables[0][(crc ^ b) & 0xFFu]);
}
}  // namespace

uint16_t Crc16(const uint8_t* data, size_t count, uint16_t crc) {
    const auto& t = kTables;
    while (count >= kSlices) {
        // The CRC only touches the first two bytes of each block.
        const unsigned b0 = data[0] ^ (crc & 0xFFu);
        const unsigned b1 = data[1] ^ (crc >> 8);
        crc = static_cast<uint16_t>(
            t[15][b0] ^ t[14][b1] ^ t[13][data[2]] ^ t[12][data[3]] ^
            t[11][data[4]] ^ t[10][data[5]] ^ t[9][data[6]] ^ t[8][data[7]] ^
            t[7][data[8]] ^ t[6][data[9]] ^ t[5][data[10]] ^ t[4][data[11]] ^
            t[3][data[12]] ^ t[2][data[13]] ^ t[1][data[14]] ^ t[0][data[15]]);
        data += kSlices;
        count -= kSlices;
    }
    while (count > 0) {
        crc = Step(crc, *data++);
        --count;
    }
    return crc;
}

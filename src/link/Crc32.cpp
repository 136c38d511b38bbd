#include "link/Crc32.h"

#include <zlib.h>

// zlib's crc32 is this same CRC, chained the same way, and far faster than a
// byte table.
uint32_t Crc32(const uint8_t* data, size_t count, uint32_t prev) {
    if (count == 0) {
        return prev;
    }
    return static_cast<uint32_t>(crc32_z(prev, data, count));
}

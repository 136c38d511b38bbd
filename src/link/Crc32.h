#pragma once
// CRC-32 (ISO-HDLC): reflected polynomial 0xEDB88320, initial 0xFFFFFFFF, final complement;
// computed by zlib.
#include <cstddef>
#include <cstdint>

// prev is the finished CRC of the bytes before these (0 to start), so runs chain.
uint32_t Crc32(const uint8_t* data, size_t count, uint32_t prev = 0);

#pragma once
// CRC-16/ARC: reflected polynomial 0xA001, initial value 0, no final XOR.
#include <cstddef>
#include <cstdint>

// crc continues an earlier run over the bytes before these (0 to start).
uint16_t Crc16(const uint8_t* data, size_t count, uint16_t crc = 0);

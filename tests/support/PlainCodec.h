#pragma once
// The link's checksums and escaping written out a byte (and a bit) at a time:
// the plain forms that the word-at-a-time code is checked against, and that
// tests build frames with by hand.
#include <cstddef>
#include <cstdint>
#include <vector>

// CRC-16/ARC, continued from crc.
inline uint16_t BitCrc16(const uint8_t* p, size_t n, uint16_t crc = 0) {
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// CRC-32 (ISO-HDLC).
inline uint32_t BitCrc32(const uint8_t* p, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Eight 0xA5, the body with 5A 5B A5 A6 escaped, one 0x5A.
inline std::vector<uint8_t> PlainEscape(const uint8_t* p, size_t n) {
    std::vector<uint8_t> w(8, 0xA5);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = p[i];
        if (c == 0x5A || c == 0x5B) {
            w.push_back(0x5B);
            w.push_back(c == 0x5A ? 0x02 : 0x01);
        } else if (c == 0xA5 || c == 0xA6) {
            w.push_back(0xA6);
            w.push_back(c == 0xA5 ? 0x02 : 0x01);
        } else {
            w.push_back(c);
        }
    }
    w.push_back(0x5A);
    return w;
}

inline std::vector<uint8_t> PlainEscape(const std::vector<uint8_t>& body) {
    return PlainEscape(body.data(), body.size());
}

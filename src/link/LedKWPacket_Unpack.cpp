// Answer parsing: frame bytes, unescaping, header checks of the card's
// generation, descrambling, and the data or acknowledgement of the payload.
#include <cstdio>
#include <cstring>
#include <vector>

#include "link/Crc16.h"
#include "link/LedKWPacket.h"
#include "link/XorCheck.h"

namespace {
constexpr size_t kG5Payload = 27;
constexpr size_t kG6Payload = 28;
constexpr size_t kF0Payload = 16;
constexpr size_t kCmdHeader = 9;  // lead, group, code, 2 unread, status, datalen
constexpr uint8_t kAckGroup = 0xA0;
constexpr uint8_t kClearMark = 0x96;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// XOR, CRC over L payload bytes, descrambling. xorLen is the header bytes the XOR covers.
int CheckHeader(uint8_t* b, size_t len, size_t payload, size_t xorLen) {
    if (len < payload) {
        return -3;  // too short to hold its own header
    }
    if (XorCheck(b, xorLen) != b[xorLen]) {
        return -2;
    }
    const size_t l = Get16(b + 22);
    if (l > len - payload || Crc16(b + payload, l) != Get16(b + 24)) {
        return -3;
    }
    if (b[14] != kClearMark) {
        DescramblePayload(b[15], b + payload, len - payload);
    }
    return 0;
}
}  // namespace

int LedKWPacket::Unpack(const uint8_t* wire, size_t wireLen, uint8_t group, uint8_t code,
                        uint8_t* out, int16_t& capacity) {
    if (wire == nullptr || (out == nullptr && capacity > 0) || wireLen == 0 ||
        wireLen > kMaxAnswerWire || wire[0] != m_cFrameHead || wire[wireLen - 1] != m_cFrameTail) {
        return -1;
    }
    const int16_t kept = capacity;
    std::vector<uint8_t> body(wireLen, 0);  // unescaping never lengthens
    size_t len = 0;
    Unescape(wire, wireLen, body.data(), body.size(), len);
    capacity = static_cast<int16_t>(len);  // len <= wireLen < 32768
    uint8_t* b = body.data();

    size_t payload = 0;
    const uint8_t version = len > 4 ? b[4] : 0;
    if (version == 5) {
        if (len > 5) m_cAnswerByte5 = b[5];
        if (int rc = CheckHeader(b, len, kG5Payload, 26); rc != 0) return rc;
        payload = kG5Payload;
    } else if (version == 7) {
        if (len > 5) m_cAnswerByte5 = b[5];
        if (len > 9) m_cAnswerByte9 = b[9];
        if (int rc = CheckHeader(b, len, kG6Payload, 27); rc != 0) return rc;
        payload = kG6Payload;
    } else if (version == 0xF0) {
        if (len < kF0Payload) return -3;
        payload = kF0Payload;
    } else {
        return -4;
    }

    const uint8_t* p = b + payload;
    const size_t avail = len - payload;
    if (avail < 3) {
        return -3;
    }
    const uint8_t ansGroup = p[1];
    const unsigned ansCode = p[2];
    if (ansGroup == group) {
        if (ansCode != code + 0x80u) {
            return -5;
        }
        if (avail < kCmdHeader) {
            return -3;
        }
        const size_t datalen = Get16(p + 7);
        if (datalen > avail - kCmdHeader) {
            return -3;
        }
        if (kept <= 0) {
            std::printf("nCmdDataLen <= %d \n ", kept);
            return -6;
        }
        if (datalen <= static_cast<size_t>(kept)) {
            std::memcpy(out, p + kCmdHeader, datalen);
            capacity = static_cast<int16_t>(datalen);
            return 0;
        }
        std::memcpy(out, p + kCmdHeader, static_cast<size_t>(kept));
        capacity = kept;
        std::printf("return Data Length too long!!! Control Card Return:cmd_header->datalen = %d; "
                    "but membuff len = %d;\n ",
                    static_cast<int>(datalen), kept);
        return 1;
    }
    if (ansGroup == kAckGroup) {
        if (ansCode == 0) {
            return 0;
        }
        if (ansCode == 1) {
            if (avail < 7) {
                return -3;
            }
            return Get16(p + 5);
        }
    }
    return -5;
}

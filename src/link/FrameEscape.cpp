// Byte escaping of frame bodies: 5A, 5B, A5 and A6 never appear inside a body on the wire.
#include "link/LedKWPacket.h"

namespace {
constexpr size_t kPreamble = 8;

bool NeedsEscape(uint8_t c) { return c == 0x5A || c == 0x5B || c == 0xA5 || c == 0xA6; }
}  // namespace

size_t LedKWPacket::EscapedLength(const uint8_t* body, size_t count) {
    size_t len = kPreamble + count + 1;
    for (size_t i = 0; i < count; ++i) {
        len += NeedsEscape(body[i]) ? 1 : 0;
    }
    return len;
}

void LedKWPacket::Escape(const uint8_t* body, size_t count, uint8_t* out, size_t outCap,
                         size_t& outLen) const {
    outLen = 0;
    if (out == nullptr || (count > 0 && body == nullptr) || EscapedLength(body, count) > outCap) {
        return;
    }
    size_t w = 0;
    for (size_t i = 0; i < kPreamble; ++i) {
        out[w++] = m_cFrameHead;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t c = body[i];
        switch (c) {
        case 0x5A: out[w++] = 0x5B; out[w++] = 0x02; break;
        case 0x5B: out[w++] = 0x5B; out[w++] = 0x01; break;
        case 0xA5: out[w++] = 0xA6; out[w++] = 0x02; break;
        case 0xA6: out[w++] = 0xA6; out[w++] = 0x01; break;
        default: out[w++] = c; break;
        }
    }
    out[w++] = m_cFrameTail;
    outLen = w;
}

void LedKWPacket::Unescape(const uint8_t* wire, size_t wireLen, uint8_t* body, size_t bodyCap,
                           size_t& bodyLen) const {
    bodyLen = 0;
    if (wire == nullptr || wireLen == 0) {
        return;
    }
    size_t begin = 0;
    while (begin < wireLen && wire[begin] == m_cFrameHead) {
        ++begin;
    }
    size_t end = wireLen;  // one past the body
    while (end > 1 && end > begin && wire[end - 1] == m_cFrameTail) {
        --end;
    }
    size_t w = 0;
    for (size_t i = begin; i < end && w < bodyCap; ++i) {
        uint8_t c = wire[i];
        if (i + 1 < end) {
            const uint8_t next = wire[i + 1];
            if (c == 0x5B && (next == 0x01 || next == 0x02)) {
                c = next == 0x02 ? 0x5A : 0x5B;
                ++i;
            } else if (c == 0xA6 && (next == 0x01 || next == 0x02)) {
                c = next == 0x02 ? 0xA5 : 0xA6;
                ++i;
            }
        }
        body[w++] = c;
    }
    bodyLen = w;
}

// Request writers: generation-5 and generation-6 requests, the search frame and
// the bulk-data frame.
#include "link/LedKWPacket.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "link/Crc16.h"
#include "link/DeviceFamily.h"
#include "core/SdkGlobals.h"
#include "link/XorCheck.h"

namespace {
constexpr size_t kG5Header = 27;
constexpr size_t kG6Header = 28;
constexpr size_t kCommandHead = 5;  // lead byte, group, code, 16-bit n
constexpr size_t kSearchBody = 19;
constexpr size_t kF0Header = 16;
// Body lengths are signed 16-bit on the card's side.
constexpr size_t kMaxRequestBody = 32767;

void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

uint16_t ScreenNum() { return g_screenNum.load(std::memory_order_relaxed); }
}  // namespace

LedKWPacket::LedKWPacket() { g_screenNum.store(0xFFFE, std::memory_order_relaxed); }

uint16_t LedKWPacket::TakeSerial() {
    const uint16_t serial = m_nSerial;
    const unsigned next = serial + 2u;
    m_nSerial = next >= 0x7FFFu ? 2 : static_cast<uint16_t>(next);
    return serial;
}

// A refused frame takes no serial.
void LedKWPacket::EmitTakingSerial(const uint8_t* body, size_t count, uint8_t* out, size_t outCap,
                                   size_t& outLen) {
    Escape(body, count, out, outCap, outLen);
    if (outLen > 0) {
        TakeSerial();
    }
}

void LedKWPacket::Pack(uint8_t group, uint8_t code, const uint8_t* data, uint16_t n,
                       uint8_t* out, size_t outCap, size_t& outLen) {
    switch (FrameGenerationOf(m_DeviceType)) {
    case 5:
        PackG5(group, code, data, n, out, outCap, outLen);
        break;
    case 6:
        PackG6(group, code, data, n, out, outCap, outLen);
        break;
    default:
        outLen = 0;
        break;
    }
}

namespace {
// What sets the two generations' request headers apart.
struct RequestGeneration {
    size_t header;
    uint8_t version;
    uint8_t fixed[8];  // bytes 12..19
};
constexpr RequestGeneration kG5 = {kG5Header, 5, {0x00, 0x84, 0x96, 0x00, 0x00, 0x00, 0x00, 0x00}};
constexpr RequestGeneration kG6 = {kG6Header, 7, {0xFF, 0x00, 0x96, 0x00, 0x00, 0x00, 0x00, 0x00}};
constexpr size_t kRequestHead = kG6Header + kCommandHead;

// Header and command head of a request into head (kRequestHead bytes of room);
// the data follow it in the body without being copied. 0 when the body would
// pass the signed length or data is missing, else the head length.
size_t RequestHead(const RequestGeneration& gen, const LedKWPacket& pk, uint8_t byte9, uint8_t group,
                   uint8_t code, const uint8_t* data, uint16_t n, uint8_t* head) {
    if (gen.header + kCommandHead + n > kMaxRequestBody || (n > 0 && data == nullptr)) {
        return 0;
    }
    std::memset(head, 0, kRequestHead);
    uint8_t* cmd = head + gen.header;
    cmd[0] = 1;
    cmd[1] = group;
    cmd[2] = code;
    Put16(cmd + 3, n);
    Put16(head + 0, ScreenNum());
    Put16(head + 2, 0x8000);
    head[4] = gen.version;
    head[5] = pk.m_cAnswerByte5;
    Put16(head + 6, pk.m_DeviceType);
    head[8] = pk.m_cHeaderByte8;
    head[9] = byte9;
    Put16(head + 10, pk.m_nSerial);
    std::memcpy(head + 12, gen.fixed, sizeof gen.fixed);
    Put16(head + 22, static_cast<uint16_t>(kCommandHead + n));
    Put16(head + 24, Crc16(data, n, Crc16(cmd, kCommandHead)));
    // The XOR check closes the header; generation 6 keeps byte 26 zero before it.
    head[gen.header - 1] = XorCheck(head, gen.header - 1);
    return gen.header + kCommandHead;
}

void PackRequest(LedKWPacket& pk, const RequestGeneration& gen, uint8_t byte9, uint8_t group,
                 uint8_t code, const uint8_t* data, uint16_t n, uint8_t* out, size_t outCap,
                 size_t& outLen) {
    outLen = 0;
    uint8_t head[kRequestHead];
    const size_t headLen = RequestHead(gen, pk, byte9, group, code, data, n, head);
    if (headLen == 0) {
        return;
    }
    const ByteSpan parts[] = {{head, headLen}, {data, n}};
    // A refused frame takes no serial.
    pk.EscapeParts(parts, 2, out, std::min(outCap, LedKWPacket::kWorkBuffer), outLen);
    if (outLen > 0) {
        pk.TakeSerial();
    }
}
}  // namespace

void LedKWPacket::PackG5(uint8_t group, uint8_t code, const uint8_t* data, uint16_t n,
                         uint8_t* out, size_t outCap, size_t& outLen) {
    PackRequest(*this, kG5, 0, group, code, data, n, out, outCap, outLen);
}

void LedKWPacket::PackG6(uint8_t group, uint8_t code, const uint8_t* data, uint16_t n,
                         uint8_t* out, size_t outCap, size_t& outLen) {
    const uint8_t byte9 = static_cast<uint8_t>((m_cOptionBits | 2u) & m_cAnswerByte9);
    PackRequest(*this, kG6, byte9, group, code, data, n, out, outCap, outLen);
}

void LedKWPacket::PackSearch(uint8_t* out, size_t outCap, size_t& outLen) {
    outLen = 0;
    uint8_t b[kSearchBody] = {};
    Put16(b + 0, 0xFFFE);  // fixed: the card is not known yet
    Put16(b + 2, 0x8000);
    Put16(b + 6, 0x01FE);
    Put16(b + 10, 4);
    b[15] = 0xA2;
    Put16(b + 8, m_nSerial);
    Put16(b + 12, Crc16(b + 15, 4));
    b[14] = XorCheck(b, 14);
    EmitTakingSerial(b, kSearchBody, out, outCap, outLen);
}

namespace {
// The bulk-data body is head, the caller's command bytes, then the CRC over both.
struct F0Frame {
    uint8_t head[kF0Header] = {};
    uint8_t crc[2] = {};

    F0Frame(const uint8_t* cmd, size_t n, uint16_t deviceType) {
        Put16(head + 0, ScreenNum());
        Put16(head + 2, 0x8000);
        head[4] = 0xF0;
        Put16(head + 6, deviceType);
        Put32(head + 12, static_cast<uint32_t>(n));
        Put16(crc, Crc16(cmd, n, Crc16(head, kF0Header)));
    }
};
}  // namespace

void LedKWPacket::PackF0(const uint8_t* cmd, size_t n, uint8_t* out, size_t outCap, size_t& outLen) {
    outLen = 0;
    if ((n > 0 && cmd == nullptr) || n > UINT32_MAX) {
        return;
    }
    const F0Frame f(cmd, n, m_DeviceType);
    const ByteSpan parts[] = {{f.head, kF0Header}, {cmd, n}, {f.crc, 2}};
    EscapeParts(parts, 3, out, outCap, outLen);
}

ByteBlock LedKWPacket::PackF0Heap(const uint8_t* cmd, uint32_t n) {
    if (n > 0 && cmd == nullptr) {
        return ByteBlock();
    }
    const F0Frame f(cmd, n, m_DeviceType);
    const ByteSpan parts[] = {{f.head, kF0Header}, {cmd, n}, {f.crc, 2}};
    std::vector<uint8_t> wire(EscapedLength(parts, 3));
    size_t len = 0;
    EscapeParts(parts, 3, wire.data(), wire.size(), len);  // fills it exactly
    return ByteBlock(std::move(wire));
}

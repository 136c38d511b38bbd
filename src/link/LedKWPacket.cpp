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

// Unescaped request body; empty when it would pass the signed length or data is missing.
std::vector<uint8_t> RequestBody(const RequestGeneration& gen, const LedKWPacket& pk, uint8_t byte9,
                                 uint8_t group, uint8_t code, const uint8_t* data, uint16_t n) {
    const size_t bodyLen = gen.header + kCommandHead + n;
    if (bodyLen > kMaxRequestBody || (n > 0 && data == nullptr)) {
        return {};
    }
    std::vector<uint8_t> body(bodyLen, 0);
    uint8_t* b = body.data();
    uint8_t* cmd = b + gen.header;
    cmd[0] = 1;
    cmd[1] = group;
    cmd[2] = code;
    Put16(cmd + 3, n);
    if (n > 0) {
        std::memcpy(cmd + kCommandHead, data, n);
    }
    Put16(b + 0, ScreenNum());
    Put16(b + 2, 0x8000);
    b[4] = gen.version;
    b[5] = pk.m_cAnswerByte5;
    Put16(b + 6, pk.m_DeviceType);
    b[8] = pk.m_cHeaderByte8;
    b[9] = byte9;
    Put16(b + 10, pk.m_nSerial);
    std::memcpy(b + 12, gen.fixed, sizeof gen.fixed);
    Put16(b + 22, static_cast<uint16_t>(kCommandHead + n));
    Put16(b + 24, Crc16(cmd, kCommandHead + n));
    // The XOR check closes the header; generation 6 keeps byte 26 zero before it.
    b[gen.header - 1] = XorCheck(b, gen.header - 1);
    return body;
}
}  // namespace

void LedKWPacket::PackG5(uint8_t group, uint8_t code, const uint8_t* data, uint16_t n,
                         uint8_t* out, size_t outCap, size_t& outLen) {
    outLen = 0;
    const std::vector<uint8_t> body = RequestBody(kG5, *this, 0, group, code, data, n);
    if (!body.empty()) {
        EmitTakingSerial(body.data(), body.size(), out, std::min(outCap, kWorkBuffer), outLen);
    }
}

void LedKWPacket::PackG6(uint8_t group, uint8_t code, const uint8_t* data, uint16_t n,
                         uint8_t* out, size_t outCap, size_t& outLen) {
    outLen = 0;
    const uint8_t byte9 = static_cast<uint8_t>((m_cOptionBits | 2u) & m_cAnswerByte9);
    const std::vector<uint8_t> body = RequestBody(kG6, *this, byte9, group, code, data, n);
    if (!body.empty()) {
        EmitTakingSerial(body.data(), body.size(), out, std::min(outCap, kWorkBuffer), outLen);
    }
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
std::vector<uint8_t> F0Body(const uint8_t* cmd, size_t n, uint16_t deviceType) {
    std::vector<uint8_t> body(kF0Header + n + 2, 0);
    uint8_t* b = body.data();
    Put16(b + 0, ScreenNum());
    Put16(b + 2, 0x8000);
    b[4] = 0xF0;
    Put16(b + 6, deviceType);
    Put32(b + 12, static_cast<uint32_t>(n));
    if (n > 0) {
        std::memcpy(b + kF0Header, cmd, n);
    }
    Put16(b + kF0Header + n, Crc16(b, kF0Header + n));
    return body;
}
}  // namespace

void LedKWPacket::PackF0(const uint8_t* cmd, size_t n, uint8_t* out, size_t outCap, size_t& outLen) {
    outLen = 0;
    if ((n > 0 && cmd == nullptr) || n > UINT32_MAX) {
        return;
    }
    const std::vector<uint8_t> body = F0Body(cmd, n, m_DeviceType);
    Escape(body.data(), body.size(), out, outCap, outLen);
}

ByteBlock LedKWPacket::PackF0Heap(const uint8_t* cmd, uint32_t n) {
    if (n > 0 && cmd == nullptr) {
        return ByteBlock();
    }
    const std::vector<uint8_t> body = F0Body(cmd, n, m_DeviceType);
    std::vector<uint8_t> wire(EscapedLength(body.data(), body.size()), 0);
    size_t len = 0;
    Escape(body.data(), body.size(), wire.data(), wire.size(), len);  // fills it exactly
    return ByteBlock(std::move(wire));
}

// The word-at-a-time checksums and escaping against plain byte loops on
// arbitrary bytes: the same CRCs, the same wire, the same body, at any room.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "PlainCodec.h"
#include "link/Crc16.h"
#include "link/Crc32.h"
#include "link/LedKWPacket.h"

namespace {
std::vector<uint8_t> PlainUnescape(const uint8_t* wire, size_t len, size_t room) {
    size_t b = 0;
    while (b < len && wire[b] == 0xA5) ++b;
    size_t e = len;
    while (e > 1 && e > b && wire[e - 1] == 0x5A) --e;
    std::vector<uint8_t> out;
    for (size_t i = b; i < e && out.size() < room; ++i) {
        uint8_t c = wire[i];
        if (i + 1 < e && (c == 0x5B || c == 0xA6) && (wire[i + 1] == 1 || wire[i + 1] == 2)) {
            c = c == 0x5B ? (wire[i + 1] == 2 ? 0x5A : 0x5B) : (wire[i + 1] == 2 ? 0xA5 : 0xA6);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first two bytes pick a split point and a room; the rest is the input.
    if (size < 2) return 0;
    const size_t cut = size > 2 ? data[0] % (size - 1) : 0;
    const uint8_t roomSel = data[1];
    // A copy of exactly the input's size, so that any read past it is caught.
    const std::vector<uint8_t> in(data + 2, data + size);
    const uint8_t* p = in.data();
    const size_t n = in.size();
    const size_t c = cut < n ? cut : n;

    if (Crc16(p, n) != BitCrc16(p, n)) __builtin_trap();
    if (Crc16(p + c, n - c, Crc16(p, c)) != BitCrc16(p, n)) __builtin_trap();
    if (Crc32(p, n) != BitCrc32(p, n)) __builtin_trap();
    if (Crc32(p + c, n - c, Crc32(p, c)) != BitCrc32(p, n)) __builtin_trap();

    const LedKWPacket pk;
    const auto want = PlainEscape(p, n);
    if (LedKWPacket::EscapedLength(p, n) != want.size()) __builtin_trap();
    // Room of exactly the frame, a little less, or a lot more.
    const size_t rooms[] = {want.size(), want.size() - 1 - roomSel % 8, want.size() + roomSel};
    for (size_t room : rooms) {
        std::vector<uint8_t> out(room);
        size_t len = 1;
        pk.Escape(p, n, out.data(), room, len);
        if (room >= want.size()) {
            if (len != want.size() || std::memcmp(out.data(), want.data(), len) != 0) __builtin_trap();
        } else if (len != 0) {
            __builtin_trap();
        }
        const ByteSpan parts[] = {{p, c}, {p + c, n - c}};
        pk.EscapeParts(parts, 2, out.data(), room, len);
        if (room >= want.size()) {
            if (len != want.size() || std::memcmp(out.data(), want.data(), len) != 0) __builtin_trap();
        } else if (len != 0) {
            __builtin_trap();
        }
    }

    // The input as wire bytes, and the escaped input, at a room of any size.
    const size_t bodyRoom = roomSel == 0xFF ? n + 16 : roomSel % (n + 2);
    for (const std::vector<uint8_t>* wire : {&in, &want}) {
        const auto body = PlainUnescape(wire->data(), wire->size(), bodyRoom);
        std::vector<uint8_t> out(bodyRoom);
        size_t len = 99;
        pk.Unescape(wire->data(), wire->size(), bodyRoom ? out.data() : nullptr, bodyRoom, len);
        if (len != body.size() || (len > 0 && std::memcmp(out.data(), body.data(), len) != 0)) __builtin_trap();
    }
    return 0;
}

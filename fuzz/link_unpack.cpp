// Arbitrary wire bytes through answer parsing, search answers and unescaping.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/LedKWPacket.h"

namespace {
const uint16_t kTypes[] = {0xFFFE, 0x0051, 0x0162, 0x005E, 0x0074, 0x0056};
const uint8_t kGroups[] = {0xA2, 0xA1, 0xA4, 0xA7, 0xA0, 0x00};
const uint8_t kCodes[] = {0x00, 0x01, 0x05, 0x7F, 0x80, 0xFF};
const int16_t kCapacities[] = {0, -1, -32768, 1, 9, 256, 32767};
const size_t kBodyRooms[] = {0, 1, 27, 100, 65536};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the parameters; the rest are taken three ways: as
    // wire bytes, framed by a start and an end byte, and as a body escaped into
    // a proper frame, so that the checks beyond the frame bytes get exercised.
    if (size == 0) return 0;
    const uint8_t sel = data[0];
    const uint8_t* raw = data + 1;
    const size_t rawLen = size - 1;

    std::vector<uint8_t> framed;
    framed.reserve(rawLen + 2);
    framed.push_back(0xA5);
    framed.insert(framed.end(), raw, raw + rawLen);
    framed.push_back(0x5A);

    std::vector<uint8_t> escaped(LedKWPacket::EscapedLength(raw, rawLen));
    size_t escapedLen = 0;
    LedKWPacket().Escape(raw, rawLen, escaped.data(), escaped.size(), escapedLen);
    escaped.resize(escapedLen);
    std::vector<uint8_t> rawCopy(raw, raw + rawLen);

    const uint8_t group = kGroups[sel % 6];
    const uint8_t code = kCodes[(sel / 6) % 6];
    const int16_t cap = kCapacities[(sel / 36) % 7];

    for (const std::vector<uint8_t>* wire : {&rawCopy, &framed, &escaped}) {
        for (uint16_t type : kTypes) {
            LedKWPacket p;
            p.m_DeviceType = type;
            // Out buffer of exactly the room given, so any overrun is caught.
            std::vector<uint8_t> out(cap > 0 ? static_cast<size_t>(cap) : 0);
            int16_t c = cap;
            const int rc = p.Unpack(wire->data(), wire->size(), group, code,
                                    out.empty() ? nullptr : out.data(), c);
            if (rc == 0 && c > static_cast<int>(wire->size())) __builtin_trap();
            p.TakeSearchAnswer(wire->data(), wire->size());
        }
    }
    const LedKWPacket p;
    for (size_t room : kBodyRooms) {
        std::vector<uint8_t> body(room);
        size_t n = 0;
        p.Unescape(framed.data(), framed.size(), room ? body.data() : nullptr, room, n);
        if (n > room) __builtin_trap();
        p.Unescape(raw, rawLen, room ? body.data() : nullptr, room, n);
        if (n > room) __builtin_trap();
    }
    return 0;
}

#include "commands/NetworkRecord.h"

#include <cstring>

namespace {

// Reads count decimal parts separated by sep; each 1..maxDigits digits, at most 255.
bool ParseDecimalParts(const char* text, char sep, size_t count, size_t maxDigits, uint8_t* out) {
    if (text == nullptr) {
        return false;
    }
    const char* p = text;
    for (size_t part = 0; part < count; ++part) {
        unsigned value = 0;
        size_t digits = 0;
        while (*p >= '0' && *p <= '9') {
            if (++digits > maxDigits) {
                return false;
            }
            value = value * 10 + static_cast<unsigned>(*p - '0');
            ++p;
        }
        if (digits == 0 || value > 255) {
            return false;
        }
        out[part] = static_cast<uint8_t>(value);
        const bool last = part + 1 == count;
        if (last ? *p != '\0' : *p != sep) {
            return false;
        }
        if (!last) {
            ++p;
        }
    }
    return true;
}

void PutU16(uint8_t* at, int value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

bool ParseDottedAddress(const char* text, uint8_t out[4]) {
    uint8_t parts[4];
    if (!ParseDecimalParts(text, '.', 4, 3, parts)) {
        return false;
    }
    std::memcpy(out, parts, 4);
    return true;
}

bool ParseMacText(const char* text, uint8_t out[kMacSize]) {
    uint8_t parts[kMacSize];
    if (!ParseDecimalParts(text, '-', kMacSize, 5, parts)) {
        return false;
    }
    std::memcpy(out, parts, kMacSize);
    return true;
}

bool BuildNetworkRecord(const NetworkSettings& s, uint8_t out[kNetworkRecordSize]) {
    uint8_t r[kNetworkRecordSize] = {};
    if (!ParseDottedAddress(s.ip, r + 1) || !ParseDottedAddress(s.address2, r + 5) ||
        !ParseDottedAddress(s.address3, r + 9) || !ParseDottedAddress(s.address4, r + 16) ||
        s.block8 == nullptr || s.block12 == nullptr) {
        return false;
    }
    r[0] = static_cast<uint8_t>(s.mode & 0xFF);
    PutU16(r + 13, s.value13);
    r[15] = static_cast<uint8_t>(s.value15 & 0xFF);
    PutU16(r + 20, s.value20);
    std::memcpy(r + 22, s.block8, 8);
    PutU16(r + 30, s.value30);
    std::memcpy(r + 32, s.block12, 12);
    std::memcpy(out, r, sizeof r);
    return true;
}

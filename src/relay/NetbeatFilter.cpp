#include "relay/NetbeatFilter.h"

#include <cstdio>
#include <cstring>

#include "relay/CardRegistry.h"
#include "relay/RelayClock.h"

namespace {

constexpr uint8_t kStart = 0xA5;
constexpr uint8_t kEnd = 0x5A;

// Undoes the escaping of wire[from, to) into body, at most cap bytes.
size_t UnescapePrefix(const uint8_t* wire, size_t from, size_t to, uint8_t* body, size_t cap) {
    size_t n = 0;
    for (size_t i = from; i < to && n < cap; ++i) {
        uint8_t c = wire[i];
        if ((c == 0x5B || c == 0xA6) && i + 1 < to && (wire[i + 1] == 0x01 || wire[i + 1] == 0x02)) {
            bool two = wire[i + 1] == 0x02;
            body[n++] = c == 0x5B ? (two ? 0x5A : 0x5B) : (two ? 0xA5 : 0xA6);
            ++i;
        } else {
            body[n++] = c;
        }
    }
    return n;
}

// Version 5 bodies carry the command's group at 28, version 7 bodies at 29.
bool IsHeartbeatBody(const uint8_t* body, size_t n) {
    if (n < 5) {
        return false;
    }
    size_t at = body[4] == 5 ? 28 : body[4] == 7 ? 29 : 0;
    return at != 0 && n > at + 1 && body[at] == 0xA4 && body[at + 1] == 0x82;
}

}  // namespace

bool FindNetbeatFrame(const uint8_t* buf, size_t len, size_t& first, size_t& last) {
    size_t a = 0;
    while (a + 1 < len && !(buf[a] == kStart && buf[a + 1] == kStart)) {
        ++a;
    }
    if (a + 1 >= len) {
        return false;
    }
    // A short start run does not end at the first other byte.
    size_t b = a;
    for (size_t i = a; i < len; ++i) {
        if (buf[i] == kStart) {
            b = i;
        } else if (b - a >= 3) {
            break;
        }
    }
    size_t f = b + 1;
    while (f < len && buf[f] != kEnd) {
        ++f;
    }
    if (f >= len) {
        return false;
    }
    size_t d = f;
    for (size_t j = f + 1; j < len; ++j) {
        if (buf[j] != kEnd) {
            continue;
        }
        if (j - f > 2) {
            d = f;
            break;
        }
        d = j;
    }
    uint8_t body[32];
    size_t n = UnescapePrefix(buf, b + 1, f, body, sizeof body);
    if (!IsHeartbeatBody(body, n)) {
        return false;
    }
    first = a;
    last = d;
    return true;
}

bool UpdateHeartbeat(uint64_t session, int port, uint8_t* buf, size_t& len) {
    TouchCardHeartbeat(session, port, RelayNow());
    size_t a = 0;
    size_t d = 0;
    if (len <= 7 || !FindNetbeatFrame(buf, len, a, d)) {
        return false;
    }
    size_t n = d - a + 1;
    if (a == 0 && n == len) {
        std::memset(buf, 0, n);
    } else {
        std::memmove(buf + a, buf + d + 1, len - d - 1);
    }
    len -= n;
    std::printf("===================filtered netbeat======================\r\n");
    return true;
}

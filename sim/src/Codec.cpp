/*
 * Turns requests and answers into the byte layouts exchanged with a controller card, and received
 * frames back into plain bodies. The encode functions fill a zeroed body, add the checksums from
 * the inside out and hand the result to escapeFrame, while buildAnswerBody stops one step earlier
 * and returns its body unescaped. Generation 5 and 6 bodies share their first fields but place the
 * checksum byte and payload one byte apart; the bulk layout has a 16-byte header and a trailing
 * CRC. The lookup tables are built on first use and then just read, so calls share no changing
 * state.
 */
#include "cardsim/Codec.h"

#include <cstdio>

namespace cardsim {

// The limit counts bytes, not characters: 01 02 03 with max 2 prints as "01 02 ...".
std::string hex(const Bytes& b, size_t max) {
    std::string s;
    // Exactly a space, two digits and the terminating null.
    char tmp[4];
    size_t n = b.size() < max ? b.size() : max;
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(tmp, sizeof tmp, i ? " %02X" : "%02X", b[i]);
        s += tmp;
    }
    if (n < b.size()) s += " ...";
    return s;
}

// Any character that is not a hex digit separates bytes, a lone digit makes a whole byte, and *N
// repeats the byte before it: "5A*3 7" gives 5A 5A 5A 07. A "0x" prefix is not recognised, so its
// 0 would become a byte of its own.
Bytes fromHex(const std::string& text) {
    Bytes out;
    size_t i = 0;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    while (i < text.size()) {
        if (digit(text[i]) < 0) {
            ++i;
            continue;
        }
        int v = digit(text[i]);
        if (i + 1 < text.size() && digit(text[i + 1]) >= 0) v = v * 16 + digit(text[++i]);
        ++i;
        size_t repeat = 1;
        if (i < text.size() && text[i] == '*') {
            // The count is built up from 0, so a star without a number drops the byte.
            repeat = 0;
            ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') repeat = repeat * 10 + (text[i++] - '0');
        }
        out.insert(out.end(), repeat, static_cast<uint8_t>(v));
    }
    return out;
}

namespace {

std::array<uint16_t, 256> makeCrcTable() {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
        t[i] = c;
    }
    return t;
}

std::array<uint8_t, kScrambleTableSize> makeScrambleTable() {
    std::array<uint8_t, kScrambleTableSize> t{};
    // Entry 0 is 91 and entry 1 is (167 + 91) % 256 = 2.
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>((i * 167 + 91) % 256);
    return t;
}

// Needs a body of at least 15 bytes. A scrambled answer overwrites byte 14 afterwards.
void putHeaderTail(Bytes& body, uint8_t layout) {
    // bytes 12..19 of a request or answer header
    if (layout == kVersionG6) {
        body[12] = 0xFF;
        body[13] = 0x00;
    } else {
        body[12] = 0x00;
        body[13] = 0x84;
    }
    body[14] = kClearMarker;
}

}  // namespace

uint16_t crc16Arc(const uint8_t* p, size_t n) {
    static const std::array<uint16_t, 256> table = makeCrcTable();
    // Starts from 0 with no final inversion, so an empty range gives 0 and the text "123456789"
    // gives 0xBB3D.
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i) crc = static_cast<uint16_t>((crc >> 8) ^ table[(crc ^ p[i]) & 0xFF]);
    return crc;
}

uint32_t crc32IsoHdlc(const uint8_t* p, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Preset to ones and inverted at the end: "123456789" gives 0xCBF43926, an empty range 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) crc = (crc >> 8) ^ table[(crc ^ p[i]) & 0xFF];
    return ~crc;
}

uint8_t xorOf(const uint8_t* p, size_t n) {
    uint8_t x = 0;
    for (size_t i = 0; i < n; ++i) x ^= p[i];
    return x;
}

// Swaps four reserved values for pairs, so 01 5A A6 travels as 01 5B 02 A6 01. Checksums are
// computed before this step and therefore cover the plain bytes.
Bytes escapeFrame(const Bytes& body, size_t preamble) {
    Bytes w(preamble, kFrameHead);
    // Room for the worst case, in which each body byte doubles.
    w.reserve(preamble + body.size() * 2 + 1);
    for (uint8_t b : body) {
        switch (b) {
        case 0x5A: w.push_back(0x5B); w.push_back(0x02); break;
        case 0x5B: w.push_back(0x5B); w.push_back(0x01); break;
        case 0xA5: w.push_back(0xA6); w.push_back(0x02); break;
        case 0xA6: w.push_back(0xA6); w.push_back(0x01); break;
        default: w.push_back(b);
        }
    }
    w.push_back(kFrameTail);
    return w;
}

// Strips whole runs of head and tail bytes, so the preamble length need not be known. Input made
// up of head bytes alone gives an empty body.
Bytes unescapeFrame(const uint8_t* wire, size_t n) {
    size_t begin = 0;
    while (begin < n && wire[begin] == kFrameHead) ++begin;
    size_t end = n;
    while (end > begin && wire[end - 1] == kFrameTail) --end;
    Bytes body;
    body.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        uint8_t b = wire[i];
        // An escape byte that ends the body, or is not followed by 01 or 02, is kept as it is
        // instead of failing the frame.
        if ((b == 0x5B || b == 0xA6) && i + 1 < end && (wire[i + 1] == 0x01 || wire[i + 1] == 0x02)) {
            if (b == 0x5B) body.push_back(wire[i + 1] == 0x02 ? 0x5A : 0x5B);
            else body.push_back(wire[i + 1] == 0x02 ? 0xA5 : 0xA6);
            ++i;
        } else {
            body.push_back(b);
        }
    }
    return body;
}

const std::array<uint8_t, kScrambleTableSize>& scrambleTable() {
    static const std::array<uint8_t, kScrambleTableSize> table = makeScrambleTable();
    return table;
}

void scramblePayload(uint8_t key, uint8_t* p, size_t n) {
    const auto& t = scrambleTable();
    // The modulo is taken before the addition: the key sets where a window of the table starts and
    // i cycles inside it. Key 255 needs a table of at least 255 + kScrambleWindow entries. Being
    // an XOR, a second call with the same key restores the payload.
    for (size_t i = 0; i < n; ++i) p[i] ^= t[key + i % kScrambleWindow];
}

uint8_t versionForFamily(uint8_t family) {
    switch (family) {
    case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x5E:
        return kVersionG5;
    case 0x58: case 0x62: case 0x63: case 0x64: case 0x66: case 0x74:
        return kVersionG6;
    default:
        return 0;
    }
}

Bytes encodeSearchRequest(uint16_t serial) {
    Bytes body(19, 0);
    put16(body, 0, 0xFFFE);
    put16(body, 2, 0x8000);
    put16(body, 6, 0x01FE);
    put16(body, 8, serial);
    put16(body, 10, 4);
    body[15] = 0xA2;
    // The CRC covers the four payload bytes at 15 to 18. It must be written before the next line,
    // whose XOR runs over bytes 0 to 13 and so includes it.
    put16(body, 12, crc16Arc(body.data() + 15, 4));
    body[14] = xorOf(body.data(), 14);
    return escapeFrame(body);
}

Bytes encodeRequest(uint8_t version, const RequestFields& f, uint8_t group, uint8_t code,
                    const Bytes& data) {
    // An unknown version yields an empty result, not a frame.
    if (version != kVersionG5 && version != kVersionG6) return {};
    const size_t cmd = version == kVersionG5 ? 27 : 28;
    Bytes body(cmd + 5 + data.size(), 0);
    put16(body, 0, f.destination);
    put16(body, 2, 0x8000);
    body[4] = version;
    body[5] = f.byte5;
    put16(body, 6, f.typeWord);
    if (version == kVersionG6) body[9] = f.byte9;
    put16(body, 10, f.serial);
    putHeaderTail(body, version);
    // Counts the five command bytes before the data as well. The field has 16 bits, so data can be
    // at most 65530 bytes.
    put16(body, 22, static_cast<uint16_t>(data.size() + 5));
    body[cmd] = 1;
    body[cmd + 1] = group;
    body[cmd + 2] = code;
    put16(body, cmd + 3, static_cast<uint16_t>(data.size()));
    for (size_t i = 0; i < data.size(); ++i) body[cmd + 5 + i] = data[i];
    put16(body, 24, crc16Arc(body.data() + cmd, data.size() + 5));
    // Written last because it covers the whole header before it, including the length and CRC just
    // stored.
    body[cmd - 1] = xorOf(body.data(), cmd - 1);
    return escapeFrame(body);
}

Bytes encodeBulkRequest(uint16_t destination, uint16_t typeWord, const Bytes& command) {
    Bytes body(16 + command.size() + 2, 0);
    put16(body, 0, destination);
    put16(body, 2, 0x8000);
    body[4] = kVersionBulk;
    put16(body, 6, typeWord);
    put32(body, 12, static_cast<uint32_t>(command.size()));
    for (size_t i = 0; i < command.size(); ++i) body[16 + i] = command[i];
    // One CRC over header and command together; this layout has no XOR byte.
    put16(body, 16 + command.size(), crc16Arc(body.data(), 16 + command.size()));
    return escapeFrame(body);
}

Bytes makePayload(uint8_t group, uint8_t code, uint16_t status, const Bytes& data) {
    Bytes p{0x01, group, code, 0x00, 0x00};
    append16(p, status);
    append16(p, static_cast<uint16_t>(data.size()));
    p.insert(p.end(), data.begin(), data.end());
    return p;
}

size_t xorOffset(uint8_t layout) { return layout == kVersionG6 ? 27 : 26; }

size_t payloadOffset(uint8_t layout) {
    if (layout == kVersionBulk) return 16;
    return layout == kVersionG6 ? 28 : 27;
}

Bytes buildAnswerBody(const AnswerFields& f, const Bytes& payload) {
    // A non-negative versionByte changes just the version written at byte 4. Offsets and header
    // tail still follow layout, so an answer can announce one version and be laid out as another.
    const uint8_t version = f.versionByte >= 0 ? static_cast<uint8_t>(f.versionByte) : f.layout;
    if (f.layout == kVersionBulk) {
        Bytes body(16 + payload.size() + 2, 0);
        put16(body, 0, f.word0);
        put16(body, 2, f.word2);
        body[4] = version;
        put16(body, 6, f.typeWord);
        put32(body, 12, static_cast<uint32_t>(payload.size()));
        for (size_t i = 0; i < payload.size(); ++i) body[16 + i] = payload[i];
        put16(body, 16 + payload.size(), crc16Arc(body.data(), 16 + payload.size()));
        return body;
    }
    const size_t start = payloadOffset(f.layout);
    Bytes body(start + payload.size(), 0);
    put16(body, 0, f.word0);
    put16(body, 2, f.word2);
    body[4] = version;
    body[5] = f.byte5;
    put16(body, 6, f.typeWord);
    if (f.layout == kVersionG6) body[9] = f.byte9;
    put16(body, 10, f.serial);
    putHeaderTail(body, f.layout);
    for (size_t i = 0; i < payload.size(); ++i) body[start + i] = payload[i];
    if (f.scrambled) {
        body[14] = f.marker;
        body[15] = f.key;
        // Scrambling precedes the CRC, which thus covers the bytes as sent; the XOR below also
        // takes in the marker and key.
        scramblePayload(f.key, body.data() + start, payload.size());
    }
    put16(body, 22, static_cast<uint16_t>(payload.size()));
    put16(body, 24, crc16Arc(body.data() + start, payload.size()));
    const size_t x = xorOffset(f.layout);
    body[x] = xorOf(body.data(), x);
    return body;
}

}  // namespace cardsim

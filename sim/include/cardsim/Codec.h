#pragma once
// The card's side of the frame format: checks, escaping, the scramble table,
// request encoding (for tests that play the host) and answer frames.
#include <array>
#include <cstddef>
#include <cstdint>

#include "cardsim/Bytes.h"

namespace cardsim {

constexpr uint8_t kFrameHead = 0xA5;
constexpr uint8_t kFrameTail = 0x5A;
constexpr uint8_t kClearMarker = 0x96;  // header byte 14 of a payload sent in clear
constexpr size_t kPreamble = 8;

// Frame layouts by version byte.
constexpr uint8_t kVersionSearch = 0x00;
constexpr uint8_t kVersionG5 = 0x05;
constexpr uint8_t kVersionG6 = 0x07;
constexpr uint8_t kVersionBulk = 0xF0;

// CRC-16/ARC: reflected 0xA001, initial 0, no final XOR.
uint16_t crc16Arc(const uint8_t* p, size_t n);
inline uint16_t crc16Arc(const Bytes& b) { return crc16Arc(b.data(), b.size()); }
uint8_t xorOf(const uint8_t* p, size_t n);
// CRC-32 of program files: reflected 0xEDB88320, all ones in and out.
uint32_t crc32IsoHdlc(const uint8_t* p, size_t n);
inline uint32_t crc32IsoHdlc(const Bytes& b) { return crc32IsoHdlc(b.data(), b.size()); }

// Preamble run, escaped body, one end byte.
Bytes escapeFrame(const Bytes& body, size_t preamble = kPreamble);
// Strips every leading 0xA5 and trailing 0x5A and undoes the escaping; an
// escape byte followed by anything else is kept as it is.
Bytes unescapeFrame(const uint8_t* wire, size_t n);
inline Bytes unescapeFrame(const Bytes& w) { return unescapeFrame(w.data(), w.size()); }

// 367 bytes, byte i = (i * 167 + 91) mod 256.
constexpr size_t kScrambleTableSize = 367;
constexpr size_t kScrambleWindow = 112;
const std::array<uint8_t, kScrambleTableSize>& scrambleTable();
// XOR byte i with table[key + i % 112]; applying it twice restores the bytes.
void scramblePayload(uint8_t key, uint8_t* p, size_t n);

// Frame version a card family answers in: 5, 7, or 0 for a family without one.
uint8_t versionForFamily(uint8_t family);

// ---- requests (what a host sends) ----
struct RequestFields {
    uint16_t destination = 0xFFFE;
    uint16_t typeWord = 0xFFFE;
    uint8_t byte5 = 0;
    uint8_t byte9 = 0;  // generation-6 header byte 9
    uint16_t serial = 2;
};
Bytes encodeSearchRequest(uint16_t serial);
// version 5 or 7; anything else gives an empty result.
Bytes encodeRequest(uint8_t version, const RequestFields& f, uint8_t group, uint8_t code,
                    const Bytes& data);
Bytes encodeBulkRequest(uint16_t destination, uint16_t typeWord, const Bytes& command);

// ---- answers (what a card sends) ----
// cmd_header {lead 1, group, code, 0, 0, u16 status, u16 datalen} then the data.
Bytes makePayload(uint8_t group, uint8_t code, uint16_t status, const Bytes& data);

struct AnswerFields {
    uint8_t layout = kVersionG5;  // 5 (27-byte header), 7 (28 bytes) or 0xF0 (16 bytes)
    int versionByte = -1;         // byte 4 when it should differ from the layout
    uint16_t word0 = 0x8000;      // bytes 0-1: the host side of the request
    uint16_t word2 = 0xFFFE;      // bytes 2-3: the card's address
    uint16_t typeWord = 0;
    uint8_t byte5 = 0;
    uint8_t byte9 = 0;
    uint16_t serial = 0;
    bool scrambled = false;       // byte 14 = marker, byte 15 = key, payload scrambled
    uint8_t marker = 0x00;
    uint8_t key = 0;
};
// Unescaped body with length, CRC (over the payload as sent) and XOR filled in.
Bytes buildAnswerBody(const AnswerFields& f, const Bytes& payload);
// Offsets of the checks inside an answer body of that layout.
size_t xorOffset(uint8_t layout);
size_t payloadOffset(uint8_t layout);

}  // namespace cardsim

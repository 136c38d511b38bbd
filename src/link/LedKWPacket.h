#pragma once
// Frame state of one transport object: request writers of both generations,
// the search and bulk-data frames, escaping, and answer parsing.
#include <cstddef>
#include <cstdint>

#include "link/ByteBlock.h"
#include "link/LedPacket.h"

// A run of bytes that escaping takes as part of one body.
struct ByteSpan {
    const uint8_t* data;
    size_t size;
};

class LedKWPacket : public LedPacket {
public:
    // Largest wire frame a 16-bit signed length can carry; longer answers are refused.
    static constexpr size_t kMaxAnswerWire = 32767;
    static constexpr size_t kWorkBuffer = 65536;

    LedKWPacket();  // also sets g_screenNum back to 0xFFFE
    ~LedKWPacket() override = default;

    // Request of the card's generation, chosen by the low byte of m_DeviceType.
    // Writes the escaped frame into out (room outCap) and its length into outLen;
    // writes nothing and sets outLen to 0 for an unknown type or a frame that
    // does not fit. A refused frame takes no serial.
    virtual void Pack(uint8_t group, uint8_t code, const uint8_t* data, uint16_t n,
                      uint8_t* out, size_t outCap, size_t& outLen);
    // Parses an answer. capacity is the room in out on entry; on return the data
    // length (data answer), the capacity (1: cut), unchanged (-1) or the
    // unescaped body length (everything else). 0, 1, the card's error code, or
    // -1 frame bytes or wire of 32768 bytes or more, -2 XOR, -3 CRC or lengths
    // past the body, -4 version, -5 group/code, -6 no room. out may be NULL
    // when capacity is 0 or less (then only an acknowledgement succeeds).
    virtual int Unpack(const uint8_t* wire, size_t wireLen, uint8_t group, uint8_t code,
                       uint8_t* out, int16_t& capacity);

    // Refused (outLen 0): more than 32735 (G5) or 32734 (G6) data bytes, NULL
    // data with n above 0, or an escaped frame over outCap or 65536 bytes.
    void PackG5(uint8_t group, uint8_t code, const uint8_t* data, uint16_t n,
                uint8_t* out, size_t outCap, size_t& outLen);
    void PackG6(uint8_t group, uint8_t code, const uint8_t* data, uint16_t n,
                uint8_t* out, size_t outCap, size_t& outLen);
    // 28 bytes unless the serial or the XOR byte needs escaping.
    void PackSearch(uint8_t* out, size_t outCap, size_t& outLen);
    void PackF0(const uint8_t* cmd, size_t n, uint8_t* out, size_t outCap, size_t& outLen);
    // Exactly the wire length; an empty block for NULL cmd with n above 0.
    ByteBlock PackF0Heap(const uint8_t* cmd, uint32_t n);

    // Wire length of count body bytes: preamble, escaped body, end byte.
    static size_t EscapedLength(const uint8_t* body, size_t count);
    static size_t EscapedLength(const ByteSpan* parts, size_t nParts);
    // Preamble, escaped body, end byte; outLen 0 when it does not fit outCap.
    void Escape(const uint8_t* body, size_t count, uint8_t* out, size_t outCap, size_t& outLen) const;
    // The same for a body given as parts one after another (no copy joins them);
    // outLen 0 also when a part of non-zero size has no bytes.
    void EscapeParts(const ByteSpan* parts, size_t nParts, uint8_t* out, size_t outCap,
                     size_t& outLen) const;
    // Strips the start and end runs and undoes the escaping into body; writes at
    // most bodyCap bytes (room for wireLen bytes is always enough).
    void Unescape(const uint8_t* wire, size_t wireLen, uint8_t* body, size_t bodyCap, size_t& bodyLen) const;
    // The identification rule for search answers: 0, -1 (frame bytes, or a body
    // too short for the type word) or -4 (version not 5 or 7).
    // Sets m_cAnswerByte5 and m_DeviceType on success.
    int TakeSearchAnswer(const uint8_t* wire, size_t wireLen);

    // The current serial; advances it 2, 4, ... 32766, 2.
    uint16_t TakeSerial();

protected:
    void EmitTakingSerial(const uint8_t* body, size_t count, uint8_t* out, size_t outCap,
                          size_t& outLen);

public:
    uint8_t m_cFrameHead = 0xA5;
    uint8_t m_cFrameTail = 0x5A;
    uint16_t m_DeviceType = 0xFFFE;
    uint8_t m_cHeaderByte8 = 0;
    uint8_t m_cAnswerByte5 = 0;
    uint16_t m_nSerial = 2;
    uint8_t m_cOptionBits = 0;
    uint8_t m_cAnswerByte9 = 0;
};

// In-place XOR with the library's scramble table, window of 112 bytes from keyOffset.
void DescramblePayload(uint8_t keyOffset, uint8_t* payload, size_t length);

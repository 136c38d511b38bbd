// Answer parsing: every result code with the capacity on return, unescaping,
// descrambling and the search-answer rule, against answers built by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HexBytes.h"
#include "PlainCodec.h"
#include "link/LedKWPacket.h"
#include "link/ScrambleTable.h"

namespace {
// Generation-5 answers: header bytes 0-3 are not read; byte 5 is 0x11, type 0x0051.
const std::vector<uint8_t> kAck0 = HexBytes(
    "A5*8 00 80 FE FF 05 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 09 00 07 E8 30"
    " 01 A0 00 00 00 00 00 00 00 5A");
// Payload bytes 5 and 6 hold the error word, low byte first: 02 01 is 0x0102, so Unpack returns
// 258.
const std::vector<uint8_t> kAck1 = HexBytes(
    "A5*8 00 80 FE FF 05 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 09 00 47 50 C8"
    " 01 A0 01 00 00 02 01 00 00 5A");
// Code 1 with an error word of 0 counts as success, just like code 0.
const std::vector<uint8_t> kAck1Zero = HexBytes(
    "A5*8 00 80 FE FF 05 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 09 00 17 28 E0"
    " 01 A0 01 00 00 00 00 00 00 5A");
// An acknowledgement code other than 0 or 1 is refused with -5, whatever its error word says.
const std::vector<uint8_t> kAck2 = HexBytes(
    "A5*8 00 80 FE FF 05 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 09 00 24 28 D3"
    " 01 A0 02 00 00 00 00 00 00 5A");
// Data answer A2/80, datalen 4, data 51 00 5A A5 (body 40 bytes).
const std::vector<uint8_t> kData4 = HexBytes(
    "A5*8 00 80 FE FF 05 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 0D 00 3A E6 07"
    " 01 A2 80 00 00 00 00 04 00 51 00 5B 02 A6 02 5A");
// kData4 with only the XOR byte changed, 07 to 06. The CRC still matches, so the -2 can come from
// the XOR check alone.
const std::vector<uint8_t> kXorBad = HexBytes(
    "A5*8 00 80 FE FF 05 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 0D 00 3A E6 06"
    " 01 A2 80 00 00 00 00 04 00 51 00 5B 02 A6 02 5A");
// The CRC bytes are replaced by 34 12 and the XOR is recomputed to FD, so the frame passes the XOR
// check and fails on the CRC.
const std::vector<uint8_t> kCrcBad = HexBytes(
    "A5*8 00 80 FE FF 05 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 0D 00 34 12 FD"
    " 01 A2 80 00 00 00 00 04 00 51 00 5B 02 A6 02 5A");
// The version byte becomes 06 and the XOR follows it from 07 to 04, which leaves the version as
// the sole reason for refusal.
const std::vector<uint8_t> kVersion6 = HexBytes(
    "A5*8 00 80 FE FF 06 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 0D 00 3A E6 04"
    " 01 A2 80 00 00 00 00 04 00 51 00 5B 02 A6 02 5A");
// L = 0xFFFF, far past the 13 payload bytes.
const std::vector<uint8_t> kLPastBody = HexBytes(
    "A5*8 00 80 FE FF 05 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 FF FF 3A E6 0A"
    " 01 A2 80 00 00 00 00 04 00 51 00 5B 02 A6 02 5A");
// datalen 0x0100 with 4 data bytes received.
const std::vector<uint8_t> kDatalenPastBody = HexBytes(
    "A5*8 00 80 FE FF 05 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 0D 00 06 A2 7F"
    " 01 A2 80 00 00 00 00 00 01 51 00 5B 02 A6 02 5A");
// The body is 10 bytes long, enough to hold a version but not the 27-byte header of version 5.
const std::vector<uint8_t> kShortBody = HexBytes("A5*8 00 80 FE FF 05 11 51 00 00 00 5A");
// An answer carries the request code plus 0x80. For request code 0x80 that sum, cut to eight bits,
// would be 0x00 as here; the table expects -5, so such a wrap must not count as a match.
const std::vector<uint8_t> kCode00 = HexBytes(
    "A5*8 00 80 FE FF 05 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 09 00 86 31 68"
    " 01 A2 00 00 00 00 00 00 00 5A");
// Generation 6: byte 5 0x22, byte 9 0xFF; data answer A2/81, data A6 5B (body 39 bytes).
const std::vector<uint8_t> kG6Data = HexBytes(
    "A5*8 00 80 FE FF 07 22 62 00 00 FF 00 00 FF 00 96 00 00 00 00 00 00 00 0B 00 F4 01 00 AE"
    " 01 A2 81 00 00 00 00 02 00 A6 01 5B 01 5A");
// The payload equals that of kAck0, hence the same CRC bytes 07 E8. The version 7 header is one
// byte longer, with its XOR at byte 27, which makes the body 28 + 9 = 37 bytes.
const std::vector<uint8_t> kG6Ack = HexBytes(
    "A5*8 00 80 FE FF 07 22 62 00 00 00 00 00 FF 00 96 00 00 00 00 00 00 00 09 00 07 E8 00 49"
    " 01 A0 00 00 00 00 00 00 00 5A");
// Bulk-data answer A7/80, data AA BB, two wrong check bytes after it (body 29 bytes).
const std::vector<uint8_t> kF0WrongCrc = HexBytes(
    "A5*8 FE FF 00 80 F0 00 62 00 00 00 00 00 0B 00 00 00 01 A7 80 00 00 00 00 02 00 AA BB DE AD 5A");
// kAck0 with three start bytes and two end bytes.
const std::vector<uint8_t> kRuns = HexBytes(
    "A5 A5 A5 00 80 FE FF 05 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 09 00 07 E8 30"
    " 01 A0 00 00 00 00 00 00 00 5A 5A");

// Works on a copy, so the shared frames stay intact, and does not recompute the check bytes. The
// index counts wire bytes: index 30 is body byte 22, the low length byte, after eight start bytes.
std::vector<uint8_t> Edit(std::vector<uint8_t> v, size_t index, uint8_t value) {
    v.at(index) = value;
    return v;
}

struct AnswerCase {
    const char* name;
    std::vector<uint8_t> wire;
    // The pair as requested, not as answered: A2/00 expects A2/80. An acknowledgement of group A0
    // is accepted for any pair.
    uint8_t group, code;
    int16_t capacity;
    // 0 is success, 1 means the data was cut to the room given, and negative values are refusals.
    // An acknowledgement with code 1 returns the card's own error word instead.
    int result;
    // Capacity goes in and a length comes out: the bytes copied when data is delivered, the
    // unescaped body length for acknowledgements and later refusals, and the untouched input when
    // the framing is refused with -1.
    int16_t capacityAfter;
    const char* out;  // bytes expected at the start of the out buffer
};

// The rows also pin the order of the checks. An empty body gives -4, so the version is looked at
// before the length; an acknowledgement succeeds with room 0, so it is settled before the room
// check that gives -6.
TEST(AnswerParsing, ResultTable) {
    const AnswerCase cases[] = {
        {"ack code 0", kAck0, 0xA2, 0x00, 16, 0, 36, ""},
        {"ack code 0, any request", kAck0, 0xA1, 0x05, 0, 0, 36, ""},
        {"ack code 1", kAck1, 0xA2, 0x00, 16, 258, 36, ""},
        {"ack code 1, error 0", kAck1Zero, 0xA2, 0x00, 16, 0, 36, ""},
        {"ack code 2", kAck2, 0xA2, 0x00, 16, -5, 36, ""},
        {"data fits exactly", kData4, 0xA2, 0x00, 4, 0, 4, "51 00 5A A5"},
        {"data with room to spare", kData4, 0xA2, 0x00, 16, 0, 4, "51 00 5A A5"},
        {"data cut", kData4, 0xA2, 0x00, 3, 1, 3, "51 00 5A"},
        {"data, no room", kData4, 0xA2, 0x00, 0, -6, 40, ""},
        {"data, negative room", kData4, 0xA2, 0x00, -1, -6, 40, ""},
        {"wrong code", kData4, 0xA2, 0x01, 16, -5, 40, ""},
        {"wrong group", kData4, 0xA1, 0x00, 16, -5, 40, ""},
        {"expected code 0x80 never matches", kCode00, 0xA2, 0x80, 16, -5, 36, ""},
        {"xor", kXorBad, 0xA2, 0x00, 16, -2, 40, ""},
        {"crc", kCrcBad, 0xA2, 0x00, 16, -3, 40, ""},
        {"version 6", kVersion6, 0xA2, 0x00, 16, -4, 40, ""},
        {"L past body", kLPastBody, 0xA2, 0x00, 16, -3, 40, ""},
        {"datalen past body", kDatalenPastBody, 0xA2, 0x00, 16, -3, 40, ""},
        {"body shorter than header", kShortBody, 0xA2, 0x00, 16, -3, 10, ""},
        {"g6 data", kG6Data, 0xA2, 0x01, 16, 0, 2, "A6 5B"},
        {"g6 ack", kG6Ack, 0xA2, 0x01, 16, 0, 37, ""},
        {"bulk answer, check bytes not read", kF0WrongCrc, 0xA7, 0x00, 16, 0, 2, "AA BB"},
        {"start and end runs", kRuns, 0xA2, 0x00, 16, 0, 36, ""},
        {"first byte", Edit(kAck0, 0, 0x00), 0xA2, 0x00, 16, -1, 16, ""},
        {"last byte", Edit(kAck0, kAck0.size() - 1, 0x00), 0xA2, 0x00, 16, -1, 16, ""},
        {"empty", {}, 0xA2, 0x00, 16, -1, 16, ""},
        {"frame bytes only", HexBytes("A5 5A"), 0xA2, 0x00, 16, -4, 0, ""},
    };
    for (const auto& c : cases) {
        LedKWPacket p;
        // The 0xCC fill exposes stray writes: a refusal must leave all 32 bytes alone, and a cut
        // answer must stop exactly at the capacity.
        std::vector<uint8_t> out(32, 0xCC);
        int16_t cap = c.capacity;
        // The rows with no room or too little room make Unpack print; capturing keeps that out of
        // the test log. The text itself is compared in PrintsTheTwoDiagnostics.
        testing::internal::CaptureStdout();
        const int rc = p.Unpack(c.wire.data(), c.wire.size(), c.group, c.code, out.data(), cap);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, c.result) << c.name;
        EXPECT_EQ(cap, c.capacityAfter) << c.name;
        const std::vector<uint8_t> want = HexBytes(c.out);
        std::vector<uint8_t> expected(out.size(), 0xCC);
        std::copy(want.begin(), want.end(), expected.begin());
        EXPECT_EQ(ToHex(out), ToHex(expected)) << c.name;
    }
}

// Bytes 5 and 9 of an answer are kept in the packet object and shape the requests it packs later.
// Byte 5 is stored even when the XOR check then refuses the frame.
TEST(AnswerParsing, StateBytesAreTakenBeforeTheChecks) {
    LedKWPacket p;
    int16_t cap = 16;
    uint8_t out[16];
    EXPECT_EQ(p.Unpack(kXorBad.data(), kXorBad.size(), 0xA2, 0x00, out, cap), -2);
    EXPECT_EQ(p.m_cAnswerByte5, 0x11);
    cap = 16;
    EXPECT_EQ(p.Unpack(kG6Data.data(), kG6Data.size(), 0xA2, 0x01, out, cap), 0);
    EXPECT_EQ(p.m_cAnswerByte5, 0x22);
    EXPECT_EQ(p.m_cAnswerByte9, 0xFF);
    // Generation-6 requests then carry byte 9 = (0 | 2) & 0xFF.
    p.m_DeviceType = 0x0062;
    uint8_t frame[64];
    size_t len = 0;
    p.Pack(0xA2, 0x01, nullptr, 0, frame, sizeof frame, len);
    ASSERT_EQ(len, 42u);
    // Body byte i sits at frame[8 + i], behind the eight start bytes, as long as no earlier byte
    // needed escaping.
    EXPECT_EQ(frame[8 + 5], 0x22);
    EXPECT_EQ(frame[8 + 9], 0x02);
}

TEST(AnswerParsing, NullPointers) {
    LedKWPacket p;
    int16_t cap = 4;
    // A null buffer with room for 4 bytes is refused before unescaping, so cap stays 4 instead of
    // becoming the body length 40.
    EXPECT_EQ(p.Unpack(kData4.data(), kData4.size(), 0xA2, 0x00, nullptr, cap), -1);
    EXPECT_EQ(cap, 4);
    EXPECT_EQ(p.Unpack(nullptr, 10, 0xA2, 0x00, nullptr, cap), -1);
    EXPECT_EQ(cap, 4);
    // Room 0 with no buffer is how bulk senders ask for an acknowledgement only.
    cap = 0;
    EXPECT_EQ(p.Unpack(kAck0.data(), kAck0.size(), 0xA2, 0x00, nullptr, cap), 0);
    EXPECT_EQ(cap, 36);
}

TEST(AnswerParsing, PrintsTheTwoDiagnostics) {
    LedKWPacket p;
    uint8_t out[16];
    int16_t cap = 0;
    testing::internal::CaptureStdout();
    p.Unpack(kData4.data(), kData4.size(), 0xA2, 0x00, out, cap);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "nCmdDataLen <= 0 \n ");
    // The first call has overwritten cap with the body length, so the room must be set again to
    // reach the message about cut data.
    cap = 3;
    testing::internal::CaptureStdout();
    p.Unpack(kData4.data(), kData4.size(), 0xA2, 0x00, out, cap);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "return Data Length too long!!! Control Card Return:cmd_header->datalen = 4; "
              "but membuff len = 3;\n ");
}

// The limit applies to the wire length, start and end bytes included: 32767 still gets through to
// the group check, 32768 does not.
TEST(AnswerParsing, LongWireIsRefused) {
    // A well-formed frame of 32768 wire bytes and more is refused before unescaping.
    for (size_t len : {size_t{32767}, size_t{32768}, size_t{40000}, size_t{65536}}) {
        std::vector<uint8_t> wire(len, 0x00);
        wire.front() = 0xA5;
        wire.back() = 0x5A;
        // With a single start byte, wire index 5 is body byte 4, the version. 0xF0 answers skip
        // the XOR and CRC checks, so a body of zeros gets as far as the group comparison.
        wire[5] = 0xF0;  // body byte 4
        LedKWPacket p;
        uint8_t out[8];
        int16_t cap = 8;
        const int rc = p.Unpack(wire.data(), wire.size(), 0xA2, 0x00, out, cap);
        if (len >= 32768) {
            EXPECT_EQ(rc, -1) << len;
            EXPECT_EQ(cap, 8) << len;
        } else {
            EXPECT_EQ(rc, -5) << len;  // group 0 is neither the request's nor an ack
        }
    }
}

// Independent encoder for scrambled answers: key table by its formula and
// XOR written out here, bitwise CRC-16/ARC and escaping from PlainCodec.h.
uint8_t KeyByte(unsigned i) { return static_cast<uint8_t>((i * 167u + 91u) % 256u); }

// Builds the answer in the order the receiver undoes it: scramble the payload, then length, CRC,
// XOR and finally escaping. With 250 data bytes the payload is 9 + 250 = 259 bytes, stored as 03
// 01 in bytes 22 and 23.
std::vector<uint8_t> ScrambledAnswer(int version, uint8_t key, const std::vector<uint8_t>& data) {
    const size_t start = version == 5 ? 27 : 28;
    std::vector<uint8_t> body(start, 0);
    body[4] = static_cast<uint8_t>(version);
    body[6] = version == 5 ? 0x51 : 0x62;
    body[14] = 0x00;  // anything but 0x96: scrambled
    body[15] = key;
    const std::vector<uint8_t> head = {0x01, 0xA2, 0x85, 0, 0, 0, 0,
                                       static_cast<uint8_t>(data.size()),
                                       static_cast<uint8_t>(data.size() >> 8)};
    body.insert(body.end(), head.begin(), head.end());
    body.insert(body.end(), data.begin(), data.end());
    const size_t n = body.size() - start;
    // The key sequence restarts every 112 bytes, so payload byte 112 uses the same key byte as
    // payload byte 0. Key 255 reaches table index 255 + 111 = 366.
    for (size_t i = 0; i < n; ++i) body[start + i] ^= KeyByte(key + static_cast<unsigned>(i % 112));
    body[22] = static_cast<uint8_t>(n);
    body[23] = static_cast<uint8_t>(n >> 8);
    const uint16_t crc = BitCrc16(body.data() + start, n);  // over the bytes as sent
    body[24] = static_cast<uint8_t>(crc);
    body[25] = static_cast<uint8_t>(crc >> 8);
    // The XOR covers every header byte before its own place, including length and CRC, so it has
    // to be computed after them.
    const size_t xorAt = version == 5 ? 26 : 27;
    uint8_t x = 0;
    for (size_t i = 0; i < xorAt; ++i) x ^= body[i];
    body[xorAt] = x;
    return PlainEscape(body);
}

TEST(AnswerParsing, ScrambledAnswersAreDescrambled) {
    // 250 bytes plus the nine-byte command header span the 112-byte key window more than twice.
    // The values are all different, so a shifted or repeated byte cannot go unnoticed.
    std::vector<uint8_t> data(250);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 1);
    for (int version : {5, 7}) {
        for (unsigned key : {0u, 1u, 100u, 255u}) {
            const auto wire = ScrambledAnswer(version, static_cast<uint8_t>(key), data);
            LedKWPacket p;
            std::vector<uint8_t> out(300, 0xCC);
            int16_t cap = 300;
            EXPECT_EQ(p.Unpack(wire.data(), wire.size(), 0xA2, 0x05, out.data(), cap), 0)
                << version << " key " << key;
            EXPECT_EQ(cap, 250);
            EXPECT_EQ(ToHex(out.data(), 250), ToHex(data)) << version << " key " << key;
        }
    }
}

TEST(AnswerParsing, DescrambleWindowAndTable) {
    EXPECT_EQ(kScrambleTable[0], 0x5B);
    EXPECT_EQ(kScrambleTable[1], 0x02);
    EXPECT_EQ(kScrambleTable[366], 0x1D);
    // XOR with zeros leaves the key bytes themselves in the payload, and 113 bytes is one more
    // than the window, enough to see the restart.
    std::vector<uint8_t> payload(113, 0x00);
    DescramblePayload(255, payload.data(), payload.size());
    EXPECT_EQ(payload[0], KeyByte(255));
    EXPECT_EQ(payload[111], KeyByte(366));
    EXPECT_EQ(payload[112], KeyByte(255));
    // Descrambling is its own inverse: the same key applied again brings the zeros back.
    DescramblePayload(255, payload.data(), payload.size());
    EXPECT_EQ(payload, std::vector<uint8_t>(113, 0x00));
}

// 5B 02 stands for 5A, 5B 01 for 5B, A6 02 for A5 and A6 01 for A6. An unknown pair such as 5B 03,
// or a 5B right before the end byte, passes through unchanged.
TEST(AnswerParsing, UnescapeTable) {
    const struct {
        const char* wire;
        const char* body;
    } cases[] = {
        {"A5 A5 A5 01 02 5A 5A", "01 02"},
        {"A5 5B 03 5A", "5B 03"},
        {"A5 5B 02 5B 01 A6 02 A6 01 5A", "5A 5B A5 A6"},
        {"A5 A6 03 A6 5A", "A6 03 A6"},
        {"A5 01 5B 5A", "01 5B"},
        {"A5 5A", ""},
        {"A5 A5 A5", ""},
        {"5A 5A", "5A"},
        {"01 02", "01 02"},
    };
    const LedKWPacket p;
    for (const auto& c : cases) {
        const auto wire = HexBytes(c.wire);
        std::vector<uint8_t> body(16, 0xCC);
        // Starts at a value no row expects, so a call that failed to set n would be noticed.
        size_t n = 99;
        p.Unescape(wire.data(), wire.size(), body.data(), body.size(), n);
        EXPECT_EQ(ToHex(body.data(), n), ToHex(HexBytes(c.body))) << c.wire;
    }
    const auto wire = HexBytes("A5 01 02 03 04 5A");
    std::vector<uint8_t> body(4, 0xCC);
    size_t n = 0;
    // The capacity passed is 2 although the buffer holds 4, so the two bytes left at CC prove that
    // the output is cut at the limit.
    p.Unescape(wire.data(), wire.size(), body.data(), 2, n);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(ToHex(body), "01 02 CC CC");
}

// A search answer needs its framing, version 5 or 7 and a complete type word in bytes 6 and 7, low
// byte first: 51 00 is 0x0051. Refused answers leave the type at 0xFFFE and byte 5 at 0.
TEST(AnswerParsing, SearchAnswerRule) {
    const struct {
        const char* name;
        std::vector<uint8_t> wire;
        int result;
        uint16_t type;
        uint8_t byte5;
    } cases[] = {
        {"generation 5", kAck0, 0, 0x0051, 0x11},
        {"generation 6, no checks", Edit(kG6Data, 30, 0x00), 0, 0x0062, 0x22},
        {"xor and crc not read", kCrcBad, 0, 0x0051, 0x11},
        {"version 6", kVersion6, -4, 0xFFFE, 0x00},
        {"bulk version", kF0WrongCrc, -4, 0xFFFE, 0x00},
        {"first byte", Edit(kAck0, 0, 0x00), -1, 0xFFFE, 0x00},
        {"no end byte", Edit(kAck0, kAck0.size() - 1, 0x00), -1, 0xFFFE, 0x00},
        {"no type word", HexBytes("A5*8 00 80 FE FF 05 11 51 5A"), -1, 0xFFFE, 0x00},
        {"empty", {}, -1, 0xFFFE, 0x00},
    };
    for (const auto& c : cases) {
        LedKWPacket p;
        EXPECT_EQ(p.TakeSearchAnswer(c.wire.data(), c.wire.size()), c.result) << c.name;
        EXPECT_EQ(p.m_DeviceType, c.type) << c.name;
        EXPECT_EQ(p.m_cAnswerByte5, c.byte5) << c.name;
        // Holds even for the generation-6 frame, whose byte 9 is 0xFF: unlike Unpack,
        // TakeSearchAnswer does not store that byte.
        EXPECT_EQ(p.m_cAnswerByte9, 0) << c.name;
    }
}

TEST(AnswerParsing, HostileAnswersStayInBounds) {
    // Under the sanitizers these would show any read past the received bytes.
    const std::vector<uint8_t> bodies[] = {
        HexBytes("00 80 FE FF 05"),
        HexBytes("00 80 FE FF 07 00 62 00 00 00"),
        HexBytes("00 80 FE FF F0 00 62 00 00 00 00 00 00 00 00"),
        HexBytes("00 80 FE FF F0 00 62 00 00 00 00 00 00 00 00 00 01 A2"),
        HexBytes("00 80 FE FF F0 00 62 00 00 00 00 00 00 00 00 00 01 A0 01 00"),
        HexBytes("00 80 FE FF F0 00 62 00 00 00 00 00 00 00 00 00 01 A2 80 00 00 00 00 FF FF"),
    };
    // Each body breaks off at a different step. The third is one byte short of the 16-byte bulk
    // header, the fifth ends before the error word of an acknowledgement, and the last announces
    // 0xFFFF data bytes but holds none.
    for (const auto& b : bodies) {
        const auto wire = PlainEscape(b);
        LedKWPacket p;
        std::vector<uint8_t> out(0x4000);
        int16_t cap = 0x4000;
        // Only the sign is fixed here, since the bodies fail at different checks. The capacity
        // must still become the body length, as for any refusal after unescaping.
        EXPECT_LT(p.Unpack(wire.data(), wire.size(), 0xA2, 0x00, out.data(), cap), 0) << ToHex(b);
        EXPECT_EQ(cap, static_cast<int16_t>(b.size()));
    }
}
}  // namespace

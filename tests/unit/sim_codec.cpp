// The simulator's own codec against byte vectors worked out by hand.
#include <gtest/gtest.h>

#include <random>

#include "cardsim/Codec.h"
#include "cardsim/Request.h"

using namespace cardsim;

namespace {

Bytes str(const char* s) { return bytesOf(s); }

// The empty input shows that the CRC starts from 0. The results for A2 00 00 00 and 01 A2 01 00 00
// appear low byte first in the request frames below, as 23 B8 and 4F B8.
TEST(SimCodec, Checksums) {
    struct Case {
        Bytes in;
        uint16_t crc;
    } cases[] = {
        {str("123456789"), 0xBB3D},
        {str("abc"), 0x9738},
        {fromHex("A2 00 00 00"), 0xB823},
        {fromHex("01 A2 01 00 00"), 0xB84F},
        {{}, 0x0000},
    };
    for (const auto& c : cases) EXPECT_EQ(crc16Arc(c.in), c.crc) << hex(c.in);
    Bytes x = fromHex("01 02 04");
    EXPECT_EQ(xorOf(x.data(), 3), 0x07);
    EXPECT_EQ(xorOf(x.data(), 1), 0x01);
    EXPECT_EQ(xorOf(x.data(), 0), 0x00);
}

TEST(SimCodec, HexTextRepeats) {
    // A "*3" repeats the byte before it, lower case digits are accepted, and a single digit forms
    // a whole byte.
    EXPECT_EQ(fromHex("A5*3 5a 0"), (Bytes{0xA5, 0xA5, 0xA5, 0x5A, 0x00}));
}

// Start byte A5 and end byte 5A may not occur inside a frame, so 5A becomes 5B 02 and A5 becomes
// A6 02. The escape bytes need their own pairs, 5B 01 and A6 01, or the reverse step would be
// ambiguous.
TEST(SimCodec, EscapeAndUnescape) {
    struct Case {
        const char* body;
        const char* wire;
    } cases[] = {
        {"5A 5B A5 A6 00", "A5*8 5B 02 5B 01 A6 02 A6 01 00 5A"},
        {"01 02", "A5*8 01 02 5A"},
        {"", "A5*8 5A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(escapeFrame(fromHex(c.body))), hex(fromHex(c.wire)));
        EXPECT_EQ(hex(unescapeFrame(fromHex(c.wire))), hex(fromHex(c.body)));
    }
    // runs of start and end bytes are removed; unknown escape pairs pass through
    EXPECT_EQ(hex(unescapeFrame(fromHex("A5 A5 A5 01 5B 03 02 5A 5A"))), "01 5B 03 02");
    // A 5B with nothing after it is kept as it is, and a missing end byte is tolerated; unescaping
    // does not validate the frame.
    EXPECT_EQ(hex(unescapeFrame(fromHex("A5 01 5B"))), "01 5B");
}

TEST(SimCodec, ScrambleTable) {
    const auto& t = scrambleTable();
    ASSERT_EQ(t.size(), 367u);
    EXPECT_EQ(t[0], 91);
    EXPECT_EQ(t[1], 2);
    EXPECT_EQ(t[2], 169);
    EXPECT_EQ(t[255], 180);
    EXPECT_EQ(t[366], 29);
    // key 255 over 113 bytes: byte 111 uses t[366], byte 112 wraps to t[255]
    Bytes p(113, 0);
    // XOR with zeros yields the key stream itself. It starts at t[key] and runs to the table's
    // end, so key 255 repeats after 367 - 255 = 112 bytes.
    scramblePayload(255, p.data(), p.size());
    EXPECT_EQ(p[0], 180);
    EXPECT_EQ(p[111], 29);
    EXPECT_EQ(p[112], 180);
    // Scrambling is an XOR, so a second pass with the same key restores the input.
    scramblePayload(255, p.data(), p.size());
    EXPECT_EQ(p, Bytes(113, 0));
}

// Generation 5 families map to version byte 5 and generation 6 families to 7. The rest of the list
// gives 0, including 0xFE, the low byte of the search type word.
TEST(SimCodec, FamilyVersions) {
    for (uint8_t f : {0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x5E}) EXPECT_EQ(versionForFamily(f), 5) << int(f);
    for (uint8_t f : {0x58, 0x62, 0x63, 0x64, 0x66, 0x74}) EXPECT_EQ(versionForFamily(f), 7) << int(f);
    for (uint8_t f : {0x56, 0x5F, 0x65, 0xFE}) EXPECT_EQ(versionForFamily(f), 0) << int(f);
}

TEST(SimCodec, RequestEncoders) {
    EXPECT_EQ(hex(encodeSearchRequest(2)),
              hex(fromHex("A5*8 FE FF 00 80 00 00 FE 01 02 00 04 00 23 B8 E3 A2 00 00 00 5A")));
    // The default serial is 2, as the 02 00 in the first expected frame shows; only the next
    // request sets another.
    RequestFields f;
    f.typeWord = 0x0051;
    EXPECT_EQ(hex(encodeRequest(5, f, 0xA2, 0x01, {})),
              hex(fromHex("A5*8 FE FF 00 80 05 00 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 "
                          "05 00 4F B8 37 01 A2 01 00 00 5A")));
    f.typeWord = 0x0062;
    f.serial = 4;
    // The length 0B counts 01 A2 13 06 00 and the six data bytes, 11 in all. The extra 01 between
    // the XOR byte and the command is left out of it.
    EXPECT_EQ(hex(encodeRequest(7, f, 0xA2, 0x13, fromHex("34 00 00 00 00 00"))),
              hex(fromHex("A5*8 FE FF 00 80 07 00 62 00 00 00 04 00 FF 00 96 00 00 00 00 00 00 00 "
                          "0B 00 FE DA 00 A6 01 01 A2 13 06 00 34 00 00 00 00 00 5A")));
    // A bulk frame has no XOR byte: a 16-byte header ending in a four-byte length, the payload,
    // then the CRC.
    EXPECT_EQ(hex(encodeBulkRequest(0xFFFE, 0x0062, {})),
              hex(fromHex("A5*8 FE FF 00 80 F0 00 62 00 00 00 00 00 00 00 00 00 61 D4 5A")));
    // Only layouts 5 and 7 are encoded here; version 6 returns no bytes instead of a frame.
    EXPECT_TRUE(encodeRequest(6, f, 0xA2, 0x01, {}).empty());
}

TEST(SimCodec, AnswerBodies) {
    struct Case {
        const char* name;
        AnswerFields f;
        Bytes payload;
        const char* wire;
    };
    // The variants below are copies of this one and the generation 6 one, so each vector differs
    // in few fields. Layout 5 and serial 0 are defaults, as the first expected frame shows.
    AnswerFields g5;
    g5.typeWord = 0x0051;
    g5.byte5 = 0x11;
    AnswerFields g6;
    g6.layout = 7;
    g6.typeWord = 0x0062;
    g6.serial = 4;
    AnswerFields g5data = g5;
    g5data.byte5 = 0;
    g5data.serial = 4;
    AnswerFields g6scr = g6;
    // Scrambling sets bytes 14 and 15 to 00 and the key FF. The first payload byte 01 becomes B5,
    // since 01 XOR t[255], which is 180 or B4, gives B5.
    g6scr.scrambled = true;
    g6scr.key = 255;
    AnswerFields bulk;
    bulk.layout = 0xF0;
    bulk.typeWord = 0x0062;
    const Case cases[] = {
        {"g5 ack", g5, fromHex("01 A0 00 00 00 00 00 00 00"),
         "A5*8 00 80 FE FF 05 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 09 00 07 E8 30 "
         "01 A0 00 00 00 00 00 00 00 5A"},
        {"g6 refusal 0x0102", g6, fromHex("01 A0 01 00 00 02 01 00 00"),
         "A5*8 00 80 FE FF 07 00 62 00 00 00 04 00 FF 00 96 00 00 00 00 00 00 00 09 00 47 50 00 97 "
         "01 A0 01 00 00 02 01 00 00 5A"},
        {"g5 data with escapes", g5data, fromHex("01 A2 8A 00 00 00 00 03 00 5A A5 00"),
         "A5*8 00 80 FE FF 05 00 51 00 00 00 04 00 00 84 96 00 00 00 00 00 00 00 0C 00 CC F2 F1 "
         "01 A2 8A 00 00 00 00 03 00 5B 02 A6 02 00 5A"},
        {"g6 scrambled key 255", g6scr, fromHex("01 A2 8A 00 00 00 00 03 00 01 02 03"),
         "A5*8 00 80 FE FF 07 00 62 00 00 00 04 00 FF 00 00 FF 00 00 00 00 00 00 0C 00 67 4E 00 C5 "
         "B5 F9 88 A9 50 F7 9E 46 EC 92 38 E2 5A"},
        {"bulk ack", bulk, fromHex("01 A0 00 00 00 00 00 00 00"),
         "A5*8 00 80 FE FF F0 00 62 00 00 00 00 00 09 00 00 00 01 A0 00 00 00 00 00 00 00 F9 E7 5A"},
    };
    // Expected frames include escaping, but length fields count the bytes before it: the data
    // vector says 0C for 12 payload bytes although 5A and A5 take two bytes each on the wire.
    for (const auto& c : cases)
        EXPECT_EQ(hex(escapeFrame(buildAnswerBody(c.f, c.payload))), hex(fromHex(c.wire))) << c.name;
    // The status 0x0102 and the data length 1 both go out low byte first, as 02 01 and 01 00.
    EXPECT_EQ(hex(makePayload(0xA2, 0x8A, 0x0102, fromHex("AA"))), "01 A2 8A 00 00 02 01 01 00 AA");
}

TEST(SimCodec, DecodesEveryRequestKind) {
    Request s = decodeRequest(fromHex("A5*8 FE FF 00 80 00 00 FE 01 02 00 04 00 23 B8 E3 A2 00 00 00 5A"));
    EXPECT_TRUE(s.valid()) << s.error;
    EXPECT_EQ(s.kind, RequestKind::Search);
    // Counts the start bytes found in front of the body.
    EXPECT_EQ(s.preamble, 8u);
    EXPECT_EQ(s.serial, 2);
    EXPECT_EQ(s.typeWord, 0x01FE);
    EXPECT_EQ(s.group, 0xA2);
    EXPECT_EQ(s.code, 0x00);

    Request g6 = decodeRequest(fromHex("A5*8 FE FF 00 80 07 00 62 00 00 00 04 00 FF 00 96 00 00 00 00 00 00 00 "
                                       "0B 00 FE DA 00 A6 01 01 A2 13 06 00 34 00 00 00 00 00 5A"));
    EXPECT_TRUE(g6.valid()) << g6.error;
    EXPECT_EQ(g6.kind, RequestKind::Gen6);
    EXPECT_EQ(g6.destination, 0xFFFE);
    EXPECT_EQ(g6.typeWord, 0x0062);
    EXPECT_EQ(g6.serial, 4);
    EXPECT_EQ(g6.byte14, 0x96);
    // Eleven bytes from the second 01 on; the data is what remains after the five-byte command
    // head.
    EXPECT_EQ(g6.commandLength, 11);
    EXPECT_EQ(g6.lead, 1);
    EXPECT_EQ(g6.group, 0xA2);
    EXPECT_EQ(g6.code, 0x13);
    EXPECT_EQ(hex(g6.data), "34 00 00 00 00 00");

    Request g5 = decodeRequest(fromHex("A5*8 FE FF 00 80 05 00 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 "
                                       "05 00 4F B8 37 01 A2 01 00 00 5A"));
    EXPECT_TRUE(g5.valid()) << g5.error;
    EXPECT_EQ(g5.kind, RequestKind::Gen5);
    EXPECT_EQ(g5.code, 0x01);
    EXPECT_TRUE(g5.data.empty());

    // bulk: {01 A7 00 00 00} + 5A, CRC over the 16 header bytes and the command
    Request b = decodeRequest(fromHex("A5*8 FE FF 00 80 F0 00 62 00 00 00 00 00 06 00 00 00 "
                                      "01 A7 00 00 00 5B 02 6C 4F 5A"));
    EXPECT_TRUE(b.valid()) << b.error;
    EXPECT_EQ(b.kind, RequestKind::Bulk);
    EXPECT_EQ(b.group, 0xA7);
    EXPECT_EQ(b.code, 0x00);
    // The pair 5B 02 is undone before the length is applied, so the length 6 covers five head
    // bytes and the single data byte 5A.
    EXPECT_EQ(hex(b.command), "01 A7 00 00 00 5A");
    EXPECT_EQ(hex(b.data), "5A");
}

TEST(SimCodec, RefusesDamagedRequests) {
    // Lacks the end byte on purpose: the first case uses it as it is. The second cuts off the five
    // characters of the start run and puts 00 there instead.
    const std::string good = "A5*8 FE FF 00 80 05 00 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 05 00 4F B8 37 01 A2 01 00 00";
    struct Case {
        const char* name;
        std::string wire;
        const char* error;
    } cases[] = {
        {"no end byte", good, "no end byte"},
        {"no start byte", "00 " + good.substr(5) + " 5A", "no start byte"},
        {"xor", "A5*8 FE FF 00 80 05 00 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 05 00 4F B8 38 01 A2 01 00 00 5A", "header XOR mismatch"},
        {"crc", "A5*8 FE FF 00 80 05 00 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 05 00 4F B9 36 01 A2 01 00 00 5A", "CRC mismatch"},
        {"version", "A5*8 FE FF 00 80 06 00 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 05 00 4F B8 34 01 A2 01 00 00 5A", "unknown version byte"},
        {"short", "A5*8 FE FF 5A", "frame too short"},
        {"data length past the body", "A5*8 FE FF 00 80 05 00 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 05 00 4F B8 37 01 A2 01 04 00 5A", "length fields do not match the frame"},
    };
    // Each case must reach its own check, so the CRC and version cases also adjust the XOR byte:
    // B8 to B9 turns 37 into 36, and 05 to 06 turns it into 34. The last case keeps the old CRC
    // and still reports the length, so lengths are compared before the CRC.
    for (const auto& c : cases) {
        Request r = decodeRequest(fromHex(c.wire));
        EXPECT_FALSE(r.valid()) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
}

TEST(SimCodec, HostileFramesAreRefusedSafely) {
    // bulk length 0xFFFFFFF0 in a short frame
    Request r = decodeRequest(fromHex("A5*8 FE FF 00 80 F0 00 62 00 00 00 00 00 F0 FF FF FF 01 A7 00 00 5A"));
    EXPECT_EQ(r.error, "bulk length field runs past the frame");
    // command length far beyond the body
    r = decodeRequest(fromHex("A5*8 FE FF 00 80 05 00 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 FF FF 4F B8 C8 01 A2 01 00 00 5A"));
    EXPECT_FALSE(r.valid());
    // random frames, with and without a frame around them (run under the sanitizers in CI)
    std::mt19937 rng(12345);
    // The fixed seed makes every run use the same frames. Bodies are 0 to 79 bytes long, and about
    // a quarter of the bytes are forced to zero.
    for (int i = 0; i < 20000; ++i) {
        Bytes b(rng() % 80);
        for (auto& x : b) x = static_cast<uint8_t>(rng() % 4 == 0 ? 0x00 : rng());
        // Picks a version byte the decoder knows, or 6, so that most frames get past the version
        // test and into the length handling.
        if (b.size() > 6) b[4] = std::array<uint8_t, 5>{0, 5, 7, 0xF0, 6}[rng() % 5];
        Bytes framed = escapeFrame(b);
        (void)decodeRequest(b);
        Request d = decodeRequest(framed);
        // The body is filled in even when the request is refused, and it must equal the bytes
        // before escaping, whatever they were.
        EXPECT_EQ(d.body, b);
    }
}

}  // namespace

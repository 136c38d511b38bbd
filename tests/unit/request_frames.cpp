// Request frames of both generations, the search and bulk-data frames, escaping,
// serials and refusals, against bytes worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "HexBytes.h"
#include "link/LedKWPacket.h"
#include "core/SdkGlobals.h"

namespace {
struct Out {
    std::vector<uint8_t> buf = std::vector<uint8_t>(70000, 0xCC);
    size_t len = 12345;
    std::vector<uint8_t> bytes() const { return {buf.begin(), buf.begin() + static_cast<long>(len)}; }
};

TEST(RequestFrames, SearchFrameAndItsSerial) {
    LedKWPacket p;
    Out o;
    p.PackSearch(o.buf.data(), o.buf.size(), o.len);
    EXPECT_EQ(ToHex(o.bytes()),
              ToHex(HexBytes("A5*8 FE FF 00 80 00 00 FE 01 02 00 04 00 23 B8 E3 A2 00 00 00 5A")));
    p.PackSearch(o.buf.data(), o.buf.size(), o.len);
    EXPECT_EQ(ToHex(o.bytes()),
              ToHex(HexBytes("A5*8 FE FF 00 80 00 00 FE 01 04 00 04 00 23 B8 E5 A2 00 00 00 5A")));
}

TEST(RequestFrames, SearchIgnoresScreenNumber) {
    LedKWPacket p;
    g_screenNum = 0x0005;
    Out o;
    p.PackSearch(o.buf.data(), o.buf.size(), o.len);
    g_screenNum = 0xFFFE;
    ASSERT_EQ(o.len, 28u);
    EXPECT_EQ(o.buf[8], 0xFE);
    EXPECT_EQ(o.buf[9], 0xFF);
}

TEST(RequestFrames, ConstructionResetsScreenNumber) {
    g_screenNum = 0x0005;
    LedKWPacket p;
    EXPECT_EQ(g_screenNum.load(), 0xFFFE);
    EXPECT_EQ(p.m_nSerial, 2);
    EXPECT_EQ(p.m_DeviceType, 0xFFFE);
    EXPECT_EQ(p.m_cAnswerByte5, 0);
    EXPECT_EQ(p.m_cAnswerByte9, 0);
}

struct FrameCase {
    const char* name;
    uint16_t type;
    uint8_t byte5, byte9;
    uint16_t serial;
    uint8_t group, code;
    std::vector<uint8_t> data;
    const char* wire;
};

TEST(RequestFrames, GenerationFrames) {
    const FrameCase cases[] = {
        {"g5 A2/01", 0x0051, 0, 0, 2, 0xA2, 0x01, {},
         "A5*8 FE FF 00 80 05 00 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 05 00 4F B8 37"
         " 01 A2 01 00 00 5A"},
        {"g6 A2/01", 0x0062, 0, 0, 2, 0xA2, 0x01, {},
         "A5*8 FE FF 00 80 07 00 62 00 00 00 02 00 FF 00 96 00 00 00 00 00 00 00 05 00 4F B8 00 7D"
         " 01 A2 01 00 00 5A"},
        {"g5 A2/02 time", 0x0051, 0, 0, 4, 0xA2, 0x02, HexBytes("21 20 06 01 14 10 05 02"),
         "A5*8 FE FF 00 80 05 00 51 00 00 00 04 00 00 84 96 00 00 00 00 00 00 00 0D 00 AB C1 A4"
         " 01 A2 02 08 00 21 20 06 01 14 10 05 02 5A"},
        {"g6 A1/05 with answer bytes", 0x0162, 0x33, 0xFF, 6, 0xA1, 0x05, HexBytes("01 02 03"),
         "A5*8 FE FF 00 80 07 33 62 01 00 02 06 00 FF 00 96 00 00 00 00 00 00 00 08 00 25 F2 00 64"
         " 01 A1 05 03 00 01 02 03 5A"},
        {"g5 escaped data", 0x0051, 0, 0, 2, 0xA2, 0x03, HexBytes("5A 5B A5 A6 00"),
         "A5*8 FE FF 00 80 05 00 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 0A 00 85 1D 57"
         " 01 A2 03 05 00 5B 02 5B 01 A6 02 A6 01 00 5A"},
        {"g5 serial 0x5A", 0x0051, 0, 0, 90, 0xA2, 0x01, {},
         "A5*8 FE FF 00 80 05 00 51 00 00 00 5B 02 00 00 84 96 00 00 00 00 00 00 00 05 00 4F B8 6F"
         " 01 A2 01 00 00 5A"},
        {"g5 serial 32766", 0x0051, 0, 0, 32766, 0xA2, 0x01, {},
         "A5*8 FE FF 00 80 05 00 51 00 00 00 FE 7F 00 84 96 00 00 00 00 00 00 00 05 00 4F B8 B4"
         " 01 A2 01 00 00 5A"},
    };
    for (const auto& c : cases) {
        LedKWPacket p;
        p.m_DeviceType = c.type;
        p.m_cAnswerByte5 = c.byte5;
        p.m_cAnswerByte9 = c.byte9;
        p.m_nSerial = c.serial;
        Out o;
        p.Pack(c.group, c.code, c.data.data(), static_cast<uint16_t>(c.data.size()), o.buf.data(),
               o.buf.size(), o.len);
        EXPECT_EQ(ToHex(o.bytes()), ToHex(HexBytes(c.wire))) << c.name;
        EXPECT_EQ(o.buf[o.len], 0xCC) << c.name;
    }
}

TEST(RequestFrames, EscapedHeaderBytes) {
    // Destination 0x5AA5 and an answer byte A6 are escaped like any body byte;
    // preamble and end byte are not.
    LedKWPacket p;
    p.m_DeviceType = 0x0051;
    p.m_cAnswerByte5 = 0xA6;
    g_screenNum = 0x5AA5;
    Out o;
    p.PackG5(0xA2, 0x01, nullptr, 0, o.buf.data(), o.buf.size(), o.len);
    g_screenNum = 0xFFFE;
    EXPECT_EQ(ToHex(o.bytes()),
              ToHex(HexBytes("A5*8 A6 02 5B 02 00 80 05 A6 01 51 00 00 00 02 00 00 84 96 00 00 00 00"
                             " 00 00 00 05 00 4F B8 6F 01 A2 01 00 00 5A")));
}

TEST(RequestFrames, SerialRunsTwoToThirtyTwoSevenSixtySixAndWraps) {
    LedKWPacket p;
    p.m_DeviceType = 0x0051;
    Out o;
    auto serialOfNext = [&] {
        p.PackSearch(o.buf.data(), o.buf.size(), o.len);
        return static_cast<unsigned>(o.buf[16] | (o.buf[17] << 8));  // no escapes before it
    };
    EXPECT_EQ(serialOfNext(), 2u);
    p.PackG5(0xA2, 0x01, nullptr, 0, o.buf.data(), o.buf.size(), o.len);
    EXPECT_EQ(o.buf[18], 4u);  // generation-5 serial at body 10
    p.PackG6(0xA2, 0x01, nullptr, 0, o.buf.data(), o.buf.size(), o.len);
    EXPECT_EQ(o.buf[18], 6u);
    for (int i = 4; i < 16383; ++i) {
        p.PackSearch(o.buf.data(), o.buf.size(), o.len);
    }
    EXPECT_EQ(serialOfNext(), 32766u);  // the 16,383rd frame
    EXPECT_EQ(serialOfNext(), 2u);
    EXPECT_EQ(serialOfNext(), 4u);
}

TEST(RequestFrames, PackDispatchesOnTheFamilyByte) {
    const struct {
        uint16_t type;
        int version;  // 0: no frame
    } cases[] = {
        {0x0050, 5}, {0x0151, 5}, {0x0052, 5}, {0x0053, 5}, {0x0054, 5}, {0x0055, 5}, {0x005E, 5},
        {0x0058, 7}, {0x0162, 7}, {0x0063, 7}, {0x0064, 7}, {0x0066, 7}, {0x0074, 7},
        {0x0056, 0}, {0x005F, 0}, {0x0065, 0}, {0xFFFE, 0}, {0x0000, 0}, {0x5100, 0},
    };
    for (const auto& c : cases) {
        LedKWPacket p;
        p.m_DeviceType = c.type;
        Out o;
        p.Pack(0xA2, 0x01, nullptr, 0, o.buf.data(), o.buf.size(), o.len);
        if (c.version == 0) {
            EXPECT_EQ(o.len, 0u) << std::hex << c.type;
            EXPECT_EQ(o.buf[0], 0xCC);
            EXPECT_EQ(p.m_nSerial, 2);
        } else {
            ASSERT_GT(o.len, 12u);
            EXPECT_EQ(o.buf[12], c.version) << std::hex << c.type;
            EXPECT_EQ(p.m_nSerial, 4);
        }
    }
}

TEST(RequestFrames, BulkDataFrames) {
    const struct {
        const char* name;
        uint16_t type;
        std::vector<uint8_t> cmd;
        const char* wire;
    } cases[] = {
        {"empty", 0x0062, {},
         "A5*8 FE FF 00 80 F0 00 62 00 00 00 00 00 00 00 00 00 61 D4 5A"},
        {"dynamic head", 0x0151, HexBytes("01 A7 00 00 00"),
         "A5*8 FE FF 00 80 F0 00 51 01 00 00 00 00 05 00 00 00 01 A7 00 00 00 D6 08 5A"},
        {"escaped", 0x0062, HexBytes("5A 5B A5 A6"),
         "A5*8 FE FF 00 80 F0 00 62 00 00 00 00 00 04 00 00 00 5B 02 5B 01 A6 02 A6 01 C6 16 5A"},
    };
    for (const auto& c : cases) {
        LedKWPacket p;
        p.m_DeviceType = c.type;
        Out o;
        p.PackF0(c.cmd.data(), c.cmd.size(), o.buf.data(), o.buf.size(), o.len);
        EXPECT_EQ(ToHex(o.bytes()), ToHex(HexBytes(c.wire))) << c.name;
        const ByteBlock block = p.PackF0Heap(c.cmd.data(), static_cast<uint32_t>(c.cmd.size()));
        EXPECT_EQ(block.m_nDataLen, block.m_data.size()) << c.name;
        EXPECT_EQ(ToHex(block.m_data), ToHex(HexBytes(c.wire))) << c.name;
        EXPECT_EQ(p.m_nSerial, 2) << "bulk frames carry no serial: " << c.name;
    }
}

TEST(RequestFrames, BulkDataLengthIsNotCutTo16Bits) {
    LedKWPacket p;
    p.m_DeviceType = 0x0062;
    const std::vector<uint8_t> cmd(40000, 0);
    Out o;
    p.PackF0(cmd.data(), cmd.size(), o.buf.data(), o.buf.size(), o.len);
    ASSERT_EQ(o.len, 40000u + 27u);  // CRC A2 85 needs no escape
    EXPECT_EQ(ToHex(o.buf.data() + 20, 4), "40 9C 00 00");
    EXPECT_EQ(ToHex(o.buf.data() + o.len - 3, 3), "A2 85 5A");
    const ByteBlock block = p.PackF0Heap(cmd.data(), 40000);
    EXPECT_EQ(block.m_nDataLen, 40027u);
}

TEST(RequestFrames, RefusalsWriteNoFrame) {
    const std::vector<uint8_t> big(32736, 0x00);
    struct Case {
        const char* name;
        uint16_t type;
        size_t n;
        size_t cap;
        bool refused;
    };
    const Case cases[] = {
        {"g5 largest", 0x0051, 32735, 70000, false},
        {"g5 one over", 0x0051, 32736, 70000, true},
        {"g6 largest", 0x0062, 32734, 70000, false},
        {"g6 one over", 0x0062, 32735, 70000, true},
        {"g5 exact room", 0x0051, 0, 41, false},
        {"g5 one byte short", 0x0051, 0, 40, true},
        {"g6 one byte short", 0x0062, 0, 41, true},
    };
    for (const auto& c : cases) {
        LedKWPacket p;
        p.m_DeviceType = c.type;
        Out o;
        p.Pack(0xA1, 0x02, big.data(), static_cast<uint16_t>(c.n), o.buf.data(), c.cap, o.len);
        if (c.refused) {
            EXPECT_EQ(o.len, 0u) << c.name;
            EXPECT_EQ(o.buf[0], 0xCC) << c.name;
            EXPECT_EQ(p.m_nSerial, 2) << c.name;
        } else {
            EXPECT_GT(o.len, c.n) << c.name;
            EXPECT_EQ(o.buf[o.len - 1], 0x5A) << c.name;
        }
    }
}

TEST(RequestFrames, RefusalsOfOtherWriters) {
    LedKWPacket p;
    p.m_DeviceType = 0x0051;
    Out o;
    p.PackSearch(o.buf.data(), 27, o.len);
    EXPECT_EQ(o.len, 0u);
    EXPECT_EQ(p.m_nSerial, 2);
    p.PackF0(nullptr, 0, o.buf.data(), 26, o.len);
    EXPECT_EQ(o.len, 0u);
    p.PackF0(nullptr, 3, o.buf.data(), o.buf.size(), o.len);
    EXPECT_EQ(o.len, 0u);
    p.PackG5(0xA2, 0x01, nullptr, 3, o.buf.data(), o.buf.size(), o.len);
    EXPECT_EQ(o.len, 0u);
    EXPECT_EQ(p.PackF0Heap(nullptr, 3).m_nDataLen, 0u);
    EXPECT_EQ(o.buf[0], 0xCC);
}

TEST(RequestFrames, EscapeRoundTripsThroughUnescape) {
    LedKWPacket p;
    const auto body = HexBytes("5A 5B A5 A6 00 5B 02 A6 01 FF");
    Out o;
    p.Escape(body.data(), body.size(), o.buf.data(), o.buf.size(), o.len);
    EXPECT_EQ(ToHex(o.bytes()), ToHex(HexBytes("A5*8 5B 02 5B 01 A6 02 A6 01 00 5B 01 02 A6 01 01 FF 5A")));
    std::vector<uint8_t> back(64);
    size_t n = 0;
    p.Unescape(o.buf.data(), o.len, back.data(), back.size(), n);
    back.resize(n);
    EXPECT_EQ(ToHex(back), ToHex(body));
}
}  // namespace

// CRC-16/ARC, CRC-32 and the header XOR against published check values.
#include <gtest/gtest.h>

#include <cstring>

#include "HexBytes.h"
#include "link/Crc16.h"
#include "link/Crc32.h"
#include "link/XorCheck.h"

namespace {
struct CrcCase {
    const char* name;
    std::vector<uint8_t> bytes;
    uint16_t crc16;
    uint32_t crc32;
};

std::vector<uint8_t> Text(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

TEST(Checksums, KnownValues) {
    const CrcCase cases[] = {
        {"check string", Text("123456789"), 0xBB3D, 0xCBF43926},
        {"abc", Text("abc"), 0x9738, 0x352441C2},
        {"empty", {}, 0x0000, 0x00000000},
        {"single zero", HexBytes("00"), 0x0000, 0xD202EF8D},
        {"fox", Text("The quick brown fox jumps over the lazy dog"), 0xFCDF, 0x414FA339},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Crc16(c.bytes.data(), c.bytes.size()), c.crc16) << c.name;
        EXPECT_EQ(Crc32(c.bytes.data(), c.bytes.size()), c.crc32) << c.name;
    }
}

TEST(Checksums, Crc16OfFrameCommands) {
    // The search command and a generation-5 A2/01 command without data.
    const auto search = HexBytes("A2 00 00 00");
    EXPECT_EQ(Crc16(search.data(), search.size()), 0xB823);
    const auto cmd = HexBytes("01 A2 01 00 00");
    EXPECT_EQ(Crc16(cmd.data(), cmd.size()), 0xB84F);
}

TEST(Checksums, RunsChain) {
    const auto all = Text("123456789");
    EXPECT_EQ(Crc16(all.data() + 4, 5, Crc16(all.data(), 4)), 0xBB3D);
    EXPECT_EQ(Crc32(all.data() + 4, 5, Crc32(all.data(), 4)), 0xCBF43926u);
}

TEST(Checksums, Xor) {
    const struct {
        std::vector<uint8_t> bytes;
        uint8_t x;
    } cases[] = {
        {HexBytes("01 02 04"), 0x07},
        {HexBytes("5A"), 0x5A},
        {{}, 0x00},
        {HexBytes("FF FF"), 0x00},
        {HexBytes("FE FF 00 80 00 00 FE 01 02 00 04 00 23 B8"), 0xE3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XorCheck(c.bytes.data(), c.bytes.size()), c.x) << ToHex(c.bytes);
    }
}
}  // namespace

// SDK lifetime, setters and checksum exports through the public header only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zm_sdk_dual_server.h"

namespace {
const char kVersionLine[] = "Kestrum SDK Client Version:2021-06-01 1410;\r\n";

TEST(PublicLifetime, VersionLineOnEveryInit) {
    for (int round = 0; round < 3; ++round) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(zmDual_InitSdk(), 0);
        EXPECT_EQ(zmDual_InitSdk(), 0);
        zmDual_ReleaseSdk();
        EXPECT_EQ(zmDual_InitSdk(), 0);
        zmDual_ReleaseSdk();
        zmDual_ReleaseSdk();
        zmDual_ReleaseSdk();  // one too many is harmless
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string(kVersionLine) + kVersionLine + kVersionLine);
    }
}

TEST(PublicLifetime, Setters) {
    const struct {
        int (*set)(int);
        int value;
        int result;
    } cases[] = {
        {zmDual_set_packetLen, 900, 0},      {zmDual_set_packetLen, 70000, 0},
        {zmDual_set_packetLen, 0, -1},       {zmDual_set_packetLen, 0x30000, -1},
        {zmDual_set_packetLen, 900, 0},      {zmDual_set_screenNum_G56, 5, 0},
        {zmDual_set_screenNum_G56, -1, 0},   {zmDual_set_screenNum_G56, 0xFFFE, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.set(c.value), c.result) << c.value;
    }
}

struct CrcCase {
    const char* text;
    uint16_t crc16;
    uint32_t crc32;
};

TEST(PublicChecksums, KnownValuesAndResultWidth) {
    const CrcCase cases[] = {
        {"123456789", 0xBB3D, 0xCBF43926u},
        {"abc", 0x9738, 0x352441C2u},
        {"", 0x0000, 0x00000000u},
    };
    for (const auto& c : cases) {
        CrcBlock block;
        block.data = reinterpret_cast<const uint8_t*>(c.text);
        block.count = static_cast<uint32_t>(std::strlen(c.text));
        block.result.crc32 = 0xAAAAAAAAu;
        EXPECT_EQ(zmDual_get_crc16(&block), 0) << c.text;
        // Only the two bytes at offset 12 are written.
        EXPECT_EQ(block.result.crc32, 0xAAAA0000u | c.crc16) << c.text;
        EXPECT_EQ(zmDual_get_crc32(&block), 0) << c.text;
        EXPECT_EQ(block.result.crc32, c.crc32) << c.text;
    }
    const uint8_t search[] = {0xA2, 0x00, 0x00, 0x00};
    CrcBlock block = {search, 4, {0}};
    EXPECT_EQ(zmDual_get_crc16(&block), 0);
    EXPECT_EQ(block.result.crc16, 0xB823);
}

TEST(PublicChecksums, LayoutIsPackedLittleEndian) {
    EXPECT_EQ(sizeof(CrcBlock), 16u);
    const uint8_t bytes[] = {'a', 'b', 'c'};
    uint8_t raw[16] = {};
    const uint8_t* p = bytes;
    std::memcpy(raw, &p, 8);
    raw[8] = 3;  // count, little-endian
    CrcBlock block;
    std::memcpy(&block, raw, sizeof raw);
    ASSERT_EQ(zmDual_get_crc32(&block), 0);
    std::memcpy(raw, &block, sizeof raw);
    EXPECT_EQ(raw[12], 0xC2);
    EXPECT_EQ(raw[13], 0x41);
    EXPECT_EQ(raw[14], 0x24);
    EXPECT_EQ(raw[15], 0x35);
}

TEST(PublicChecksums, NullArguments) {
    EXPECT_EQ(zmDual_get_crc16(nullptr), -1);
    EXPECT_EQ(zmDual_get_crc32(nullptr), -1);
    CrcBlock block = {nullptr, 3, {0}};
    block.result.crc32 = 0x12345678u;
    EXPECT_EQ(zmDual_get_crc16(&block), -1);
    EXPECT_EQ(zmDual_get_crc32(&block), -1);
    EXPECT_EQ(block.result.crc32, 0x12345678u);
    block.count = 0;
    EXPECT_EQ(zmDual_get_crc16(&block), 0);
    EXPECT_EQ(zmDual_get_crc32(&block), 0);
    EXPECT_EQ(block.result.crc32, 0u);
}
}  // namespace

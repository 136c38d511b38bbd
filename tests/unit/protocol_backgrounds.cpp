// Generation-6 backgrounds of kinds 4 to 8: pages from a picture and their records.
#include <gtest/gtest.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "PngFixtures.h"
#include "areas/ZmProtocolG6_BackGround.h"
#include "areas/ZmProtocolG6_BackGroundGradient.h"
#include "text/ScreenSettings.h"

namespace {

using Bytes = std::vector<uint8_t>;

void placeArea(ZmProtocolArea& area, uint8_t kind, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    const uint8_t raw[9] = {kind,
                            static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8),
                            static_cast<uint8_t>(y), static_cast<uint8_t>(y >> 8),
                            static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                            static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8)};
    area.setAreaHeader(raw);
    area.setOwnHeader(raw);
}

class ProtocolBackgrounds : public ::testing::Test {
protected:
    void SetUp() override { setScreenParams(2, 0x0062, 1); }
    void TearDown() override { setScreenParams(2, 0x0062, 1); }
};

TEST_F(ProtocolBackgrounds, PictureBackgroundOfOnePageHandWorked) {
    ZmProtocolG6_BackGroundGradient area;
    placeArea(area, 7, 0, 16, 32, 8);
    ASSERT_EQ(area.SetBGAttribs(solidPng("blue.png", 32, 8, 0, 0, 1)), 0);
    area.SetPageAttribs(2, 3, 500);

    Bytes record;
    uint32_t offset = 206;
    ASSERT_EQ(area.BuildAreaRecord(record, offset), 0);
    EXPECT_EQ(ToHex(record),
              ToHex(HexBytes("07 00 00 10 00 20 00 08 00 00 66 00*8 01 00 00 00 00 00 00 02 00 03 "
                             "F4 01 00 20 00 00*9 CE 00 00 00 40 00 00 00")));
    EXPECT_EQ(record.size(), area.RecordLength());
    EXPECT_EQ(offset, 206u + 64u);

    Bytes data;
    area.GetPageData(data);
    EXPECT_EQ(ToHex(data), ToHex(HexBytes("00*32 FF*32")));
}

TEST_F(ProtocolBackgrounds, WithoutPicturesTheRecordIsTwentyOneBytes) {
    struct Case {
        const char* name;
        bool picture;
        uint8_t kind;
        const char* expected;
    } cases[] = {
        {"gradient kind 7", false, 7, "07 00 00 00 00 40 00 20 00 00 66 00*8 00 00"},
        {"picture kind 5", true, 5, "05 00 00 00 00 40 00 20 00 00 65 00*8 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ZmProtocolG6_BackGroundGradient> area;
        if (c.picture) area = std::make_unique<ZmProtocolG6_BackGround>();
        else area = std::make_unique<ZmProtocolG6_BackGroundGradient>();
        placeArea(*area, c.kind, 0, 0, 64, 32);
        Bytes record;
        uint32_t offset = 14;
        ASSERT_EQ(area->BuildAreaRecord(record, offset), 0);
        EXPECT_EQ(ToHex(record), ToHex(HexBytes(c.expected)));
        EXPECT_EQ(offset, 14u);
        Bytes data;
        area->GetPageData(data);
        EXPECT_TRUE(data.empty());
    }
}

TEST_F(ProtocolBackgrounds, ASecondPictureReplacesThePage) {
    ZmProtocolG6_BackGroundGradient area;
    placeArea(area, 8, 0, 0, 64, 32);
    ASSERT_EQ(area.SetBGAttribs(solidPng("a.png", 64, 32, 1, 0, 0)), 0);
    ASSERT_EQ(area.SetBGAttribs(solidPng("b.png", 10, 10, 0, 1, 0)), 0);
    EXPECT_EQ(area.pageCount(), 1);
    Bytes record;
    uint32_t offset = 1;
    ASSERT_EQ(area.BuildAreaRecord(record, offset), 0);
    EXPECT_EQ(record.size(), 51u);
    EXPECT_EQ(record[20 + 1 + 4 + 7], 64);  // page width bytes 7-8
    EXPECT_EQ(offset, 1u + 64u * 32u * 2u / 8u);
}

TEST_F(ProtocolBackgrounds, APathThatDoesNotOpenChangesNothing) {
    ZmProtocolG6_BackGroundGradient area;
    placeArea(area, 7, 0, 0, 32, 8);
    ASSERT_EQ(area.SetBGAttribs(solidPng("red.png", 32, 8, 1, 0, 0)), 0);
    area.SetPageAttribs(9, 9, 9);
    EXPECT_EQ(area.SetBGAttribs("no-such-picture.png"), -1);
    ASSERT_EQ(area.pageCount(), 1);
    EXPECT_EQ(area.pages().front()->params[1], 9);
}

TEST_F(ProtocolBackgrounds, AFileThatIsNoPngGivesAnUnlitPage) {
    FILE* f = std::fopen("not-a-png.png", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("text", f);
    std::fclose(f);
    ZmProtocolG6_BackGroundGradient area;
    placeArea(area, 7, 0, 0, 32, 8);
    ASSERT_EQ(area.SetBGAttribs("not-a-png.png"), 0);
    Bytes record;
    uint32_t offset = 1;
    ASSERT_EQ(area.BuildAreaRecord(record, offset), 0);
    Bytes data;
    area.GetPageData(data);
    EXPECT_EQ(ToHex(data), ToHex(HexBytes("FF*64")));
}

TEST_F(ProtocolBackgrounds, ARecordIntoAFilledBufferIsRefused) {
    ZmProtocolG6_BackGroundGradient area;
    Bytes record{1};
    uint32_t offset = 1;
    EXPECT_EQ(area.BuildAreaRecord(record, offset), -1);
    EXPECT_EQ(record.size(), 1u);
}

TEST_F(ProtocolBackgrounds, TwoWritesGiveTheSameBytes) {
    ZmProtocolG6_BackGround area;
    placeArea(area, 4, 8, 0, 32, 8);
    ASSERT_EQ(area.SetBGAttribs(solidPng("green.png", 32, 8, 0, 1, 0)), 0);
    Bytes first, second, data1, data2;
    uint32_t o1 = 14, o2 = 14;
    ASSERT_EQ(area.BuildAreaRecord(first, o1), 0);
    area.GetPageData(data1);
    ASSERT_EQ(area.BuildAreaRecord(second, o2), 0);
    area.GetPageData(data2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(data1, data2);
    EXPECT_EQ(o1, o2);
}

// The page is packed again when the screen settings changed since the last
// write, and only then is the last packing reused.
TEST_F(ProtocolBackgrounds, AWriteAfterNewScreenSettingsPacksAgain) {
    ZmProtocolG6_BackGroundGradient area;
    placeArea(area, 7, 0, 0, 32, 8);
    ASSERT_EQ(area.SetBGAttribs(solidPng("red.png", 32, 8, 1, 0, 0)), 0);
    auto write = [&] {
        Bytes record, data;
        uint32_t offset = 14;
        EXPECT_EQ(area.BuildAreaRecord(record, offset), 0);
        area.GetPageData(data);
        return data;
    };
    EXPECT_EQ(ToHex(write()), ToHex(HexBytes("00*32 FF*32")));  // red in the first plane
    setScreenParams(2, 0x0062, 2);                               // green in the first plane
    EXPECT_EQ(ToHex(write()), ToHex(HexBytes("FF*32 00*32")));
    setScreenParams(1, 0x0051, 1);                               // one plane, 8-pixel bytes
    EXPECT_EQ(ToHex(write()), ToHex(HexBytes("00*32")));
    EXPECT_EQ(ToHex(write()), ToHex(HexBytes("00*32")));
}

TEST_F(ProtocolBackgrounds, AMovedBackgroundRemakesItsPageAtTheNewSize) {
    ZmProtocolG6_BackGroundGradient area;
    placeArea(area, 7, 0, 0, 32, 8);
    ASSERT_EQ(area.SetBGAttribs(solidPng("moved.png", 32, 8, 1, 0, 0)), 0);
    area.SetPageAttribs(2, 3, 500);
    area.moveTo(4, 2, 16, 16);
    area.relayout();
    Bytes record;
    uint32_t offset = 1;
    ASSERT_EQ(area.BuildAreaRecord(record, offset), 0);
    EXPECT_EQ(ToHex(Bytes(record.begin(), record.begin() + 9)),
              ToHex(HexBytes("07 04 00 02 00 10 00 10 00")));
    const uint8_t* params = record.data() + 20 + 1 + 4;
    EXPECT_EQ(params[1], 2);
    EXPECT_EQ(params[3], 3);
    EXPECT_EQ(params[4] | (params[5] << 8), 500);
    EXPECT_EQ(params[7] | (params[8] << 8), 16);
    Bytes data;
    area.GetPageData(data);
    // 16 x 16 at x 4 in two planes of 32-pixel words: one word a row.
    EXPECT_EQ(data.size(), 2u * 16u * 4u);
}

}  // namespace

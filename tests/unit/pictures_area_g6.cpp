// Generation-6 text and picture area and background area: records and page data.
#include <gtest/gtest.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "PngFixtures.h"
#include "areas/BackGround.h"
#include "areas/PicturesArea_g6.h"
#include "text/ScreenSettings.h"

namespace {

using Bytes = std::vector<uint8_t>;
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";


void place(KWarea& area, uint8_t kind, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    const uint8_t raw[9] = {kind, static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8),
                            static_cast<uint8_t>(y), static_cast<uint8_t>(y >> 8),
                            static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                            static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8)};
    area.setAreaHeader(raw);
}

// The generation-6 display block the program exports build from 10 display
// bytes: bytes 0-8, then 0, then byte 9, then seven zeros.
PageParamsG6 display(const std::string& tenHex) {
    const Bytes ten = HexBytes(tenHex);
    uint8_t block[18] = {};
    std::copy(ten.begin(), ten.begin() + 9, block);
    block[10] = ten[9];
    return PageParamsG6::fromBytes(block);
}

TextStyle style(int arrMode, uint16_t points) {
    TextStyle s{};
    s.arrMode = arrMode;
    s.fontSize = points;
    s.color = 1;
    return s;
}

class AreaG6 : public ::testing::Test {
protected:
    void SetUp() override { setScreenParams(2, 0x0062, 1); }
};

TEST_F(AreaG6, ColourBackgroundRecordHandWorked) {
    BackGround area;
    place(area, 11, 0, 0, 32, 8);
    const Bytes extra = HexBytes("34 12 56");
    std::copy(extra.begin(), extra.end(), area.areaBytes());
    area.setDisplayBlock(display("00 01 02 03 04 05 06 00 00 09"));
    area.SetColor(3);
    area.GeneratePageDataG6();

    Bytes record, data = HexBytes("AA*13");
    uint32_t offset = 14;
    ASSERT_EQ(area.WriteAreaData(record, data, offset), 0);
    EXPECT_EQ(ToHex(record),
              ToHex(HexBytes("0B 00 00 00 00 20 00 08 00 00 34 12 56 00 00 00 00 00 00 01 00 1A 00 "
                             "00 00 00 01 02 03 04 05 06 20 00 00 09 00*7 0E 00 00 00 40 00 00 00")));
    EXPECT_EQ(record.size(), area.RecordLengthG6());
    EXPECT_EQ(ToHex(data), ToHex(HexBytes("AA*13 00*64")));
    EXPECT_EQ(offset, 78u);
}

TEST_F(AreaG6, DefaultBackgroundWithoutPicturesHasNoPages) {
    BackGround area;
    place(area, 11, 0, 0, 64, 32);
    const Bytes extra = HexBytes("34 12 56");
    std::copy(extra.begin(), extra.end(), area.areaBytes());
    area.GeneratePageDataG6();
    Bytes record, data;
    uint32_t offset = 14;
    ASSERT_EQ(area.WriteAreaData(record, data, offset), 0);
    EXPECT_EQ(ToHex(record),
              ToHex(HexBytes("0B 00 00 00 00 40 00 20 00 00 34 12 56 00 00 00 00 00 00 00 00")));
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(offset, 14u);
}

TEST_F(AreaG6, PicturesWithSoundHandWorked) {
    PicturesArea_g6 area;
    place(area, 0, 0, 8, 32, 8);
    const Bytes settings = HexBytes("10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F");
    area.SetSound(settings.data(), "ABCDE");
    area.AddPic(0, solidPng("red.png", 32, 8, 1, 0, 0), display("00 01 02 03 04 05 06 20 00 05"));
    area.AddPic(1, solidPng("green.png", 32, 8, 0, 1, 0), display("00 01 02 03 04 05 06 00 00 06"));
    area.GeneratePageDataG6();

    Bytes record, data;
    uint32_t offset = 78;
    ASSERT_EQ(area.WriteAreaData(record, data, offset), 0);
    EXPECT_EQ(ToHex(record),
              ToHex(HexBytes("00 00 00 08 00 20 00 08 00 00 00 00 00 "
                             "01 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 05 00 00 00 41 42 43 44 45 "
                             "00*5 02 00 "
                             "1A 00 00 00 00 01 02 03 04 05 06 20 00 00 05 00*7 4E 00 00 00 40 00 00 00 "
                             "1A 00 00 00 00 01 02 03 04 05 06 00 00 00 06 00*7 8E 00 00 00 40 00 00 00")));
    EXPECT_EQ(record.size(), 106u);
    EXPECT_EQ(record.size(), area.RecordLengthG6());
    EXPECT_EQ(ToHex(data), ToHex(HexBytes("00*32 FF*32 FF*32 00*32")));
    EXPECT_EQ(offset, 78u + 128u);
}

// Records stay with their pictures: inserting before and a missing file.
TEST_F(AreaG6, PictureRecordsTravelWithTheirPictures) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, std::string>> adds;  // index, file
        std::vector<uint8_t> expectedByte9;                   // per page
    };
    solidPng("p1.png", 8, 2, 1, 0, 0);
    solidPng("p2.png", 8, 2, 1, 0, 0);
    solidPng("p3.png", 8, 2, 1, 0, 0);
    const std::vector<Case> cases = {
        {"appended in order", {{0, "p1.png"}, {1, "p2.png"}, {2, "p3.png"}}, {1, 2, 3}},
        {"index 0 twice", {{0, "p1.png"}, {0, "p2.png"}}, {2, 1}},
        {"missing middle", {{0, "p1.png"}, {1, "none.png"}, {2, "p3.png"}}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PicturesArea_g6 area;
        place(area, 0, 0, 0, 8, 2);
        uint8_t n = 1;
        for (const auto& [index, file] : c.adds) {
            area.AddPic(index, file, display("00 00 00 00 00 00 00 00 00 0" + std::to_string(n++)));
        }
        area.GeneratePageDataG6();
        Bytes record, data;
        uint32_t offset = 1;
        ASSERT_EQ(area.WriteAreaData(record, data, offset), 0);
        ASSERT_EQ(area.pageCount(), c.expectedByte9.size());
        for (size_t k = 0; k < c.expectedByte9.size(); ++k) {
            const size_t header = 21 + 30 * k;  // no frame, no sound
            EXPECT_EQ(record[header + 4 + 10], c.expectedByte9[k]) << "page " << k;
        }
    }
}

TEST_F(AreaG6, ChangePicGoesByPosition) {
    PicturesArea_g6 area;
    place(area, 0, 0, 0, 8, 2);
    area.AddPic(0, solidPng("a.png", 8, 2, 1, 0, 0), display("00*9 01"));
    area.AddPic(0, solidPng("b.png", 8, 2, 0, 1, 0), display("00*9 02"));
    EXPECT_EQ(area.ChangePic(1, solidPng("c.png", 8, 2, 0, 1, 0), display("00*9 07")), 0);
    EXPECT_EQ(area.ChangePic(2, "c.png", display("00*9 08")), -1);
    ASSERT_EQ(area.pictureNames().size(), 2u);
    EXPECT_EQ(area.pictureNames()[0], "b.png");
    EXPECT_EQ(area.pictureNames()[1], "c.png");
    ASSERT_TRUE(area.pictureRecordsG6()[1].has_value());
    EXPECT_EQ(area.pictureRecordsG6()[1]->more[1], 7);
}

// Effect 4: only the partial text window takes the last-page width; effect
// 38: text pages reversed, page 0 last with it; pictures keep their records.
TEST_F(AreaG6, PageWidthsByEffect) {
    for (uint8_t effect : {uint8_t{0}, uint8_t{4}, uint8_t{38}}) {
        SCOPED_TRACE(int(effect));
        PicturesArea_g6 area;
        place(area, 0, 0, 0, 64, 16);
        char effectHex[3];
        std::snprintf(effectHex, sizeof effectHex, "%02X", effect);
        const PageParamsG6 block = display(std::string("00 ") + effectHex + " 00 00 00 00 00 00 00 00");
        area.AddTxtFontPath("ABCDEFGHIJKLMNOPQRS", kDejaVu, style(0, 9), block);
        area.AddPic(0, solidPng("pic.png", 64, 16, 0, 1, 0), display("00 00 00 00 00 00 00 11 00 07"));
        area.GeneratePageDataG6();
        Bytes record, data;
        uint32_t offset = 1;
        ASSERT_EQ(area.WriteAreaData(record, data, offset), 0);
        const uint32_t pages = area.pageCount();
        const int texts = area.textPageCount();
        ASSERT_EQ(pages, static_cast<uint32_t>(texts) + 1);
        std::vector<int> widths;
        for (uint32_t k = 0; k < pages; ++k) {
            const uint8_t* p = record.data() + 21 + 30 * k + 4;
            widths.push_back(p[7] | (p[8] << 8));
        }
        std::vector<int> expected;
        if (effect == 0) {
            expected.assign(texts, 64);
        } else if (effect == 4) {
            ASSERT_GE(texts, 2);
            expected.assign(texts, 64);
            expected.back() = area.lastPageWidth();
        } else {
            expected.assign(texts, 64);
            expected.back() = area.lastPageWidth();  // page 0 is written last
        }
        expected.push_back(0x11);  // the picture's own width bytes
        EXPECT_EQ(widths, expected);
        if (effect != 0) {
            EXPECT_LT(area.lastPageWidth(), 64);
        }
    }
}

TEST_F(AreaG6, FrameRecordLengthAndBlock) {
    PicturesArea_g6 area;
    place(area, 0, 0, 0, 32, 8);
    area.AddPic(0, solidPng("inner.png", 30, 6, 1, 0, 0), display("00*10"));
    const Bytes frameBytes = HexBytes("01 01 02 03 04 02 09");
    ASSERT_EQ(area.AddFrameG6(frameBytes.data(), solidPng("frame.png", 4, 1, 1, 0, 0)), 0);
    area.GeneratePageDataG6();
    Bytes record, data;
    uint32_t offset = 1;
    ASSERT_EQ(area.WriteAreaData(record, data, offset), 0);
    const uint32_t f = static_cast<uint32_t>(area.packedFrame().size());
    EXPECT_GT(f, 0u);
    EXPECT_EQ(record.size(), 21u + 30u + 13u + f);
    EXPECT_EQ(ToHex(Bytes(record.begin() + 9, record.begin() + 23)),
              ToHex(HexBytes("01 01 02 03 04 02 09 00*7")));
}

TEST_F(AreaG6, AFramePngWithoutPixelsKeepsNoFrame) {
    PicturesArea_g6 area;
    place(area, 0, 0, 0, 32, 8);
    const Bytes frameBytes = HexBytes("01 01 02 03 04 02 09");
    testing::internal::CaptureStdout();
    EXPECT_EQ(area.AddFrameG6(frameBytes.data(), "no-frame.png"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error:PicturesArea_g6 Can't create_from_png. file:no-frame.png \n");
    EXPECT_FALSE(area.hasFrame());
    EXPECT_EQ(area.frame(), nullptr);
}

TEST_F(AreaG6, NarrowFrameInThreeColoursDoesNotOverrun) {
    setScreenParams(3, 0x0062, 1);
    PicturesArea_g6 area;
    place(area, 0, 0, 0, 16, 16);
    const Bytes frameBytes = HexBytes("01 01 02 03 04 02 09");
    ASSERT_EQ(area.AddFrameG6(frameBytes.data(), solidPng("thin.png", 1, 2, 1, 1, 1)), 0);
    area.GeneratePageDataG6();
    Bytes record, data;
    uint32_t offset = 1;
    ASSERT_EQ(area.WriteAreaData(record, data, offset), 0);
    EXPECT_EQ(record.size(), area.RecordLengthG6());
    EXPECT_EQ(area.packedFrame().size(), 3u * 4u * 2u);  // three planes, one word a row
}

TEST_F(AreaG6, MissingBackgroundPictureIsReported) {
    BackGround area;
    place(area, 11, 0, 0, 8, 2);
    area.AddPic(0, solidPng("bg1.png", 8, 2, 1, 0, 0), display("00*10"));
    area.AddPic(1, "gone.png", display("00*10"));
    testing::internal::CaptureStdout();
    area.GeneratePageDataG6();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error:The picture does not exist.ID:0\n");
    EXPECT_EQ(area.pageCount(), 1u);
    EXPECT_EQ(area.lastPageWidth(), 8);
}

}  // namespace

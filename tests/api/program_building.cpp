// Program building through the exports: hand-worked files, every decision of
// the exports, missing areas and NULL pointers, previews and a page too large
// for the bit planes.
#include <gtest/gtest.h>

#include <cairo.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "HexBytes.h"
#include "PngFixtures.h"
#include "ProgramCalls.h"
#include "zm_sdk_dual_server.h"

namespace {

std::vector<uint8_t> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

const std::vector<uint8_t> kFile62 = HexBytes(
    "00 01 00*17 00 00 00 01 1F 00 00 00 "
    "00 00 00 00 00 08 00 02 00 00 01 00 0F 00 00 00 00 01 02 03 04 05 06 08 00 00 00 00 00 00 FF "
    "42 AB 65 CC");

class ProgramBuilding : public ::testing::Test {
protected:
    void SetUp() override {
        zmDual_program_deleteProgram();
        zmDual_program_setScreenParams_G56(1, 0x0051, 1);
        writeRedBlackFixture("fixture.png");
        writePngFixture("frame10.png", 10, 1, [](int, int) { return 0xFFFF0000u; });
    }
    void TearDown() override { zmDual_program_deleteProgram(); }

    // Program 1 with the 8 x 2 fixture picture in area `id`.
    void buildPictureProgram(int id = 1) {
        ProgramHeaderG5 h = programHeader(1);
        ASSERT_EQ(zmDual_program_addProgram(&h), 0);
        AreaHeader a = areaAt(0, 0, 8, 2);
        ASSERT_EQ(zmDual_program_AddArea(id, &a), 0);
        ASSERT_EQ(zmDual_program_pictureAreaAddPic(id, 0, kPictureDisplay, "fixture.png"), 0);
    }
};

}  // namespace

TEST_F(ProgramBuilding, HandWorkedPictureFileOf62Bytes) {
    buildPictureProgram();
    ProgramFileInfoG5 info;
    const std::vector<uint8_t> file = integrate(nullptr, &info);
    EXPECT_EQ(ToHex(file), ToHex(kFile62));
    EXPECT_EQ(std::string(info.name, 4), "P001");
    EXPECT_EQ(uint8_t{info.type}, 0);
    EXPECT_EQ(uint32_t{info.length}, 62u);  // packed fields: copied, never bound
    EXPECT_EQ(uint32_t{info.crc}, 0xCC65AB42u);
    EXPECT_EQ(readFile("dataFantx.bin"), kFile62);
    EXPECT_EQ(integrate(), kFile62);  // a rerun gives the same bytes
}

TEST_F(ProgramBuilding, TwoPeriodsMakeItSeventyFourBytes) {
    ProgramHeaderG5 h = programHeader(1);
    ASSERT_EQ(zmDual_program_addProgram(&h), 0);
    PlayPeriodGroup g;
    std::memset(&g, 0, sizeof g);
    g.count = 2;
    for (int i = 0; i < 12; ++i) g.periods[i / 6][i % 6] = static_cast<uint8_t>(i + 1);
    ASSERT_EQ(zmDual_program_addPlayPeriodGrp(&g), 0);
    AreaHeader a = areaAt(0, 0, 8, 2);
    ASSERT_EQ(zmDual_program_AddArea(1, &a), 0);
    ASSERT_EQ(zmDual_program_pictureAreaAddPic(1, 0, kPictureDisplay, "fixture.png"), 0);
    const std::vector<uint8_t> file = integrate();
    EXPECT_EQ(ToHex(file),
              ToHex(HexBytes("00 01 00 00 00 00 01 00*12 01 01 02 03 04 05 06 07 08 09 0A 0B 0C 00 00 01 "
                             "1F 00 00 00 00 00 00 00 00 08 00 02 00 00 01 00 0F 00 00 00 "
                             "00 01 02 03 04 05 06 08 00 00 00 00 00 00 FF 7A 35 CB 8A")));
    EXPECT_EQ(readFile("dataFantx.bin"), file);
}

TEST_F(ProgramBuilding, AreaFrameRecordOf39Bytes) {
    ProgramHeaderG5 h = programHeader(1);
    ASSERT_EQ(zmDual_program_addProgram(&h), 0);
    AreaHeader a = areaAt(7, 0, 10, 4);
    ASSERT_EQ(zmDual_program_AddArea(1, &a), 0);
    const uint8_t frame[7] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    ASSERT_EQ(zmDual_program_picturesAreaAddFrame(1, frame, "frame10.png"), 0);
    ASSERT_EQ(zmDual_program_pictureAreaAddPic(1, 0, kPictureDisplay, "fixture.png"), 0);
    EXPECT_EQ(ToHex(integrate()),
              ToHex(HexBytes("00 01 00*17 00 00 00 01 27 00 00 00 "
                             "00 07 00 00 00 0A 00 04 00 01 11 22 33 44 55 66 00 3F 01 00 "
                             "0F 00 00 00 00 01 02 03 04 05 06 08 00 00 00 00 00 00 FF D3 CB 30 10")));
    // A second frame leaves the first in place; a frame that does not load is -1.
    EXPECT_EQ(zmDual_program_picturesAreaAddFrame(1, frame, "fixture.png"), 0);
    EXPECT_EQ(integrate().size(), 70u);
    ASSERT_EQ(zmDual_program_pictureAreaRemoveFrame(1), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_program_picturesAreaAddFrame(1, frame, "missing.png"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error:Can't find frame png.\n");
}

TEST_F(ProgramBuilding, ProgramFrameThatDoesNotLoadChangesNothing) {
    buildPictureProgram();
    const uint8_t frame[7] = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(zmDual_program_addFrame(frame, "missing.png"), -1);
    EXPECT_EQ(integrate(), kFile62);
    ASSERT_EQ(zmDual_program_addFrame(frame, "frame10.png"), 0);
    const std::vector<uint8_t> framed = integrate();
    EXPECT_EQ(framed.size(), kFile62.size() + 6 + 2);
    EXPECT_EQ(zmDual_program_changeFrame(frame, "missing.png"), -1);
    EXPECT_EQ(integrate(), framed);
    ASSERT_EQ(zmDual_program_removeFrame(), 0);
    EXPECT_EQ(integrate(), kFile62);
}

TEST_F(ProgramBuilding, RefusalsChangeNothing) {
    buildPictureProgram(5);
    const std::vector<uint8_t> before = integrate();
    ASSERT_EQ(before.size(), 62u);
    // Kinds this build does not make, on the id of an existing area.
    for (uint8_t kind : {1, 5, 7, 200}) {
        AreaHeader a = areaAt(1, 1, 8, 2, kind);
        EXPECT_EQ(zmDual_program_AddArea(5, &a), -1) << int(kind);
    }
    // Numbers above 9999 keep header and name.
    for (uint32_t n : {10000u, 0xFFFFFF9Cu}) {
        ProgramHeaderG5 h = programHeader(n);
        EXPECT_EQ(zmDual_program_addProgram(&h), -1);
        EXPECT_EQ(zmDual_program_changeProgramParams(&h), -1);
    }
    PlayPeriodGroup g;
    std::memset(&g, 0, sizeof g);
    g.count = 9;
    EXPECT_EQ(zmDual_program_addPlayPeriodGrp(&g), -1);
    ProgramFileInfoG5 info;
    EXPECT_EQ(integrate(nullptr, &info), before);
    EXPECT_EQ(std::string(info.name, 4), "P001");

    for (int id = 100; id < 100 + 254; ++id) {
        AreaHeader a = areaAt(0, 0, 8, 2);
        ASSERT_EQ(zmDual_program_AddArea(id, &a), 0);
    }
    AreaHeader a = areaAt(0, 0, 8, 2);
    EXPECT_EQ(zmDual_program_AddArea(999, &a), -1);  // a 256th id
    EXPECT_EQ(zmDual_program_pictureAreaAddPic(999, 0, kPictureDisplay, "fixture.png"), -1);
    ASSERT_EQ(zmDual_program_deleteArea(0xFFFF), 0);
    EXPECT_EQ(integrate().size(), 27u);
}

TEST_F(ProgramBuilding, MissingAreasAreSilentMinusOne) {
    buildPictureProgram(5);
    const std::vector<uint8_t> before = integrate();
    const TextParamsG5 tp = textParams(0, 1, 12);
    const uint8_t frame[7] = {1, 2, 3, 4, 5, 6, 7};
    OnePageImage page;
    testing::internal::CaptureStdout();
    const int results[] = {
        zmDual_program_picturesAreaAddTxt(6, "AB", "DejaVu Sans", &tp),
        zmDual_program_fontPath_picturesAreaAddTxt(6, "AB", "/none.ttf", &tp),
        zmDual_program_picturesAreaChangeTxt(6, "AB", &tp),
        zmDual_program_fontPath_picturesAreaChangeTxt(6, "AB", &tp),
        zmDual_program_pictureAreaAddPic(6, 0, kPictureDisplay, "fixture.png"),
        zmDual_program_picturesAreaAddFrame(6, frame, "frame10.png"),
        zmDual_program_pictureAreaRemoveFrame(6),
        zmDual_program_pictureAreaGetOnePage(6, 0, &page),
    };
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (size_t i = 0; i < sizeof results / sizeof results[0]; ++i) EXPECT_EQ(results[i], -1) << i;
    EXPECT_EQ(uint32_t{page.byteCount}, 0u);
    EXPECT_EQ(static_cast<const uint8_t*>(page.pngData), nullptr);
    EXPECT_EQ(zmDual_program_deleteArea(6), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_program_MoveArea(6, 0, 0, 8, 2), 29);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error:Wrong areaID.This area does not exist.\n");
    EXPECT_EQ(integrate(), before);
}

TEST_F(ProgramBuilding, PictureFileIsTestedBeforeTheArea) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_program_pictureAreaAddPic(77, 0, kPictureDisplay, "no/such.png"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error:The picture file :no/such.png does not exist.ID:");
    buildPictureProgram(5);
    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_program_pictureAreaAddPic(5, 0, kPictureDisplay, "no/such.png"), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no/such.png"), std::string::npos);
    EXPECT_EQ(integrate(), kFile62);
}

TEST_F(ProgramBuilding, NullPointersAreMinusOne) {
    const TextParamsG5 tp = textParams(0, 1, 12);
    const uint8_t frame[7] = {};
    AreaHeader a = areaAt(0, 0, 8, 2);
    const int results[] = {
        zmDual_program_addProgram(nullptr),
        zmDual_program_changeProgramParams(nullptr),
        zmDual_program_AddArea(1, nullptr),
        zmDual_program_picturesAreaAddTxt(1, nullptr, "DejaVu Sans", &tp),
        zmDual_program_picturesAreaAddTxt(1, "A", nullptr, &tp),
        zmDual_program_picturesAreaAddTxt(1, "A", "DejaVu Sans", nullptr),
        zmDual_program_fontPath_picturesAreaAddTxt(1, "A", nullptr, &tp),
        zmDual_program_picturesAreaChangeTxt(1, nullptr, &tp),
        zmDual_program_fontPath_picturesAreaChangeTxt(1, "A", nullptr),
        zmDual_program_pictureAreaAddPic(1, 0, nullptr, "fixture.png"),
        zmDual_program_pictureAreaAddPic(1, 0, kPictureDisplay, nullptr),
        zmDual_program_picturesAreaAddFrame(1, nullptr, "frame10.png"),
        zmDual_program_picturesAreaAddFrame(1, frame, nullptr),
        zmDual_program_pictureAreaGetOnePage(1, 0, nullptr),
        zmDual_program_addFrame(nullptr, "frame10.png"),
        zmDual_program_addFrame(frame, nullptr),
        zmDual_program_changeFrame(nullptr, "frame10.png"),
        zmDual_program_addPlayPeriodGrp(nullptr),
        zmDual_program_IntegrateProgramFile(nullptr),
        zmDual_program_freeBuffer(nullptr),
        zmDual_program_pictureArea(0, nullptr, 5005),
    };
    for (size_t i = 0; i < sizeof results / sizeof results[0]; ++i) EXPECT_EQ(results[i], -1) << i;
    // The area made before is untouched by the refused calls on it.
    ASSERT_EQ(zmDual_program_AddArea(1, &a), 0);
    EXPECT_EQ(zmDual_program_AddArea(1, nullptr), -1);
    EXPECT_EQ(zmDual_program_pictureAreaAddPic(1, 0, kPictureDisplay, "fixture.png"), 0);
    ProgramHeaderG5 h = programHeader(1);
    ASSERT_EQ(zmDual_program_addProgram(&h), 0);
    EXPECT_EQ(integrate(), kFile62);
}

TEST_F(ProgramBuilding, PageTooLargeForTheBitPlanesZeroesTheRecord) {
    writePngFixture("big.png", 4, 4, [](int, int) { return 0xFFFF0000u; });
    ProgramHeaderG5 h = programHeader(1);
    ASSERT_EQ(zmDual_program_addProgram(&h), 0);
    AreaHeader a = areaAt(0, 0, 4096, 1100);
    ASSERT_EQ(zmDual_program_AddArea(1, &a), 0);
    ASSERT_EQ(zmDual_program_pictureAreaAddPic(1, 0, kPictureDisplay, "big.png"), 0);
    ProgramFileInfoG5 info;
    std::memset(&info, 0xCC, sizeof info);
    EXPECT_EQ(zmDual_program_IntegrateProgramFile(&info), -1);
    const ProgramFileInfoG5 zero{};
    EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0);
    // The SDK lock is free again: another thread's settings call goes through.
    std::atomic<bool> done{false};
    std::thread other([&] {
        zmDual_program_setScreenParams_G56(1, 0x0051, 1);
        done = true;
    });
    other.join();
    EXPECT_TRUE(done.load());
    // The program kept its area: a smaller size writes.
    ASSERT_EQ(zmDual_program_MoveArea(1, 0, 0, 8, 2), 0);
    EXPECT_EQ(integrate().size(), 62u);
}

TEST_F(ProgramBuilding, PreviewsDecodeToTheDrawingSize) {
    ProgramHeaderG5 h = programHeader(1);
    ASSERT_EQ(zmDual_program_addProgram(&h), 0);
    AreaHeader a = areaAt(0, 0, 64, 16);
    ASSERT_EQ(zmDual_program_AddArea(1, &a), 0);
    const TextParamsG5 tp = textParams(0, 1, 10);
    ASSERT_EQ(zmDual_program_picturesAreaAddTxt(1, "AB CD", "DejaVu Sans", &tp), 0);
    ASSERT_EQ(zmDual_program_pictureAreaAddPic(1, 0, kPictureDisplay, "fixture.png"), 0);
    for (int n : {0, 1, 5}) {
        SCOPED_TRACE(n);
        OnePageImage page;
        ASSERT_EQ(zmDual_program_pictureAreaGetOnePage(1, n, &page), 0);
        ASSERT_NE(static_cast<const uint8_t*>(page.pngData), nullptr);
        cairo_surface_t* s = decodePng(page.pngData, page.byteCount);
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(s), 64);
        EXPECT_EQ(cairo_image_surface_get_height(s), 16);
        cairo_surface_destroy(s);
    }
}

// The generation-5 writer on both program classes, and the record of a text
// and picture area checked against its length formula.
#include <gtest/gtest.h>

#include "HexBytes.h"
#include "PngFixtures.h"
#include "ProgramCalls.h"
#include "areas/PicturesArea.h"
#include "program/PicturesRecordG5.h"
#include "program/ProgramAccess.h"
#include "program/ProgramObj_g6.h"
#include "text/ScreenSettings.h"
#include "zm_sdk_dual_server.h"

#include <typeinfo>

namespace {

const std::vector<uint8_t> kFile62 = HexBytes(
    "00 01 00*17 00 00 00 01 1F 00 00 00 "
    "00 00 00 00 00 08 00 02 00 00 01 00 0F 00 00 00 00 01 02 03 04 05 06 08 00 00 00 00 00 00 FF "
    "42 AB 65 CC");

class ProgramRecords : public ::testing::Test {
protected:
    void SetUp() override {
        zmDual_program_deleteProgram();
        setScreenParams(1, 0x0051, 1);
        writeRedBlackFixture("fixture.png");
        writePngFixture("frame10.png", 10, 1, [](int, int) { return 0xFFFF0000u; });
    }
    void TearDown() override { zmDual_program_deleteProgram(); }
};

}  // namespace

TEST_F(ProgramRecords, FrameAreaRecordMatchesItsFormula) {
    ProgramObj p;
    const std::vector<uint8_t> header = {0, 7, 0, 0, 0, 10, 0, 4, 0};
    ASSERT_EQ(p.AddArea(1, header.data()), 0);
    auto* area = dynamic_cast<PicturesArea*>(p.FindArea(1));
    ASSERT_NE(area, nullptr);
    const uint8_t frame[7] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    ASSERT_EQ(area->AddFrame(frame, "frame10.png"), 0);
    area->AddPic(0, "fixture.png", PageParamsG5::fromDisplayBytes(kPictureDisplay));
    std::vector<uint8_t> record;
    buildPicturesRecordG5(*area, record);
    EXPECT_EQ(record.size(), 39u);
    EXPECT_EQ(picturesRecordLengthG5(*area), 39u);
    EXPECT_EQ(ToHex(record), ToHex(HexBytes("00 07 00 00 00 0A 00 04 00 01 11 22 33 44 55 66 00 3F 01 00 "
                                            "0F 00 00 00 00 01 02 03 04 05 06 08 00 00 00 00 00 00 FF")));
}

TEST_F(ProgramRecords, GenerationFiveExportsWorkOnAGenerationSixObject) {
    {
        ProgramAccess p = GetProgramObj_g6();
        ASSERT_NE(dynamic_cast<ProgramObj_g6*>(p.get()), nullptr);
        p->m_backgroundPresent = 1;  // as after a generation-6 background area
    }
    ProgramHeaderG5 h = programHeader(1);
    ASSERT_EQ(zmDual_program_addProgram(&h), 0);
    AreaHeader a = areaAt(0, 0, 8, 2);
    ASSERT_EQ(zmDual_program_AddArea(1, &a), 0);
    ASSERT_EQ(zmDual_program_pictureAreaAddPic(1, 0, kPictureDisplay, "fixture.png"), 0);
    // The background byte stays 0 in a generation-5 file.
    EXPECT_EQ(ToHex(integrate()), ToHex(kFile62));
    ProgramAccess p = GetProgramObj();
    EXPECT_NE(dynamic_cast<ProgramObj_g6*>(p.get()), nullptr);  // still of its first class
}

TEST_F(ProgramRecords, AreaExportsRefuseAnAreaOfAnotherClassSilently) {
    {
        ProgramAccess p = GetProgramObj();
        const uint8_t header[9] = {0, 0, 0, 0, 0, 8, 0, 2, 0};
        p->placeArea(3, header, std::make_unique<KWarea>());  // not a text and picture area
    }
    const TextParamsG5 tp = textParams(0, 1, 12);
    const uint8_t frame[7] = {1, 2, 3, 4, 5, 6, 7};
    OnePageImage page;
    testing::internal::CaptureStdout();
    const int results[] = {
        zmDual_program_picturesAreaAddTxt(3, "AB", "DejaVu Sans", &tp),
        zmDual_program_fontPath_picturesAreaAddTxt(3, "AB", "/none.ttf", &tp),
        zmDual_program_picturesAreaChangeTxt(3, "AB", &tp),
        zmDual_program_fontPath_picturesAreaChangeTxt(3, "AB", &tp),
        zmDual_program_pictureAreaAddPic(3, 0, kPictureDisplay, "fixture.png"),
        zmDual_program_picturesAreaAddFrame(3, frame, "frame10.png"),
        zmDual_program_pictureAreaRemoveFrame(3),
        zmDual_program_pictureAreaGetOnePage(3, 0, &page),
    };
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (size_t i = 0; i < sizeof results / sizeof results[0]; ++i) EXPECT_EQ(results[i], -1) << i;
    ProgramAccess p = GetProgramObj();
    ASSERT_EQ(p->areaCount(), 1u);
    const KWarea& kept = *p->areas()[0];
    EXPECT_EQ(typeid(kept), typeid(KWarea));
}

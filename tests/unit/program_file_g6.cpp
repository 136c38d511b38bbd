// The generation-6 program file and data file, against hand-worked bytes.
#include <gtest/gtest.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "PngFixtures.h"
#include "areas/BackGround.h"
#include "areas/PicturesArea_g6.h"
#include "areas/ZmProtocolG6_BackGroundGradient.h"
#include "program/ProgramObj_g6.h"
#include "text/ScreenSettings.h"

namespace {

using Bytes = std::vector<uint8_t>;


// Lays out the nine header bytes an area is added with: the kind, then x, y, width and height,
// each low byte first. areaHeader(7, 0, 16, 32, 8) gives 07 00 00 10 00 20 00 08 00.
Bytes areaHeader(uint8_t kind, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    return {kind, static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y),
            static_cast<uint8_t>(y >> 8), static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
            static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8)};
}

// Spreads ten bytes over an 18-byte page block: the first nine go to 0 to 8 and the tenth to 10,
// so 9 and 11 to 17 stay zero. The string must spell at least ten bytes, since ten[9] is read
// directly.
PageParamsG6 display(const std::string& tenHex) {
    const Bytes ten = HexBytes(tenHex);
    uint8_t block[18] = {};
    std::copy(ten.begin(), ten.begin() + 9, block);
    block[10] = ten[9];
    return PageParamsG6::fromBytes(block);
}

// Only the low 16 bits of the number reach the header. A failed ASSERT_EQ returns from this helper
// alone, so the calling test runs on.
void numberProgram(ProgramObj_g6& program, uint32_t number) {
    uint8_t header[29] = {};
    header[1] = static_cast<uint8_t>(number);
    header[2] = static_cast<uint8_t>(number >> 8);
    ASSERT_EQ(program.SetProgramHeaderG6(header), 0);
}

// Needs at least four bytes; DA F2 2A 7C at the end reads as 0x7C2AF2DA. The top byte is cast
// before its shift because a promoted int would be shifted into its sign bit.
uint32_t tailU32(const Bytes& b) {
    const size_t n = b.size();
    return b[n - 4] | b[n - 3] << 8 | b[n - 2] << 16 | static_cast<uint32_t>(b[n - 1]) << 24;
}

class ProgramFileG6 : public ::testing::Test {
protected:
    // Set before each test because the settings are shared and outlive a test. They give a red
    // plane, then a green one, in 32-pixel words, so a 32 x 8 page takes 2 x 32 = 64 bytes.
    void SetUp() override { setScreenParams(2, 0x0062, 1); }
};

TEST_F(ProgramFileG6, EmptyProgramHandWorked) {
    ProgramObj_g6 program;
    numberProgram(program, 7);
    ASSERT_EQ(program.IntegrateProgramFile(), 0);
    // 29 header bytes, one byte each for periods, frame, background and area count, then 4 closing
    // bytes.
    ASSERT_EQ(program.m_programFile.size(), 37u);
    EXPECT_EQ(ToHex(Bytes(program.m_programFile.end() - 8, program.m_programFile.end())),
              ToHex(HexBytes("00 00 00 00 18 28 E9 C2")));
    EXPECT_EQ(ToHex(program.m_dataFile), ToHex(HexBytes("09 44 30 30 37 00*8 DA A4 4D B1")));
}

// A background, a text and picture area with sound, a picture background.
class ThreeAreas : public ProgramFileG6 {
protected:
    // Areas must be added before they are filled, since FindArea looks them up by id.
    void build(ProgramObj_g6& program) {
        numberProgram(program, 7);
        const Bytes extra1 = HexBytes("34 12 56"), none = HexBytes("00 00 00");
        ASSERT_EQ(program.AddArea(1, areaHeader(11, 0, 0, 32, 8).data(), extra1.data()), 0);
        ASSERT_EQ(program.AddArea(2, areaHeader(0, 0, 8, 32, 8).data(), none.data()), 0);
        ASSERT_EQ(program.AddArea(3, areaHeader(7, 0, 16, 32, 8).data(), none.data()), 0);

        auto* background = dynamic_cast<BackGround*>(program.FindArea(1));
        ASSERT_NE(background, nullptr);
        background->setDisplayBlock(display("00 01 02 03 04 05 06 00 00 09"));
        background->SetColor(3);

        auto* pictures = dynamic_cast<PicturesArea_g6*>(program.FindArea(2));
        ASSERT_NE(pictures, nullptr);
        const Bytes settings = HexBytes("10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F");
        pictures->SetSound(settings.data(), "ABCDE");
        pictures->AddPic(0, solidPng("red.png", 32, 8, 1, 0, 0), display("00*7 20 00 05"));
        pictures->AddPic(1, solidPng("green.png", 32, 8, 0, 1, 0), display("00*7 00 00 06"));

        auto* gradient = dynamic_cast<ZmProtocolG6_BackGroundGradient*>(program.FindArea(3));
        ASSERT_NE(gradient, nullptr);
        ASSERT_EQ(gradient->SetBGAttribs(solidPng("blue.png", 32, 8, 0, 0, 1)), 0);
        gradient->SetPageAttribs(2, 3, 500);
    }
};

TEST_F(ThreeAreas, BothFilesHandWorked) {
    ProgramObj_g6 program;
    build(program);
    ASSERT_EQ(program.IntegrateProgramFile(), 0);
    const Bytes& file = program.m_programFile;
    // 33 bytes come before the areas, which take 4 + 51, 4 + 106 and 4 + 51 bytes with their
    // lengths; 4 closing bytes make 257.
    ASSERT_EQ(file.size(), 257u);
    EXPECT_EQ(file[29], 0);  // no periods
    EXPECT_EQ(file[30], 0);  // no frame
    EXPECT_EQ(file[31], 1);  // a background is listed
    EXPECT_EQ(file[32], 3);
    EXPECT_EQ(ToHex(Bytes(file.begin() + 33, file.begin() + 37)), "33 00 00 00");
    // The page length 1A (26) leaves out its own four bytes, as the area length 33 (51) does. The
    // page data start, 0E (14), counts from one: 13 bytes lie before it in the data file. 40 is
    // its size, 64 bytes.
    EXPECT_EQ(ToHex(Bytes(file.begin() + 37, file.begin() + 37 + 51)),
              ToHex(HexBytes("0B 00 00 00 00 20 00 08 00 00 34 12 56 00 00 00 00 00 00 01 00 1A 00 "
                             "00 00 00 01 02 03 04 05 06 20 00 00 09 00*7 0E 00 00 00 40 00 00 00")));
    // The start CE (206) follows 13 + 3 x 64 = 205 bytes of data. F4 01 is the 500 given to
    // SetPageAttribs, low byte first.
    EXPECT_EQ(ToHex(Bytes(file.end() - 4 - 51, file.end() - 4)),
              ToHex(HexBytes("07 00 00 10 00 20 00 08 00 00 66 00*8 01 00 00 00 00 00 00 02 00 03 "
                             "F4 01 00 20 00 00*9 CE 00 00 00 40 00 00 00")));
    EXPECT_EQ(tailU32(file), 0x7C2AF2DAu);

    const Bytes& data = program.m_dataFile;
    ASSERT_EQ(data.size(), 273u);
    // Zero bits are lit. Colour 3 lights both planes, the red picture the first and the green
    // picture the second; the blue one lights the first, as blue without green counts as red in
    // double colour.
    EXPECT_EQ(ToHex(Bytes(data.begin(), data.end() - 4)),
              ToHex(HexBytes("09 44 30 30 37 00*8 00*64 00*32 FF*32 FF*32 00*32 00*32 FF*32")));
    EXPECT_EQ(tailU32(data), 0x871EF39Fu);
}

TEST_F(ThreeAreas, TwoWritesGiveTheSameFiles) {
    ProgramObj_g6 program;
    build(program);
    ASSERT_EQ(program.IntegrateProgramFile(), 0);
    // Copies are needed because the next write refills both members. Data kept from the first
    // write would also shift the page starts.
    const Bytes file = program.m_programFile, data = program.m_dataFile;
    ASSERT_EQ(program.IntegrateProgramFile(), 0);
    EXPECT_EQ(program.m_programFile, file);
    EXPECT_EQ(program.m_dataFile, data);
}

// A flag stored when the background was added would still read 1 here after the deletion.
TEST_F(ThreeAreas, TheBackgroundByteFollowsTheListAtWriteTime) {
    ProgramObj_g6 program;
    build(program);
    program.DeleteArea(1);
    ASSERT_EQ(program.IntegrateProgramFile(), 0);
    EXPECT_EQ(program.m_programFile[31], 0);
    EXPECT_EQ(program.m_programFile[32], 2);
}

// AddArea without the extra bytes makes a generation-5 area. The writer skips it and byte 32
// counts only what was written, so the size is that of one 21-byte area without pages.
TEST_F(ProgramFileG6, GenerationFiveAreasAreLeftOut) {
    ProgramObj_g6 program;
    numberProgram(program, 8);
    ASSERT_EQ(program.AddArea(1, areaHeader(0, 0, 0, 8, 2).data()), 0);  // generation-5 factory
    const Bytes none = HexBytes("00 00 00");
    ASSERT_EQ(program.AddArea(2, areaHeader(7, 0, 0, 8, 2).data(), none.data()), 0);
    testing::internal::CaptureStdout();
    ASSERT_EQ(program.IntegrateProgramFile(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error:area 1 is not a generation-6 area; left out of the file.\n");
    EXPECT_EQ(program.m_programFile[32], 1);
    EXPECT_EQ(program.m_programFile.size(), 33u + 4u + 21u + 4u);
}

// Each refused kind reuses id 1, so an add that dropped the old area before making the new one
// would lose it.
TEST_F(ProgramFileG6, KindsTheFactoryDoesNotMakeRemoveNothing) {
    ProgramObj_g6 program;
    const Bytes none = HexBytes("00 00 00");
    ASSERT_EQ(program.AddArea(1, areaHeader(0, 0, 0, 8, 2).data(), none.data()), 0);
    for (uint8_t kind : {1, 9, 10, 12, 255}) {
        EXPECT_EQ(program.AddArea(1, areaHeader(kind, 0, 0, 8, 2).data(), none.data()), -1) << int(kind);
    }
    ASSERT_EQ(program.areaCount(), 1u);
    EXPECT_NE(dynamic_cast<PicturesArea_g6*>(program.FindArea(1)), nullptr);
}

}  // namespace

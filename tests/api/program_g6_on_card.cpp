// Generation-6 programs built with the exports and sent as both files with
// zmDual_cmd_ofsWriteFile to a simulated 0x0062 card over loopback TCP: the
// card reads them once both are stored, in either order, and draws them; it
// refuses a data file whose CRC does not fit and finds what is wrong in the
// others.
#include <gtest/gtest.h>
#include <cairo.h>

#include <cstring>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "PngFixtures.h"
#include "LoopbackCard.h"
#include "cardsim/Codec.h"
#include "cardsim/PngWriter.h"
#include "cardsim/ProgramFiles.h"
#include "zm_sdk_dual_server.h"

using cardsim::Bytes;
using cardsim::Identity;

namespace {

// The 32 x 8 pictures of the three-area program.
std::string solidPng(const std::string& name, double r, double g, double b) {
    return ::solidPng(name, 32, 8, r, g, b);
}

AreaParamsG6 areaParams(uint8_t kind, uint16_t y, const Bytes& extra = {0, 0, 0}) {
    AreaParamsG6 p{};
    p.header.kind = kind;
    p.header.x = 0;
    p.header.y = y;
    p.header.width = 32;
    p.header.height = 8;
    std::memcpy(p.extra, extra.data(), 3);
    return p;
}

DisplayParamsG6 displayOf(const std::string& tenHex) {
    const Bytes b = HexBytes(tenHex);
    DisplayParamsG6 d{};
    std::memcpy(d.display, b.data(), 9);
    d.displayG6 = b[9];
    return d;
}

struct Files {
    std::string programName, dataName;
    Bytes program, data;
};

// The three areas of program 7 on screen (2, 0x0062, 1): a colour background
// (yellow), a picture area with a sound and a red and a green picture, and a
// gradient background from a blue picture with page attributes (2, 3, 500).
Files threeAreaProgram() {
    zmDual_program_deleteProgram();
    zmDual_program_setScreenParams_G56(2, 0x0062, 1);
    ProgramHeaderG6 header{};
    header.programNumber = 7;
    Files f;
    if (zmDual_program_addProgram_G6(&header) != 0) return f;
    const AreaParamsG6 a1 = areaParams(11, 0, {0x34, 0x12, 0x56}), a2 = areaParams(0, 8), a3 = areaParams(7, 16);
    const DisplayParamsG6 colourDisplay = displayOf("00 01 02 03 04 05 06 00 00 09");
    const Bytes settings = HexBytes("10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F");
    const DisplayParamsG6 red = displayOf("00*7 20 00 05"), green = displayOf("00*7 00 00 06");
    const std::string blue = solidPng("b.png", 0, 0, 1);
    if (zmDual_program_addArea_G6(1, &a1) != 0 || zmDual_program_addArea_G6(2, &a2) != 0 ||
        zmDual_program_addArea_G6(3, &a3) != 0 || zmDual_program_backGroundColor_G6(1, &colourDisplay, 3) != 0 ||
        zmDual_program_pictureAreaEnableSound_G6(2, settings.data(), "ABCDE") != 0 ||
        zmDual_program_pictureAreaAddPic_G6(2, 0, &red, solidPng("r.png", 1, 0, 0).c_str()) != 0 ||
        zmDual_program_pictureAreaAddPic_G6(2, 1, &green, solidPng("g.png", 0, 1, 0).c_str()) != 0 ||
        zmDual_progrm_SetBGAttribs_G6(3, blue.c_str(), static_cast<int>(blue.size()), 2, 3, 500) != 0) {
        return f;
    }
    ProgramFileInfoG6 info;
    if (zmDual_program_IntegrateProgramFile_G6(&info) != 0) return f;
    f.programName.assign(info.programName, 4);
    f.dataName.assign(info.dataName, 4);
    f.program.assign(info.programData, info.programData + info.programLength);
    f.data.assign(info.dataData, info.dataData + info.dataLength);
    zmDual_program_freeBuffer_G6(&info);
    zmDual_program_deleteProgram();
    return f;
}

int send(LoopbackCard& card, const std::string& name, int type, const Bytes& file) {
    return zmDual_cmd_ofsWriteFile(kLoopback, card.port(), name.c_str(), type, static_cast<int>(file.size()), 1,
                                   file.data());
}

// The file again with its CRC-32 made to fit after a change.
Bytes recrc(Bytes b) {
    b.resize(b.size() - 4);
    const uint32_t c = cardsim::crc32IsoHdlc(b);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(c >> (8 * i)));
    return b;
}

std::string errorsOf(const cardsim::ProgramView& v) {
    std::string s;
    for (const auto& e : v.errors) s += e + "\n";
    return s;
}

void expectSolid(const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
    SCOPED_TRACE(path);
    const auto img = cardsim::readPng(path);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 32);
    ASSERT_EQ(img->height, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint8_t* p = img->at(x, y);
            ASSERT_EQ(p[0], r);
            ASSERT_EQ(p[1], g);
            ASSERT_EQ(p[2], b);
            ASSERT_EQ(p[3], 255);
        }
    }
}

class ProgramG6OnCard : public ::testing::Test {
protected:
    void SetUp() override {
        files = threeAreaProgram();
        ASSERT_EQ(files.program.size(), 257u);
        ASSERT_EQ(files.data.size(), 273u);
        ASSERT_EQ(cardsim::get32(files.program, 253), 0x7C2AF2DAu);
        ASSERT_EQ(cardsim::get32(files.data, 269), 0x871EF39Fu);
        ASSERT_TRUE(card.started);
    }
    std::optional<cardsim::ProgramView> verdict() { return cardsim::programView(card.sim, "P007"); }

    Files files;
    LoopbackCard card{Identity::gen6()};
};

TEST_F(ProgramG6OnCard, BothFilesAreReadAndDrawn) {
    std::vector<std::string> lines;
    card.sim.withState([&](cardsim::CardState& s) {
        return s.ext<cardsim::ProgramFiles>().report = [&](const std::string& l) { lines.push_back(l); }, 0;
    });
    cardsim::setShowDir(card.sim, "show");  // the screen is the card type's: (2, 0x0062, 1)
    ASSERT_EQ(send(card, files.programName, 0, files.program), 0);
    ASSERT_EQ(send(card, files.dataName, 9, files.data), 0);
    const auto v = verdict();
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->ok()) << errorsOf(*v);
    EXPECT_EQ(v->generation, 6);
    EXPECT_EQ(v->screen.pixelMode, 4);
    EXPECT_EQ(v->bytes, files.program);
    EXPECT_EQ(v->dataBytes, files.data);
    ASSERT_EQ(v->areas.size(), 3u);
    EXPECT_EQ(v->areas[1].soundText, cardsim::bytesOf("ABCDE"));
    EXPECT_EQ(v->shown, (std::vector<std::string>{"show/P007/area0-page0.png", "show/P007/area1-page0.png",
                                                  "show/P007/area1-page1.png", "show/P007/area2-page0.png",
                                                  "show/P007/screen.png"}));
    expectSolid("show/P007/area0-page0.png", 255, 255, 0);
    expectSolid("show/P007/area1-page0.png", 255, 0, 0);
    expectSolid("show/P007/area1-page1.png", 0, 255, 0);
    expectSolid("show/P007/area2-page0.png", 255, 0, 0);
    const auto screen = cardsim::readPng("show/P007/screen.png");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->width, 32);
    EXPECT_EQ(screen->height, 24);
    // First the line of the program alone (no data file yet), then the verdict.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "program \"P007\": with \"D007\": error: its data file \"D007\" is not in the store");
    EXPECT_EQ(lines[1],
              "program \"P007\": with \"D007\": 3 areas, 4 pages; area 0 kind 11 32x8 at 0,0, 1 pages; "
              "area 1 kind 0 32x8 at 0,8, 2 pages, sound 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F "
              "\"ABCDE\"; area 2 kind 7 32x8 at 0,16, 1 pages");
}

TEST_F(ProgramG6OnCard, TheDataFileMayComeFirst) {
    ASSERT_EQ(send(card, files.dataName, 9, files.data), 0);
    EXPECT_FALSE(verdict());
    ASSERT_EQ(send(card, files.programName, 0, files.program), 0);
    const auto v = verdict();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->ok()) << errorsOf(*v);
    EXPECT_EQ(v->areas.size(), 3u);
}

TEST_F(ProgramG6OnCard, AProgramWithoutItsDataFileIsNotRead) {
    ASSERT_EQ(send(card, files.programName, 0, files.program), 0);
    const auto v = verdict();
    ASSERT_TRUE(v);
    ASSERT_FALSE(v->ok());
    EXPECT_EQ(v->errors.front(), "its data file \"D007\" is not in the store");
    EXPECT_TRUE(v->areas.empty());
}

TEST_F(ProgramG6OnCard, AFlippedDataByteIsRefused) {
    ASSERT_EQ(zmDual_set_packetLen(100), 0);
    Bytes flipped = files.data;
    flipped[150] ^= 0x01;
    EXPECT_EQ(send(card, files.dataName, 9, flipped), 0x010A);
    ASSERT_EQ(zmDual_set_packetLen(900), 0);
    EXPECT_FALSE(card.stores([](cardsim::FileStores& fs) { return fs.ofs.files.count("D007") != 0; }));
    ASSERT_EQ(send(card, files.programName, 0, files.program), 0);
    EXPECT_EQ(verdict()->errors.front(), "its data file \"D007\" is not in the store");
}

TEST_F(ProgramG6OnCard, AResourceGapIsFound) {
    // One byte more before the last page, and its offset moved past it.
    Bytes data = files.data, program = files.program;
    data.insert(data.begin() + 205, 0xFF);
    program[202 + 43] = 0xCF;
    ASSERT_EQ(send(card, files.programName, 0, recrc(program)), 0);
    ASSERT_EQ(send(card, files.dataName, 9, recrc(data)), 0);
    const auto v = verdict();
    ASSERT_TRUE(v);
    ASSERT_FALSE(v->ok());
    EXPECT_EQ(v->errors.front(),
              "area 2: page 0: offset 207 puts its bytes at data file byte 206, leaving a gap of 1 bytes after the "
              "resources before it, which end at byte 205");
}

TEST_F(ProgramG6OnCard, AWrongAttributeIsFound) {
    Bytes program = files.program;
    program[202 + 10] = 101;  // the gradient background's 102
    ASSERT_EQ(send(card, files.dataName, 9, files.data), 0);
    ASSERT_EQ(send(card, files.programName, 0, recrc(program)), 0);
    const auto v = verdict();
    ASSERT_TRUE(v);
    ASSERT_FALSE(v->ok());
    EXPECT_EQ(v->errors.front(), "area 2: attribute byte 101, but kind 7 takes 102");
}

}  // namespace

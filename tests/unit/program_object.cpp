// The program object: names, the area list, periods, frames and the
// generation-5 file of programs without text (byte vectors worked by hand).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "PngFixtures.h"
#include "areas/FramePicture.h"
#include "areas/KWarea.h"
#include "areas/PicturesArea.h"
#include "program/ProgramName.h"
#include "program/ProgramObj.h"
#include "program/ProgramObj_g6.h"
#include "text/ScreenSettings.h"

namespace {

// Built from the iterators, not as a C string, so zero bytes in a name are kept and can be
// compared.
std::string nameOf(const FileName4& n) { return std::string(n.begin(), n.end()); }

// The number fills bytes 1 to 4, low byte first: 10000 (0x2710) becomes 10 27 00 00. All other
// bytes stay zero.
std::vector<uint8_t> headerFor(uint32_t number) {
    std::vector<uint8_t> h(ProgramObj::kHeaderSize, 0);
    for (int i = 0; i < 4; ++i) h[1 + i] = static_cast<uint8_t>(number >> (8 * i));
    return h;
}

std::vector<uint8_t> areaHeader(uint8_t kind, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    return {kind, static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y),
            static_cast<uint8_t>(y >> 8), static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
            static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8)};
}

// Keeps the list order, so a comparison checks the position of each area as well as its presence.
std::vector<uint16_t> idsOf(const ProgramObj& p) {
    std::vector<uint16_t> ids;
    for (const auto& a : p.areas()) ids.push_back(a->m_areaId);
    return ids;
}

// A file that cannot be opened gives an empty vector, which then fails the comparison with the
// written bytes.
std::vector<uint8_t> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Byte 0 is the count and each later byte holds its own index, so the bytes found in a file show
// which part of the group they came from.
std::vector<uint8_t> periodGroup(uint8_t count) {
    std::vector<uint8_t> g(ProgramObj::kPeriodGroupSize, 0);
    g[0] = count;
    for (size_t i = 1; i < g.size(); ++i) g[i] = static_cast<uint8_t>(i);
    return g;
}

// Screen settings are shared by the whole process and some tests here change them, so every test
// starts by setting them again.
class SingleColourScreen : public ::testing::Test {
protected:
    void SetUp() override { setScreenParams(1, 0x0051, 1); }  // colour 1, pixel mode 0
};

}  // namespace

TEST(ProgramName, NumbersAndTheirNames) {
    const struct {
        uint32_t number;
        const char* name;
    } rows[] = {{0, "P000"},   {7, "P007"},     {9, "P009"},     {10, "P010"},   {42, "P042"},
                {99, "P099"},  {100, "P100"},   {999, "P999"},   {1000, "1000"}, {1234, "1234"},
                {9999, "9999"}};
    for (const auto& r : rows) {
        const auto name = programFileName(r.number);
        ASSERT_TRUE(name.has_value()) << r.number;
        EXPECT_EQ(nameOf(*name), r.name) << r.number;
    }
    // 10000 is the first number past the range. The others are negative when read as signed, such
    // as 0xFFFFFF9C for -100, and would pass a signed check against the upper limit alone.
    for (uint32_t refused : {10000u, 65535u, 0xFFFFFF9Cu, 0xFFFFFC19u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(programFileName(refused).has_value()) << refused;
    }
    // The data file name replaces the first character with D, whether that is the P or a digit.
    EXPECT_EQ(nameOf(dataFileName(*programFileName(7))), "D007");
    EXPECT_EQ(nameOf(dataFileName(*programFileName(1234))), "D234");
}

TEST(ProgramObject, RefusedNumberKeepsHeaderAndName) {
    ProgramObj p;
    std::vector<uint8_t> h = headerFor(42);
    // A marker outside the number, so the comparison below covers the rest of the header too.
    h[10] = 0xAB;
    ASSERT_EQ(p.SetProgramHeader(h.data()), 0);
    EXPECT_EQ(nameOf(p.m_fileName), "P042");
    // The number has to be checked before anything is stored; a copy made first would leave the
    // refused header behind.
    for (uint32_t n : {10000u, 0xFFFFFF9Cu}) {
        std::vector<uint8_t> other = headerFor(n);
        EXPECT_EQ(p.SetProgramHeader(other.data()), -1);
        EXPECT_EQ(nameOf(p.m_fileName), "P042");
        EXPECT_EQ(std::vector<uint8_t>(p.m_header, p.m_header + 19), h);
    }
}

// Byte 28 is the last of the generation-6 header, so finding 0x5C there shows that the copy
// reaches its end. A refused number leaves the data file name as it was.
TEST(ProgramObject, G6HeaderSetsBothNames) {
    ProgramObj_g6 p;
    EXPECT_EQ(p.m_dataFileType, 9);
    std::vector<uint8_t> h(ProgramObj_g6::kHeaderG6Size, 0);
    h[1] = 7;
    h[28] = 0x5C;
    ASSERT_EQ(p.SetProgramHeaderG6(h.data()), 0);
    EXPECT_EQ(nameOf(p.m_fileName), "P007");
    EXPECT_EQ(nameOf(p.m_dataFileName), "D007");
    EXPECT_EQ(p.m_headerG6[28], 0x5C);
    h[1] = 0x10;  // 10000
    h[2] = 0x27;
    EXPECT_EQ(p.SetProgramHeaderG6(h.data()), -1);
    EXPECT_EQ(nameOf(p.m_dataFileName), "D007");
}

TEST(ProgramObject, AddingAnIdAgainReplacesAndMovesToTheEnd) {
    ProgramObj p;
    for (uint16_t id : {1, 5, 2}) ASSERT_EQ(p.AddArea(id, areaHeader(0, id, 0, 8, 8).data()), 0);
    // Kept only to compare addresses: the area it points to is gone after the next AddArea, so it
    // must not be dereferenced. The addresses are sure to differ only if the new area is made
    // while the old one still exists.
    const KWarea* old5 = p.FindArea(5);
    ASSERT_EQ(p.AddArea(5, areaHeader(0, 30, 40, 16, 12).data()), 0);
    EXPECT_EQ(idsOf(p), (std::vector<uint16_t>{1, 2, 5}));
    const KWarea* new5 = p.FindArea(5);
    ASSERT_NE(new5, nullptr);
    EXPECT_NE(new5, old5);
    EXPECT_EQ(new5->m_x, 30);
    EXPECT_EQ(new5->m_height, 12);
    EXPECT_EQ(std::vector<uint8_t>(new5->m_rawHeader, new5->m_rawHeader + 9),
              areaHeader(0, 30, 40, 16, 12));
    EXPECT_EQ(p.areaCount(), 3u);
}

TEST(ProgramObject, KindsNotMadeAndThe256thIdRemoveNothing) {
    ProgramObj p;
    ASSERT_EQ(p.AddArea(5, areaHeader(0, 0, 0, 8, 8).data()), 0);
    const KWarea* five = p.FindArea(5);
    // 1, 5-255 are no generation-5 kind.
    for (uint8_t kind : {1, 5, 7, 11, 16, 255}) {
        EXPECT_EQ(p.AddArea(5, areaHeader(kind, 1, 1, 8, 8).data()), -1) << int(kind);
        // The same pointer, not just an area with the same id, shows that the old area was never
        // replaced.
        EXPECT_EQ(p.FindArea(5), five) << int(kind);
        EXPECT_EQ(p.areaCount(), 1u);
    }
    // Starting at 100 stays clear of id 5, so each add brings a new id and raises the count by one
    // until the limit is reached.
    for (uint16_t id = 100; p.areaCount() < ProgramObj::kMaxAreas; ++id) {
        ASSERT_EQ(p.AddArea(id, areaHeader(0, 0, 0, 8, 8).data()), 0);
    }
    EXPECT_EQ(p.AddArea(9999, areaHeader(0, 0, 0, 8, 8).data()), -1);
    EXPECT_EQ(p.FindArea(9999), nullptr);
    EXPECT_EQ(p.AddArea(5, areaHeader(0, 2, 2, 8, 8).data()), 0);  // a replacement still fits
    EXPECT_EQ(p.areaCount(), ProgramObj::kMaxAreas);
}

// 0xFFFF is an ordinary id while an area has it and means all areas otherwise. Any other unknown
// id removes nothing.
TEST(ProgramObject, DeleteOneAllOrNothing) {
    ProgramObj p;
    for (uint16_t id : {1, 0xFFFF, 3}) ASSERT_EQ(p.AddArea(id, areaHeader(0, 0, 0, 8, 8).data()), 0);
    p.DeleteArea(42);
    EXPECT_EQ(idsOf(p), (std::vector<uint16_t>{1, 0xFFFF, 3}));
    p.DeleteArea(0xFFFF);  // an area has that id: only it goes
    EXPECT_EQ(idsOf(p), (std::vector<uint16_t>{1, 3}));
    p.DeleteArea(1);
    EXPECT_EQ(idsOf(p), (std::vector<uint16_t>{3}));
    // Two areas, 3 and 4, are listed before the last call, so removing just one would not pass.
    ASSERT_EQ(p.AddArea(4, areaHeader(0, 0, 0, 8, 8).data()), 0);
    p.DeleteArea(0xFFFF);  // none has it: all go
    EXPECT_EQ(p.areaCount(), 0u);
}

TEST(ProgramObject, MoveRewritesGeometryAndKeepsOrder) {
    ProgramObj p;
    for (uint16_t id : {1, 2}) ASSERT_EQ(p.AddArea(id, areaHeader(0, 0, 0, 8, 8).data()), 0);
    testing::internal::CaptureStdout();
    // An unknown id returns 29, not the -1 that other calls here give.
    EXPECT_EQ(p.MoveArea(9, 1, 2, 3, 4), 29);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error:Wrong areaID.This area does not exist.\n");
    // 0x10203 is cut to 0x0203 and 0x10020 to 0x20. Both the raw header and the parsed fields have
    // to change, while the kind byte stays.
    EXPECT_EQ(p.MoveArea(1, 0x10203, 7, 64, 0x10020), 0);  // low 16 bits count
    EXPECT_EQ(idsOf(p), (std::vector<uint16_t>{1, 2}));
    const KWarea* a = p.FindArea(1);
    EXPECT_EQ(std::vector<uint8_t>(a->m_rawHeader, a->m_rawHeader + 9),
              areaHeader(0, 0x0203, 7, 64, 0x20));
    EXPECT_EQ(a->m_x, 0x0203);
    EXPECT_EQ(a->m_height, 0x20);
}

// Eight periods are the most a group may hold. The flag and header byte 6 change together: a group
// with periods sets both, a count of 0 clears both, and a refused group touches neither.
TEST(ProgramObject, PeriodCountsAndTheHeaderFlag) {
    ProgramObj p;
    std::vector<uint8_t> nine = periodGroup(9);
    EXPECT_EQ(p.AddPlayPeriodGrp(nine.data()), -1);
    EXPECT_EQ(p.m_periodFlag, 0u);
    EXPECT_EQ(p.m_header[6], 0);
    std::vector<uint8_t> two = periodGroup(2);
    ASSERT_EQ(p.AddPlayPeriodGrp(two.data()), 0);
    EXPECT_EQ(p.m_periodFlag, 1u);
    EXPECT_EQ(p.m_header[6], 1);
    EXPECT_EQ(p.AddPlayPeriodGrp(nine.data()), -1);  // the two periods stay
    EXPECT_EQ(p.m_periodGroup[0], 2);
    std::vector<uint8_t> eight = periodGroup(8);
    EXPECT_EQ(p.AddPlayPeriodGrp(eight.data()), 0);
    std::vector<uint8_t> none = periodGroup(0);
    ASSERT_EQ(p.AddPlayPeriodGrp(none.data()), 0);
    EXPECT_EQ(p.m_periodFlag, 0u);
    EXPECT_EQ(p.m_header[6], 0);
}

TEST_F(SingleColourScreen, EmptyProgramIs27Bytes) {
    ProgramObj p;
    std::vector<uint8_t> h = headerFor(7);
    ASSERT_EQ(p.SetProgramHeader(h.data()), 0);
    ASSERT_EQ(p.IntegrateProgramFile(), 0);
    // 19 header bytes and four zero bytes, the first two saying no periods and no frame, come
    // before the checksum. The checksum is stored low byte first, so 04 1A 79 17 is 0x17791A04.
    EXPECT_EQ(ToHex(p.m_programFile),
              ToHex(HexBytes("00 07 00 00 00 00*14 00 00 00 00 04 1A 79 17")));
    EXPECT_EQ(p.m_programCrc, 0x17791A04u);
    // Each write also leaves a copy of the file in the working directory.
    EXPECT_EQ(readFile("dataFantx.bin"), p.m_programFile);
}

// A program that was never given a header can still be written; its name is then four zero bytes,
// not P000.
TEST_F(SingleColourScreen, ZeroNameWithoutAHeader) {
    ProgramObj p;
    ASSERT_EQ(p.IntegrateProgramFile(), 0);
    EXPECT_EQ(p.m_programFile.size(), 27u);
    EXPECT_EQ(nameOf(p.m_fileName), std::string(4, '\0'));
}

TEST_F(SingleColourScreen, TwoPeriodsFollowTheFlagWithoutTheirCount) {
    ProgramObj p;
    std::vector<uint8_t> h = headerFor(1);
    ASSERT_EQ(p.SetProgramHeader(h.data()), 0);
    std::vector<uint8_t> g = periodGroup(2);
    ASSERT_EQ(p.AddPlayPeriodGrp(g.data()), 0);
    ASSERT_EQ(p.IntegrateProgramFile(), 0);
    // Two periods take 2 x 6 = 12 bytes, 01 to 0C, right after the flag in byte 19. The file grows
    // from 27 to 39 bytes; the group's unused periods are not written.
    EXPECT_EQ(ToHex(p.m_programFile),
              ToHex(HexBytes("00 01 00 00 00 00 01 00*12 01 01 02 03 04 05 06 07 08 09 0A 0B 0C"
                             " 00 00 00 25 44 84 C4")));
    const std::vector<uint8_t> first = p.m_programFile;
    ASSERT_EQ(p.IntegrateProgramFile(), 0);
    EXPECT_EQ(p.m_programFile, first);
    std::vector<uint8_t> none = periodGroup(0);
    ASSERT_EQ(p.AddPlayPeriodGrp(none.data()), 0);
    ASSERT_EQ(p.IntegrateProgramFile(), 0);
    EXPECT_EQ(p.m_programFile.size(), 27u);
    EXPECT_EQ(p.m_programFile[19], 0);
    EXPECT_EQ(readFile("dataFantx.bin"), p.m_programFile);  // the longer copy is cut
}

TEST_F(SingleColourScreen, ProgramFramePackedWithTheWritesSettings) {
    writePngFixture("frame8.png", 8, 1, [](int, int) { return 0xFFFF0000u; });
    // Loaded under other settings (colour 2, 32-pixel words): the file packs
    // the kept picture with the settings of the write.
    setScreenParams(2, 0x0062, 1);
    ProgramObj p;
    std::vector<uint8_t> h = headerFor(1);
    ASSERT_EQ(p.SetProgramHeader(h.data()), 0);
    const uint8_t params[7] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    ASSERT_EQ(p.ChangeFrame(params, "frame8.png"), 0);
    EXPECT_TRUE(p.framePresent());
    // Changed after the picture is loaded and before the write, so the two sets of settings give
    // different bytes. Eight lit pixels pack into a single 00 here, but would take two 4-byte
    // words under the settings of the load.
    setScreenParams(1, 0x0051, 1);
    ASSERT_EQ(p.IntegrateProgramFile(), 0);
    // A first parameter byte of 0 is written as 1: 0 would read as no frame.
    EXPECT_EQ(ToHex(p.m_programFile),
              ToHex(HexBytes("00 01 00*17 00 01 11 22 33 44 55 66 00 00 00 67 A0 D5 6F")));
    // Without the frame, its parameters and pixels go and a lone 0 byte stands in their place, so
    // the size is 27 again.
    p.RemoveFrame();
    ASSERT_EQ(p.IntegrateProgramFile(), 0);
    EXPECT_EQ(p.m_programFile.size(), 27u);
}

TEST_F(SingleColourScreen, FramePngThatDoesNotLoadChangesNothing) {
    writePngFixture("frame8.png", 8, 1, [](int, int) { return 0xFFFF0000u; });
    {
        std::FILE* f = std::fopen("junk.png", "wb");
        std::fputs("not a png", f);
        // Closed before ChangeFrame opens the file, as the text may sit in the stream's buffer
        // until then.
        std::fclose(f);
    }
    ProgramObj p;
    const uint8_t params[7] = {1, 2, 3, 4, 5, 6, 7};
    const uint8_t other[7] = {9, 9, 9, 9, 9, 9, 9};
    testing::internal::CaptureStdout();
    EXPECT_EQ(p.ChangeFrame(params, "missing.png"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error:Can't find frame png.\n");
    EXPECT_FALSE(p.framePresent());
    EXPECT_EQ(p.m_frameParams[0], 0);
    ASSERT_EQ(p.ChangeFrame(params, "frame8.png"), 0);
    // The address tells a kept picture from one that was loaded again.
    const FramePicture* kept = p.m_framePicture.get();
    // One file is absent and the other exists but is no PNG. The parameters in other are all 9, so
    // storing them before the picture has loaded would show up in m_frameParams[0].
    for (const char* bad : {"missing.png", "junk.png"}) {
        EXPECT_EQ(p.ChangeFrame(other, bad), -1) << bad;
        EXPECT_TRUE(p.framePresent());
        EXPECT_EQ(p.m_framePicture.get(), kept);
        EXPECT_EQ(p.m_frameParams[0], 1);
    }
}

// In generation 6 only AddFrame can create a frame; ChangeFrame is refused until one exists and
// again after RemoveFrame. Both store the block only once the picture has loaded.
TEST_F(SingleColourScreen, G6FrameStoresItsBlockOnlyWithAPicture) {
    writePngFixture("frame8.png", 8, 1, [](int, int) { return 0xFFFF0000u; });
    ProgramObj_g6 p;
    uint8_t block[14] = {1, 2, 3, 4, 5, 6, 7};
    testing::internal::CaptureStdout();
    EXPECT_EQ(p.ChangeFrame(block, "frame8.png"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error:No frame have been added.\n");
    EXPECT_EQ(p.AddFrame(block, "missing.png"), -1);
    EXPECT_FALSE(p.framePresent());
    EXPECT_EQ(p.m_frameParamsG6[0], 0);
    ASSERT_EQ(p.AddFrame(block, "frame8.png"), 0);
    EXPECT_TRUE(p.framePresent());
    EXPECT_EQ(p.m_frameParamsG6[6], 7);
    // Byte 0 matches the first block, so the checks look at byte 1: it must stay 2 after the
    // failed change and become 9 after the good one.
    uint8_t other[14] = {1, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(p.ChangeFrame(other, "missing.png"), -1);
    EXPECT_EQ(p.m_frameParamsG6[1], 2);
    EXPECT_TRUE(p.framePresent());
    ASSERT_EQ(p.ChangeFrame(other, "frame8.png"), 0);
    EXPECT_EQ(p.m_frameParamsG6[1], 9);
    p.RemoveFrame();
    EXPECT_FALSE(p.framePresent());
    EXPECT_EQ(p.ChangeFrame(other, "frame8.png"), -1);
}

namespace {
// Not exactly a PicturesArea: the generation-5 writer must not take it for one.
class DerivedPictures : public PicturesArea {};
}  // namespace

TEST_F(SingleColourScreen, AreasOfOtherClassesAreLeftOutAndNotCounted) {
    ProgramObj p;
    std::vector<uint8_t> h = headerFor(7);
    ASSERT_EQ(p.SetProgramHeader(h.data()), 0);
    // placeArea takes a ready-made object, which gets classes into the list that AddArea would not
    // make.
    p.placeArea(1, areaHeader(0, 0, 0, 8, 8).data(), std::make_unique<KWarea>());
    p.placeArea(2, areaHeader(0, 0, 0, 8, 8).data(), std::make_unique<DerivedPictures>());
    testing::internal::CaptureStdout();
    ASSERT_EQ(p.IntegrateProgramFile(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Error:", 0), 0u) << out;
    EXPECT_NE(out.find("area 2"), std::string::npos) << out;
    // The same bytes as an empty program 7: a skipped area adds neither data nor to the count. The
    // list itself still holds both areas.
    EXPECT_EQ(ToHex(p.m_programFile),
              ToHex(HexBytes("00 07 00 00 00 00*14 00 00 00 00 04 1A 79 17")));
    EXPECT_EQ(p.areaCount(), 2u);
}

// Generation-6 program exports through the public header: both files by hand,
// the missing-area lines, the refusals and the frees.
#include <gtest/gtest.h>
#include <cairo.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "HexBytes.h"
#include "PngFixtures.h"
#include "zm_sdk_dual_server.h"

namespace {

using Bytes = std::vector<uint8_t>;


// Fills the fixed header and exactly three extra bytes; the rest of the struct stays zero. `extra`
// must hold at least three bytes, because memcpy reads three whatever its size.
AreaParamsG6 areaParams(uint8_t kind, uint16_t x, uint16_t y, uint16_t w, uint16_t h,
                        const Bytes& extra = {0, 0, 0}) {
    AreaParamsG6 p{};
    p.header.kind = kind;
    p.header.x = x;
    p.header.y = y;
    p.header.width = w;
    p.header.height = h;
    std::memcpy(p.extra, extra.data(), 3);
    return p;
}

// Takes ten bytes of hex: the first nine go to `display`, the tenth to `displayG6`. HexBytes
// expands a repeat, so "00*7 20 00 05" gives 7 + 3 = 10 bytes. A shorter string would make both
// reads run past the vector.
DisplayParamsG6 displayOf(const std::string& tenHex) {
    const Bytes b = HexBytes(tenHex);
    DisplayParamsG6 d{};
    std::memcpy(d.display, b.data(), 9);
    d.displayG6 = b[9];
    return d;
}

// Everything but the number stays zero, so the number is the only header field in which the tests'
// programs differ.
ProgramHeaderG6 headerOf(uint32_t number) {
    ProgramHeaderG6 h{};
    h.programNumber = number;
    return h;
}

// Takes a deep copy, so the bytes can still be compared after the export's buffers have been
// freed.
Bytes copyOf(const uint8_t* p, uint32_t n) { return Bytes(p, p + n); }

// The exports take no program handle: they all work on one program kept inside the library. Each
// test therefore has to start and end without one, or areas and frames would leak into the next.
class ProgramExportsG6 : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what code outside this fixture may have left; a leftover generation-5 program
        // would make addProgram_G6 return -1.
        zmDual_program_deleteProgram();
        zmDual_program_setScreenParams_G56(2, 0x0062, 1);
    }
    // GoogleTest runs this even when an ASSERT has left the test body early, so a failed test does
    // not pass its program on.
    void TearDown() override { zmDual_program_deleteProgram(); }
};

// Three 32 x 8 areas stacked at y 0, 8 and 16, each given different content, go through one
// integrate call that yields both the program file and its data file.
TEST_F(ProgramExportsG6, ThreeAreasGiveTheHandWorkedFiles) {
    const ProgramHeaderG6 header = headerOf(7);
    ASSERT_EQ(zmDual_program_addProgram_G6(&header), 0);
    // The three extra bytes differ from each other, so writing them in another order would change
    // the file's checksum.
    const AreaParamsG6 a1 = areaParams(11, 0, 0, 32, 8, {0x34, 0x12, 0x56});
    const AreaParamsG6 a2 = areaParams(0, 0, 8, 32, 8);
    const AreaParamsG6 a3 = areaParams(7, 0, 16, 32, 8);
    ASSERT_EQ(zmDual_program_addArea_G6(1, &a1), 0);
    ASSERT_EQ(zmDual_program_addArea_G6(2, &a2), 0);
    ASSERT_EQ(zmDual_program_addArea_G6(3, &a3), 0);
    const DisplayParamsG6 colourDisplay = displayOf("00 01 02 03 04 05 06 00 00 09");
    ASSERT_EQ(zmDual_program_backGroundColor_G6(1, &colourDisplay, 3), 0);
    const Bytes settings = HexBytes("10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F");
    ASSERT_EQ(zmDual_program_pictureAreaEnableSound_G6(2, settings.data(), "ABCDE"), 0);
    const DisplayParamsG6 red = displayOf("00*7 20 00 05"), green = displayOf("00*7 00 00 06");
    // Pictures are addressed by area ID and index: red becomes 0 and green 1 in area 2. solidPng
    // returns the path of the file it made.
    ASSERT_EQ(zmDual_program_pictureAreaAddPic_G6(2, 0, &red, solidPng("r.png", 32, 8, 1, 0, 0).c_str()), 0);
    ASSERT_EQ(zmDual_program_pictureAreaAddPic_G6(2, 1, &green, solidPng("g.png", 32, 8, 0, 1, 0).c_str()), 0);
    const std::string blue = solidPng("b.png", 32, 8, 0, 0, 1);
    // The length passed is that of the path without its terminator; any other length is refused,
    // as SetBGAttribsChecksItsPath shows.
    ASSERT_EQ(zmDual_progrm_SetBGAttribs_G6(3, blue.c_str(), static_cast<int>(blue.size()), 2, 3, 500), 0);

    ProgramFileInfoG6 info;
    ASSERT_EQ(zmDual_program_IntegrateProgramFile_G6(&info), 0);
    EXPECT_EQ(std::string(info.programName, 4), "P007");
    EXPECT_EQ(std::string(info.dataName, 4), "D007");
    EXPECT_EQ(info.programType, 0);
    EXPECT_EQ(info.dataType, 9);
    ASSERT_EQ(uint32_t{info.programLength}, 257u);  // packed fields read by value
    ASSERT_EQ(uint32_t{info.dataLength}, 273u);
    // Both buffers are copied here because the free call below clears the pointers in `info`.
    const Bytes program = copyOf(info.programData, info.programLength);
    const Bytes data = copyOf(info.dataData, info.dataLength);
    // The last four bytes are the CRC-32 of all bytes before them, low byte first. Comparing them
    // together with the length checks the whole file, though a mismatch does not tell which byte
    // is wrong.
    EXPECT_EQ(ToHex(Bytes(program.end() - 4, program.end())), "DA F2 2A 7C");
    EXPECT_EQ(ToHex(Bytes(data.end() - 4, data.end())), "9F F3 1E 87");
    // One call releases both buffers and sets both pointers to null, so `info` keeps no dangling
    // address.
    EXPECT_EQ(zmDual_program_freeBuffer_G6(&info), 0);
    EXPECT_EQ(static_cast<uint8_t*>(info.programData), nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(info.dataData), nullptr);
}

TEST_F(ProgramExportsG6, EmptyProgramSeven) {
    const ProgramHeaderG6 header = headerOf(7);
    ASSERT_EQ(zmDual_program_addProgram_G6(&header), 0);
    ProgramFileInfoG6 info;
    ASSERT_EQ(zmDual_program_IntegrateProgramFile_G6(&info), 0);
    // With no areas the file is 29 header bytes, 4 zero bytes and a 4-byte CRC: 29 + 4 + 4 = 37.
    ASSERT_EQ(uint32_t{info.programLength}, 37u);
    EXPECT_EQ(ToHex(copyOf(info.programData + 29, 8)), "00 00 00 00 18 28 E9 C2");
    // The data file opens with its type, 09, then the name as ASCII: 44 30 30 37 is "D007". Eight
    // zeros and the CRC follow, 17 bytes in all.
    EXPECT_EQ(ToHex(copyOf(info.dataData, info.dataLength)),
              ToHex(HexBytes("09 44 30 30 37 00*8 DA A4 4D B1")));
    zmDual_program_freeBuffer_G6(&info);
}

// Every area export names itself in its missing-area line and changes nothing.
TEST_F(ProgramExportsG6, MissingAreaLines) {
    const AreaParamsG6 clockLike = areaParams(7, 0, 0, 8, 8);
    ASSERT_EQ(zmDual_program_addArea_G6(5, &clockLike), 0);  // a background of another class
    TextParamsG6 text{};
    const DisplayParamsG6 d{};
    const Bytes settings(16, 0);
    const std::string pic = solidPng("p.png", 8, 8, 1, 1, 1);
    // Wraps exports with different signatures as int(int), so the loop can vary the area ID alone.
    // The lambdas capture by reference, so the locals above must outlive `rows`.
    struct Row {
        const char* name;
        std::function<int(int)> call;
    };
    // Each name is the export's own name without "zmDual_program_"; the loop builds the expected
    // line from it, so a typo here fails the test.
    const std::vector<Row> rows = {
        {"picturesAreaAddTxt_G6", [&](int id) { return zmDual_program_picturesAreaAddTxt_G6(id, "a", "Sans", &text); }},
        {"fontPath_picturesAreaAddTxt_G6", [&](int id) { return zmDual_program_fontPath_picturesAreaAddTxt_G6(id, "a", "x.ttf", &text); }},
        {"picturesAreaChangeTxt_G6", [&](int id) { return zmDual_program_picturesAreaChangeTxt_G6(id, "a", &text); }},
        {"fontPath_picturesAreaChangeTxt_G6", [&](int id) { return zmDual_program_fontPath_picturesAreaChangeTxt_G6(id, "a", &text); }},
        {"pictureAreaAddPic_G6", [&](int id) { return zmDual_program_pictureAreaAddPic_G6(id, 0, &d, pic.c_str()); }},
        {"pictureAreaChangePic_G6", [&](int id) { return zmDual_program_pictureAreaChangePic_G6(id, 0, &d, pic.c_str()); }},
        {"backGroundPic_G6", [&](int id) { return zmDual_program_backGroundPic_G6(id, 0, &d, pic.c_str()); }},
        {"backGroundColor_G6", [&](int id) { return zmDual_program_backGroundColor_G6(id, &d, 1); }},
        {"pictureAreaEnableSound_G6", [&](int id) { return zmDual_program_pictureAreaEnableSound_G6(id, settings.data(), "a"); }},
        {"pictureAreaChangeSoundSettings_G6", [&](int id) { return zmDual_program_pictureAreaChangeSoundSettings_G6(id, settings.data(), "a"); }},
        {"pictureAreaDisableSound_G6", [&](int id) { return zmDual_program_pictureAreaDisableSound_G6(id); }},
    };
    for (const Row& row : rows) {
        for (int id : {9, 5}) {  // no area; an area of another class
            SCOPED_TRACE(std::string(row.name) + " id " + std::to_string(id));
            // GoogleTest allows one stdout capture at a time, so each must be read before the next
            // starts. The check in between is an EXPECT, which does not return early and leave the
            // capture open.
            testing::internal::CaptureStdout();
            EXPECT_EQ(row.call(id), -1);
            EXPECT_EQ(testing::internal::GetCapturedStdout(),
                      std::string("Error:program_") + row.name +
                          "==>Can not find the area.please check areaID.\n");
        }
    }
    // Silent ones.
    testing::internal::CaptureStdout();
    const Bytes frame6(6, 1);
    // The picture file exists, so the refusal comes from the unknown area 9. These two exports
    // return -1 without printing anything.
    EXPECT_EQ(zmDual_program_picturesAreaAddFrame_G6(9, frame6.data(), pic.c_str()), -1);
    EXPECT_EQ(zmDual_progrm_SetBGAttribs_G6(9, pic.c_str(), static_cast<int>(pic.size()), 0, 0, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ProgramExportsG6, AGenerationFiveObjectRefusesWhatNeedsGenerationSix) {
    ProgramHeaderG5 g5{};
    g5.programNumber = 3;
    ASSERT_EQ(zmDual_program_addProgram(&g5), 0);  // makes a generation-5 object
    const ProgramHeaderG6 header = headerOf(4);
    const Bytes frame6(6, 1);
    const std::string pic = solidPng("f.png", 4, 1, 1, 0, 0);
    ProgramFileInfoG6 info;
    const std::string line = "Error:the program was made by generation-5 exports; delete it first.\n";
    // `info` is left uninitialised, which is fine here because the test never reads it after the
    // refused integrate call.
    const std::vector<std::function<int()>> calls = {
        [&] { return zmDual_program_addProgram_G6(&header); },
        [&] { return zmDual_program_changeProgramParams_G6(&header); },
        [&] { return zmDual_program_addFrame_G6(frame6.data(), pic.c_str()); },
        [&] { return zmDual_program_changeFrame_G6(frame6.data(), pic.c_str()); },
        [&] { return zmDual_program_IntegrateProgramFile_G6(&info); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        testing::internal::CaptureStdout();
        EXPECT_EQ(calls[i](), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
    }
    // Area exports still work on it, and its own file is still the generation-5 one.
    const AreaParamsG6 a = areaParams(0, 0, 0, 8, 2);
    EXPECT_EQ(zmDual_program_addArea_G6(1, &a), 0);
    ProgramFileInfoG5 g5info;
    testing::internal::CaptureStdout();
    // The result is kept and checked only after the capture has ended: an ASSERT that returned
    // earlier would leave it open for the next test. The captured text then explains a failure.
    const int rc = zmDual_program_IntegrateProgramFile(&g5info);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0) << out;
    // The name still comes from number 3, so the refused addProgram_G6 call with number 4 did not
    // replace or renumber the program.
    EXPECT_EQ(std::string(g5info.name, 4), "P003");
    zmDual_program_freeBuffer(&g5info);
}

TEST_F(ProgramExportsG6, SoundFramesAndPictures) {
    const ProgramHeaderG6 header = headerOf(1);
    ASSERT_EQ(zmDual_program_addProgram_G6(&header), 0);
    const AreaParamsG6 a = areaParams(0, 0, 0, 32, 8);
    ASSERT_EQ(zmDual_program_addArea_G6(1, &a), 0);
    const Bytes settings(16, 7);

    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_program_pictureAreaEnableSound_G6(1, settings.data(), ""), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error:soundData is empty.\n");

    const Bytes frame6 = HexBytes("01 02 03 04 02 09");
    testing::internal::CaptureStdout();
    // With no frame present, that is what gets reported, although "none.png" does not exist
    // either: the frame check comes before the file check.
    EXPECT_EQ(zmDual_program_changeFrame_G6(frame6.data(), "none.png"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error:No frame have been added.\n");
    const std::string frame = solidPng("frame.png", 32, 1, 1, 0, 0);
    EXPECT_EQ(zmDual_program_addFrame_G6(frame6.data(), frame.c_str()), 0);
    EXPECT_EQ(zmDual_program_addFrame_G6(frame6.data(), frame.c_str()), -1);  // one is present
    testing::internal::CaptureStdout();
    // The same call now gets past the frame check and fails on the file. The frame block compared
    // below shows that the first frame's six bytes survived.
    EXPECT_EQ(zmDual_program_changeFrame_G6(frame6.data(), "none.png"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error:Can't find frame png.\n");

    const DisplayParamsG6 d{};
    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_program_pictureAreaAddPic_G6(1, 0, &d, "missing.png"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error:The picture file :missing.png does not exist.ID:");
    // The picture file exists this time; the call fails because the refused add above stored
    // nothing at index 0.
    EXPECT_EQ(zmDual_program_pictureAreaChangePic_G6(1, 0, &d, frame.c_str()), -1);  // no picture yet

    ProgramFileInfoG6 info;
    ASSERT_EQ(zmDual_program_IntegrateProgramFile_G6(&info), 0);
    const Bytes program = copyOf(info.programData, info.programLength);
    // Frame block {1, six bytes, seven zeros}, then 32 x 1 packed in two planes.
    EXPECT_EQ(ToHex(Bytes(program.begin() + 30, program.begin() + 44)),
              ToHex(HexBytes("01 01 02 03 04 02 09 00*7")));
    // The 8 is the frame picture: 32 pixels x 1 row x 2 planes / 8 bits. The 14 before it is the
    // frame block, 1 + 6 + 7, and the final 4 is the CRC; the sum is 83.
    EXPECT_EQ(program.size(), 30u + 14u + 8u + 1u + 1u + 4u + 21u + 4u);
    zmDual_program_freeBuffer_G6(&info);
}

TEST_F(ProgramExportsG6, SetBGAttribsChecksItsPath) {
    const AreaParamsG6 a = areaParams(8, 0, 0, 32, 8);
    // SetUp has just deleted the program and no addProgram call follows, so this also shows that
    // an area can be added without one.
    ASSERT_EQ(zmDual_program_addArea_G6(1, &a), 0);
    const std::string pic = solidPng("bg.png", 32, 8, 1, 0, 0);
    const int len = static_cast<int>(pic.size());
    EXPECT_EQ(zmDual_progrm_SetBGAttribs_G6(1, nullptr, len, 0, 0, 0), -1);
    EXPECT_EQ(zmDual_progrm_SetBGAttribs_G6(1, pic.c_str(), -1, 0, 0, 0), -1);
    // The length must match the string exactly. One less leaves a path character where the
    // terminator should be; one more counts the terminator as part of the path.
    EXPECT_EQ(zmDual_progrm_SetBGAttribs_G6(1, pic.c_str(), len - 1, 0, 0, 0), -1);
    EXPECT_EQ(zmDual_progrm_SetBGAttribs_G6(1, pic.c_str(), len + 1, 0, 0, 0), -1);
    // "nope.png" really has 8 characters, so the length is right and the missing file is what
    // causes the refusal.
    EXPECT_EQ(zmDual_progrm_SetBGAttribs_G6(1, "nope.png", 8, 0, 0, 0), -1);

    // An unterminated path right before a page that cannot be read: a length
    // one short of it is refused without reading past the length given + 1.
    const long pageSize = sysconf(_SC_PAGESIZE);
    auto* pages = static_cast<char*>(mmap(nullptr, 2 * pageSize, PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + pageSize, pageSize, PROT_NONE), 0);
    // Puts the last path byte directly before the protected page. Given len - 1, the check may
    // look at len bytes, all readable; a strlen would find no terminator, run into the next page
    // and crash the test.
    char* path = pages + pageSize - pic.size();
    std::memcpy(path, pic.data(), pic.size());
    EXPECT_EQ(zmDual_progrm_SetBGAttribs_G6(1, path, len - 1, 0, 0, 0), -1);
    munmap(pages, 2 * pageSize);

    EXPECT_EQ(zmDual_progrm_SetBGAttribs_G6(1, pic.c_str(), len, 2, 3, 500), 0);
    EXPECT_EQ(zmDual_progrm_AddBGAttribs_G6(), 0);
    EXPECT_EQ(zmDual_program_freeBuffer_G6(nullptr), -1);
    EXPECT_EQ(zmDual_program_IntegrateProgramFile_G6(nullptr), -1);
}

TEST_F(ProgramExportsG6, AreaFrameOnAGenerationFiveAreaIsRefused) {
    const ProgramHeaderG6 header = headerOf(2);
    ASSERT_EQ(zmDual_program_addProgram_G6(&header), 0);
    AreaHeader h{};
    h.width = 8;
    h.height = 2;
    // A generation-6 program accepts this area; the difference shows later, when its frame is
    // refused and the integrate call skips it.
    ASSERT_EQ(zmDual_program_AddArea(1, &h), 0);  // generation-5 text and picture area
    const Bytes frame6(6, 1);
    const std::string frame = solidPng("af.png", 4, 1, 1, 0, 0);
    EXPECT_EQ(zmDual_program_picturesAreaAddFrame_G6(1, frame6.data(), frame.c_str()), -1);
    const AreaParamsG6 a = areaParams(0, 0, 0, 8, 4);
    ASSERT_EQ(zmDual_program_addArea_G6(2, &a), 0);
    EXPECT_EQ(zmDual_program_picturesAreaAddFrame_G6(2, frame6.data(), frame.c_str()), 0);
    // The path does not exist, yet the result is 0: an area that has a frame keeps it and ignores
    // the new one. The program's own frame differs, as a second addFrame_G6 returns -1.
    EXPECT_EQ(zmDual_program_picturesAreaAddFrame_G6(2, frame6.data(), "gone.png"), 0);  // kept

    ProgramFileInfoG6 info;
    testing::internal::CaptureStdout();
    const int rc = zmDual_program_IntegrateProgramFile_G6(&info);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("Error:area 1 is not a generation-6 area; left out of the file.\n"),
              std::string::npos);
    // Byte 32 holds the area count. Two areas were added but area 1 is skipped, so it must be 1; a
    // count of 2 would make a reader expect a record that is not there.
    EXPECT_EQ(info.programData[29 + 3], 1);  // records written, not areas listed
    zmDual_program_freeBuffer_G6(&info);
}

}  // namespace

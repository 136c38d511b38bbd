// Clock and sensor program exports through the public header: the files by
// hand, the missing-area lines of all of them, the sensor setter's codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "ProgramCalls.h"
#include "zm_sdk_dual_server.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Tests that render glyphs open this file, so the font has to be installed at this path.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Kinds used here are 0 for text, 2 for a clock and 3 for the sensor. `extra` needs at least three
// bytes, since three are copied whatever its size.
AreaParamsG6 areaParamsG6(uint8_t kind, uint16_t x, uint16_t y, uint16_t w, uint16_t h,
                          const Bytes& extra = {0, 0, 0}) {
    AreaParamsG6 p{};
    p.header = areaAt(x, y, w, h, kind);
    std::memcpy(p.extra, extra.data(), 3);
    return p;
}

// Hand record r[i] = i, of either size.
template <class Hands>
Hands countingHands() {
    // With each byte equal to its index, the expected files show which bytes of the record are
    // sent: 00 to 07, 0B to 0D and 11 to 13 appear in the clock entries, 08 to 0A and 0E to 10 do
    // not.
    Hands h;
    auto* b = reinterpret_cast<uint8_t*>(&h);
    for (size_t i = 0; i < sizeof h; ++i) b[i] = static_cast<uint8_t>(i);
    return h;
}

const ClockDialColors kRedHourMarks = {1, 0, 0};

struct FilesG6 {
    Bytes program, data;
};

// Builds both generation-6 files and copies them out before the library's buffers are released, so
// callers own plain vectors. On failure both stay empty and nothing is freed; the size checks in
// the tests then fail, and `rc` gives the code to a caller that wants it.
FilesG6 integrateG6(int* rc = nullptr) {
    ProgramFileInfoG6 info;
    std::memset(&info, 0, sizeof info);
    const int r = zmDual_program_IntegrateProgramFile_G6(&info);
    if (rc) *rc = r;
    FilesG6 f;
    if (r == 0) {
        f.program.assign(info.programData, info.programData + info.programLength);
        f.data.assign(info.dataData, info.dataData + info.dataLength);
        zmDual_program_freeBuffer_G6(&info);
    }
    return f;
}

// The style-0 dial of a 64 x 32 area in one bit plane, 8 bytes a row.
std::string dialRows() {
    std::string s;
    // The marks are cleared bits. With bit 7 leftmost, the top and bottom four rows clear columns
    // 31 and 32, and rows 15 and 16 clear columns 16 to 19 and 44 to 47: a 32 x 32 dial centred in
    // the 64 columns. 32 rows of 8 bytes make 256.
    for (int row = 0; row < 32; ++row) {
        if (row <= 3 || row >= 28) s += "FF FF FF FE 7F FF FF FF ";
        else if (row == 15 || row == 16) s += "FF FF 0F FF FF F0 FF FF ";
        else s += "FF*8 ";
    }
    return s;
}

// The exports work on one program held inside the library, not on a handle, so it is deleted
// before and after each test to keep areas from leaking into the next.
class ClockSensorExports : public ::testing::Test {
protected:
    void SetUp() override { zmDual_program_deleteProgram(); }
    void TearDown() override { zmDual_program_deleteProgram(); }
};

TEST_F(ClockSensorExports, AnalogClockGenerationFiveFileByHand) {
    zmDual_program_setScreenParams_G56(1, 0x0051, 1);
    const ProgramHeaderG5 header = programHeader(0);
    ASSERT_EQ(zmDual_program_addProgram(&header), 0);
    const AreaHeader clock = areaAt(0, 0, 64, 32, 2);
    ASSERT_EQ(zmDual_program_AddArea(1, &clock), 0);
    const ClockHandsG5 hands = countingHands<ClockHandsG5>();
    ASSERT_EQ(zmDual_program_timeAreaAddAnalogClock(1, &hands, 0, &kRedHourMarks), 0);
    const Bytes file = integrate();
    ASSERT_EQ(file.size(), 320u);
    // 19 header bytes and four more, then the length 0x121 = 289, which counts the area record
    // alone: 12 bytes up to the dial, 256 of dial and 21 of clock entry. With the four closing
    // bytes the file has 27 + 289 + 4 = 320.
    const Bytes expected = HexBytes(
        "00*19  00 00 00 01  21 01 00 00 "
        "02 00 00 00 00 40 00 20 00  00  00 00 " + dialRows() +
        "01  00 00 00 00 08 01  00 01 02 03 04 05 06 07 0B 0C 0D 11 12 13  D8 DD 81 C6");
    EXPECT_EQ(ToHex(file), ToHex(expected));
}

TEST_F(ClockSensorExports, AnalogClockGenerationSixFilesByHand) {
    zmDual_program_setScreenParams_G56(1, 0x0062, 1);
    ProgramHeaderG6 header{};
    ASSERT_EQ(zmDual_program_addProgram_G6(&header), 0);
    // Three different extra bytes, because they do not stay together: A1 follows the frame byte,
    // while B2 and C3 come ten bytes later.
    const AreaParamsG6 clock = areaParamsG6(2, 0, 0, 64, 32, {0xA1, 0xB2, 0xC3});
    ASSERT_EQ(zmDual_program_addArea_G6(1, &clock), 0);
    const ClockHandsG6 hands = countingHands<ClockHandsG6>();
    ASSERT_EQ(zmDual_program_timeAreaAddAnalogClock_G6(1, &hands, 0, &kRedHourMarks), 0);
    const FilesG6 f = integrateG6();
    // 29 header bytes, periods, frame, background, count, length 68.
    ASSERT_EQ(f.program.size(), 29u + 4 + 4 + 68 + 4);
    EXPECT_EQ(ToHex(Bytes(f.program.begin() + 29, f.program.begin() + 37)),
              "00 00 00 01 44 00 00 00");
    // Unlike generation 5, the record does not contain the dial but points to it: 0E 00 00 00 is
    // its position 14 and 00 01 00 00 its length 256. The hands follow at the end, in the same 14
    // bytes as in the generation-5 file.
    EXPECT_EQ(ToHex(Bytes(f.program.begin() + 37, f.program.begin() + 37 + 68)),
              ToHex(HexBytes("02 00 00 00 00 40 00 20 00  00  A1 00*10 B2 C3 00*14 "
                             "00 00  0E 00 00 00  00 01 00 00  01 "
                             "00 00 00 00 08 01 "
                             "00 01 02 03 04 05 06 07 0B 0C 0D 11 12 13")));
    // 13 bytes precede the dial and four close the file. The record's position 14 stands for index
    // 13 here.
    ASSERT_EQ(f.data.size(), 13u + 256 + 4);
    // Equal to the first row of dialRows with each group of four bytes reversed: FF FF FF FE
    // becomes FE FF FF FF, and 7F FF FF FF becomes FF FF FF 7F.
    EXPECT_EQ(ToHex(Bytes(f.data.begin() + 13, f.data.begin() + 21)), "FE FF FF FF FF FF FF 7F");
}

// The universal sensor of a type without glyphs needs no font: 56 bytes by hand.
TEST_F(ClockSensorExports, UniversalSensorRecordByHand) {
    zmDual_program_setScreenParams_G56(2, 0x0062, 1);
    ProgramHeaderG6 header{};
    ASSERT_EQ(zmDual_program_addProgram_G6(&header), 0);
    const AreaParamsG6 sensor = areaParamsG6(3, 16, 8, 80, 16);
    ASSERT_EQ(zmDual_program_addArea_G6(1, &sensor), 0);
    // The arguments have distinct bytes so that each can be found in the record. 0x01020304
    // arrives as 04 03 02 01, 0x55667788 as 88 77 66 55, and the limit 100 as 64 just before that
    // value.
    ASSERT_EQ(zmDual_program_SetSensorArea_G6(1, 10, 0x11, 0x22, "", "", 10, 0xA1, 0xB1,
                                              0x01020304, 0xD1, 0x33, 0x44, 100, 0x55667788, 100),
              0);
    const FilesG6 f = integrateG6();
    ASSERT_EQ(f.program.size(), 29u + 4 + 4 + 56 + 4);
    // 0x38 is 56, the length of the record without these four bytes.
    EXPECT_EQ(ToHex(Bytes(f.program.begin() + 33, f.program.begin() + 37)), "38 00 00 00");
    EXPECT_EQ(ToHex(Bytes(f.program.begin() + 37, f.program.begin() + 37 + 56)),
              ToHex(HexBytes("03 10 00 08 00 50 00 10 00 00 00 0A 65 00 01 00 01 00 "
                             "00 00 00 00 00 00 00 01 00 00 11 22 33 44 00 00 64 "
                             "88 77 66 55 01 D1 04 03 02 01 A1 B1 00 0E 00 00 00 "
                             "00 00 00 00")));
    EXPECT_EQ(f.data.size(), 13u + 4);  // no glyphs: nothing in the data file
}

// The record of a sensor that no setter reached: defaults, no glyphs (the
// default type would need a font).
TEST_F(ClockSensorExports, UnsetUniversalSensorSendsDefaultsWithoutGlyphs) {
    ProgramHeaderG6 header{};
    ASSERT_EQ(zmDual_program_addProgram_G6(&header), 0);
    const AreaParamsG6 sensor = areaParamsG6(3, 0, 0, 80, 16);
    ASSERT_EQ(zmDual_program_addArea_G6(1, &sensor), 0);
    const FilesG6 f = integrateG6();
    // Seven bytes shorter than the record of a sensor that was set: byte 39 is 0 instead of 1, and
    // the seven entry bytes that would follow it are missing.
    ASSERT_EQ(f.program.size(), 29u + 4 + 4 + 49 + 4);
    // The position 0E is written even though the length after it is 0.
    EXPECT_EQ(ToHex(Bytes(f.program.begin() + 37 + 27, f.program.begin() + 37 + 49)),
              ToHex(HexBytes("00 00 00 01 00 00 00 00  00 00 00 00  00  01  0E 00 00 00  00 00 00 00")));
}

// Each step of the generation-6 sensor setter, and what a refusal keeps.
TEST_F(ClockSensorExports, SensorSetterCodesAndWhatTheyKeep) {
    ProgramHeaderG6 header{};
    ASSERT_EQ(zmDual_program_addProgram_G6(&header), 0);
    const AreaParamsG6 sensor = areaParamsG6(3, 0, 0, 80, 16);
    ASSERT_EQ(zmDual_program_addArea_G6(1, &sensor), 0);
    // Fixed small numbers fill the arguments no case varies, so they can be recognised in the
    // record: 1 and 2 before the title, then 3, 4, 5 and 6, and 7 after p3.
    auto set = [](int type, const char* title, const char* font, int digit, int p3, int limit,
                  uint32_t value, int percent) {
        return zmDual_program_SetSensorArea_G6(1, type, 1, 2, title, font, digit, 3, 4, 5, 6, p3,
                                               7, limit, value, percent);
    };
    // Fields of the record after the header: type at 11, params at 27, value at 35, entry at 40.
    auto record = [] {
        // Integrates afresh at every call, so the checks see what would be sent now, including
        // fields stored by a call that was refused.
        const FilesG6 f = integrateG6();
        EXPECT_GE(f.program.size(), 37u + 56);
        return Bytes(f.program.begin() + 37, f.program.begin() + 37 + 56);
    };
    // The longest text accepted and the first one refused, for both title and font path.
    const std::string t255(255, 'a'), t256(256, 'a');
    // An unknown area gives -2 without printing, unlike many of the clock exports, which write a
    // line.
    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_program_SetSensorArea_G6(2, 10, 0, 0, "", "", 10, 0, 0, 0, 0, 0, 0, 0, 0, 100), -2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // The accepted call that sets the baseline for the refusals below: p3 0x33, value 0x99 and the
    // limit 128, the largest allowed, stored as 80.
    EXPECT_EQ(set(10, t255.c_str(), "", 10, 0x33, 128, 0x99, 100), 0);
    Bytes r = record();
    EXPECT_EQ(r[11], 10);
    EXPECT_EQ(ToHex(Bytes(r.begin() + 27, r.begin() + 35)), "00 01 02 33 07 00 00 80");
    EXPECT_EQ(ToHex(Bytes(r.begin() + 35, r.begin() + 47)), "99 00 00 00 01 06 05 00 00 00 03 04");
    EXPECT_EQ(r[47], 1);  // a title

    // The title is refused, so the previous one of 255 characters stays and the title flag is
    // still 1.
    EXPECT_EQ(set(11, t256.c_str(), "", 10, 0x44, 0, 0, 100), -3);
    r = record();
    EXPECT_EQ(r[11], 11);  // type stored before the refusal
    EXPECT_EQ(r[27 + 3], 0x33);  // later fields kept
    EXPECT_EQ(r[47], 1);

    // The title comes before the font path, so the empty one is already stored when the path is
    // refused.
    EXPECT_EQ(set(10, "", t256.c_str(), 10, 0x44, 0, 0, 100), -4);
    EXPECT_EQ(record()[47], 0);  // the empty title was stored

    // The size is reduced to a byte before it is checked, which turns 256 into 0. The parameters
    // come later, so p3 is still 0x33.
    EXPECT_EQ(set(10, "t", "", 256, 0x44, 0, 0, 100), -5);  // low byte 0
    r = record();
    EXPECT_EQ(r[47], 1);
    EXPECT_EQ(r[27 + 3], 0x33);

    // The parameters are stored before the limit is checked and the value after it: p3 becomes
    // 0x55, while the limit stays 0x80 and the value 0x99.
    EXPECT_EQ(set(10, "t", "", 10, 0x55, 129, 0x77, 100), -7);
    r = record();
    EXPECT_EQ(r[27 + 3], 0x55);
    EXPECT_EQ(r[27 + 7], 0x80);  // the refused limit is not stored
    EXPECT_EQ(r[35], 0x99);

    // The final size is digit x percent / 100, cut to a whole number: 20 x 600 / 100 = 120 is
    // refused, as are 1 x 50 / 100 = 0 and 50 x 255 / 100 = 127, while 100 passes. The value was
    // stored before this check.
    EXPECT_EQ(set(10, "t", "", 20, 0x55, 0, 0x77, 600), -8);  // 120
    EXPECT_EQ(record()[35], 0x77);
    EXPECT_EQ(set(10, "t", "", 1, 0x55, 0, 0x77, 50), -8);    // 0
    EXPECT_EQ(set(10, "t", "", 50, 0x55, 0, 0x77, 255), -8);  // 127
    EXPECT_EQ(set(10, "t", "", 100, 0x55, 0, 0x77, 100), 0);
    EXPECT_EQ(set(10, "t", "", 53, 0x55, 0, 0x77, 100), 0);
    EXPECT_EQ(zmDual_program_SetSensorArea_G6(1, 10, 0, 0, nullptr, nullptr, 10, 0, 0, 0, 0, 0, 0,
                                              0, 0, 100),
              0);  // NULL title and font path are empty
    EXPECT_EQ(record()[47], 0);
}

TEST_F(ClockSensorExports, GenerationFiveSensorSizesAreChecked) {
    const ProgramHeaderG5 header = programHeader(1);
    ASSERT_EQ(zmDual_program_addProgram(&header), 0);
    const AreaHeader temp = areaAt(0, 0, 64, 16, 3), hum = areaAt(0, 16, 64, 16, 4);
    ASSERT_EQ(zmDual_program_AddArea(1, &temp), 0);
    ASSERT_EQ(zmDual_program_AddArea(2, &hum), 0);
    // Taken before any setter runs; the refused calls must leave the file byte for byte as it is
    // here.
    const Bytes before = integrate();
    // Unset sensors: own header, frame byte, display bytes, title flag, no glyphs.
    ASSERT_EQ(before.size(), 19u + 4 + 4 + 20 + 4 + 18 + 4);
    // The first area alone: its length 0x14 = 20, ten bytes of header and frame, nine display
    // bytes and the title flag.
    EXPECT_EQ(ToHex(Bytes(before.begin() + 23, before.begin() + 47)),
              ToHex(HexBytes("14 00 00 00 03 00 00 00 00 40 00 10 00 00 00*9 00")));
    // Digit size and percent: zero, more than a byte holds, scaled to 0, scaled to 400, and
    // negative.
    for (auto [digit, percent] : {std::pair{0, 100}, {256, 100}, {10, 0}, {200, 200}, {-1, 100}}) {
        SCOPED_TRACE(std::to_string(digit) + " " + std::to_string(percent));
        EXPECT_EQ(zmDual_program_SetSensorAreaTemperature_G5(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, "T",
                                                             digit, kDejaVu, percent),
                  -1);
        EXPECT_EQ(zmDual_program_SetSensorAreaHumidity_G5(2, 0, 0, 0, 0, 0, 0, 0, "H", digit,
                                                          kDejaVu, percent),
                  -1);
        EXPECT_EQ(zmDual_program_SetSensorAreaNoise_G5(2, 0, 0, 0, 0, 0, 0, 0, "H", digit, kDejaVu,
                                                       percent),
                  -1);
    }
    EXPECT_EQ(integrate(), before);
}

TEST_F(ClockSensorExports, GenerationFiveTemperatureRecord) {
    zmDual_program_setScreenParams_G56(1, 0x0051, 1);
    const ProgramHeaderG5 header = programHeader(1);
    ASSERT_EQ(zmDual_program_addProgram(&header), 0);
    const AreaHeader temp = areaAt(8, 0, 64, 16, 3);
    ASSERT_EQ(zmDual_program_AddArea(1, &temp), 0);
    // 0x118 does not fit its byte and arrives as 18. The null title counts as none, so the title
    // flag after it is 00.
    ASSERT_EQ(zmDual_program_SetSensorAreaTemperature_G5(1, 0x10, 1, 0x12, 0x13, 0x14, 0x15, 0x16,
                                                         0x17, 0x118, nullptr, 12, kDejaVu, 100),
              0);
    const Bytes file = integrate();
    // Guards the reads below, which take the record length from bytes 23 to 26 and the record from
    // byte 27.
    ASSERT_GT(file.size(), 27u + 20);
    const uint32_t len = file[23] | file[24] << 8 | file[25] << 16 | file[26] << 24;
    const Bytes rec(file.begin() + 27, file.begin() + 27 + len);
    EXPECT_EQ(ToHex(Bytes(rec.begin(), rec.begin() + 20)),
              "03 08 00 00 00 40 00 10 00 00 10 01 12 13 14 15 16 17 18 00");
    // Digits, point, plus, minus and "F": 14 glyphs in one table filling the rest.
    const Bytes table(rec.begin() + 20, rec.end());
    ASSERT_GE(table.size(), 6u);
    // The table's length field leaves out its own four bytes. Since the table has to fill the
    // record exactly, this also shows that nothing follows the glyphs.
    EXPECT_EQ(table[0] | table[1] << 8 | table[2] << 16 | table[3] << 24, table.size() - 4);
    EXPECT_EQ(table[4] | table[5] << 8, 14);
}

// Every clock and sensor export, given an id with no area or one of another
// class: -1 (-2 for the generation-6 sensor), its own line where it prints
// one, nothing changed.
TEST_F(ClockSensorExports, MissingAreaTableOfAllTwentyThree) {
    zmDual_program_setScreenParams_G56(2, 0x0062, 1);
    ProgramHeaderG6 header{};
    ASSERT_EQ(zmDual_program_addProgram_G6(&header), 0);
    // Id 5 exists but is neither clock nor sensor, so it tests the class check, while id 9 tests
    // the lookup. The clock with id 6 is not addressed by any call and must come out unchanged.
    const AreaParamsG6 text = areaParamsG6(0, 0, 0, 32, 8);
    ASSERT_EQ(zmDual_program_addArea_G6(5, &text), 0);  // an area of another class
    const AreaParamsG6 clock = areaParamsG6(2, 0, 8, 64, 32);
    ASSERT_EQ(zmDual_program_addArea_G6(6, &clock), 0);
    const FilesG6 before = integrateG6();

    // The arguments are real objects, so a -1 in the table cannot come from the null checks that
    // NullRecordsAreRefused covers.
    ClockContent content{};
    content.font = kDejaVu;
    content.fontSize = 12;
    content.timeShown = 1;
    OnePageImage page;
    const ClockHandsG5 h5 = countingHands<ClockHandsG5>();
    const ClockHandsG6 h6 = countingHands<ClockHandsG6>();
    const ClockBattleTime battle{};
    const ClockCounter counter{};
    const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    struct Row {
        // "m" stands for the common line built by g6 from the row's name, "c" for the counter
        // timer's line, which is worded differently.
        const char* line;  // "" silent
        int result;
        std::function<int(uint16_t)> call;
    };
    auto g6 = [](const char* name) {
        return std::string("Error:program_") + name + "==>Can not find the area.please check areaID.\n";
    };
    // The name is more than a label: in rows marked "m" it becomes part of the expected output, so
    // it has to match the export's name without zmDual_program_, misspellings included. The
    // lambdas refer to the locals above by reference and run within this test.
    const std::vector<std::pair<std::string, Row>> rows = {
        {"timeAreaAddContent", {"", -1, [&](uint16_t id) { return zmDual_program_timeAreaAddContent(id, &content); }}},
        {"fontPath_timeAreaAddContent", {"", -1, [&](uint16_t id) { return zmDual_program_fontPath_timeAreaAddContent(id, &content); }}},
        {"timeAreaChangeContent", {"", -1, [&](uint16_t id) { return zmDual_program_timeAreaChangeContent(id, &content); }}},
        {"timeAreaGetOnePage", {"", -1, [&](uint16_t id) { return zmDual_program_timeAreaGetOnePage(id, &page); }}},
        {"timeAreaAddAnalogClock", {"", -1, [&](uint16_t id) { return zmDual_program_timeAreaAddAnalogClock(id, &h5, 0, &kRedHourMarks); }}},
        {"timeAreaChangeAnalogClock", {"", -1, [&](uint16_t id) { return zmDual_program_timeAreaChangeAnalogClock(id, &h5, 0, &kRedHourMarks); }}},
        {"timeAreaChangeDialPic", {"", -1, [&](uint16_t id) { return zmDual_program_timeAreaChangeDialPic(id, "d.png"); }}},
        {"timeAreaChangeDialPicAdd_G56", {"", -1, [&](uint16_t id) { return zmDual_program_timeAreaChangeDialPicAdd_G56(id, png, 8); }}},
        {"timeAreaRemoveDialPic", {"", -1, [&](uint16_t id) { return zmDual_program_timeAreaRemoveDialPic(id); }}},
        {"SetSensorAreaTemperature_G5", {"", -1, [&](uint16_t id) { return zmDual_program_SetSensorAreaTemperature_G5(id, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", 10, kDejaVu, 100); }}},
        {"SetSensorAreaHumidity_G5", {"", -1, [&](uint16_t id) { return zmDual_program_SetSensorAreaHumidity_G5(id, 0, 0, 0, 0, 0, 0, 0, "", 10, kDejaVu, 100); }}},
        {"SetSensorAreaNoise_G5", {"", -1, [&](uint16_t id) { return zmDual_program_SetSensorAreaNoise_G5(id, 0, 0, 0, 0, 0, 0, 0, "", 10, kDejaVu, 100); }}},
        {"timeAreaSetBattleTime_G6", {"m", -1, [&](uint16_t id) { return zmDual_program_timeAreaSetBattleTime_G6(id, &battle); }}},
        {"timeAreaCancleBattleTime_G6", {"m", -1, [&](uint16_t id) { return zmDual_program_timeAreaCancleBattleTime_G6(id); }}},
        {"timeAreaAddContent_G6", {"m", -1, [&](uint16_t id) { return zmDual_program_timeAreaAddContent_G6(id, &content); }}},
        {"fontPath_timeAreaAddContent_G6", {"m", -1, [&](uint16_t id) { return zmDual_program_fontPath_timeAreaAddContent_G6(id, &content); }}},
        {"timeAreaChangeContent_G6", {"m", -1, [&](uint16_t id) { return zmDual_program_timeAreaChangeContent_G6(id, &content); }}},
        {"timeAreaAddAnalogClock_G6", {"m", -1, [&](uint16_t id) { return zmDual_program_timeAreaAddAnalogClock_G6(id, &h6, 0, &kRedHourMarks); }}},
        {"timeAreaChangeAnalogClock_G6", {"m", -1, [&](uint16_t id) { return zmDual_program_timeAreaChangeAnalogClock_G6(id, &h6, 0, &kRedHourMarks); }}},
        {"timeAreaAddCounterTimer_G6", {"c", -1, [&](uint16_t id) { return zmDual_program_timeAreaAddCounterTimer_G6(id, &counter, "d", "h", "m", "s", "t"); }}},
        {"timeAreaChangeDialPic_G6", {"m", -1, [&](uint16_t id) { return zmDual_program_timeAreaChangeDialPic_G6(id, "d.png"); }}},
        {"timeAreaRemoveDialPic_G6", {"m", -1, [&](uint16_t id) { return zmDual_program_timeAreaRemoveDialPic_G6(id); }}},
        {"SetSensorArea_G6", {"", -2, [&](uint16_t id) { return zmDual_program_SetSensorArea_G6(id, 10, 0, 0, "", "", 10, 0, 0, 0, 0, 0, 0, 0, 0, 100); }}},
    };
    // Twelve exports without the _G6 suffix and eleven with it; a row lost from the table fails
    // here instead of going unnoticed.
    ASSERT_EQ(rows.size(), 23u);
    for (const auto& [name, row] : rows) {
        for (uint16_t id : {9, 5}) {
            SCOPED_TRACE(name + " id " + std::to_string(id));
            const std::string line =
                row.line[0] == 'm' ? g6(name.c_str())
                : row.line[0] == 'c'
                    ? "Error:zmDual_program_timeAreaAddCounterTimer_G6==>Can not find the area. please check areaID.\n"
                    : "";
            // Captured around one call at a time, so each line is matched to its own export and
            // silent ones are shown to print nothing.
            testing::internal::CaptureStdout();
            EXPECT_EQ(row.call(id), row.result);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
        }
    }
    const FilesG6 after = integrateG6();
    EXPECT_EQ(after.program, before.program);
    EXPECT_EQ(after.data, before.data);
}

TEST_F(ClockSensorExports, NullRecordsAreRefused) {
    ProgramHeaderG6 header{};
    ASSERT_EQ(zmDual_program_addProgram_G6(&header), 0);
    // The area exists and is a clock, so the -1 results below come from the arguments and not from
    // a failed lookup.
    const AreaParamsG6 clock = areaParamsG6(2, 0, 0, 64, 32);
    ASSERT_EQ(zmDual_program_addArea_G6(1, &clock), 0);
    const FilesG6 before = integrateG6();
    const ClockHandsG6 h6 = countingHands<ClockHandsG6>();
    const uint8_t png[1] = {0};
    EXPECT_EQ(zmDual_program_timeAreaAddContent(1, nullptr), -1);
    EXPECT_EQ(zmDual_program_timeAreaChangeContent_G6(1, nullptr), -1);
    EXPECT_EQ(zmDual_program_timeAreaGetOnePage(1, nullptr), -1);
    EXPECT_EQ(zmDual_program_timeAreaAddAnalogClock(1, nullptr, 0, &kRedHourMarks), -1);
    EXPECT_EQ(zmDual_program_timeAreaAddAnalogClock_G6(1, &h6, 0, nullptr), -1);
    EXPECT_EQ(zmDual_program_timeAreaSetBattleTime_G6(1, nullptr), -1);
    EXPECT_EQ(zmDual_program_timeAreaAddCounterTimer_G6(1, nullptr, "d", "h", "m", "s", "t"), -1);
    EXPECT_EQ(zmDual_program_timeAreaChangeDialPic(1, nullptr), -1);
    // Null data with a length, data with length 0, and one byte that is no picture are three
    // separate ways to be refused.
    EXPECT_EQ(zmDual_program_timeAreaChangeDialPicAdd_G56(1, nullptr, 10), -1);
    EXPECT_EQ(zmDual_program_timeAreaChangeDialPicAdd_G56(1, png, 0), -1);
    EXPECT_EQ(zmDual_program_timeAreaChangeDialPicAdd_G56(1, png, 1), -1);  // no PNG
    const FilesG6 after = integrateG6();
    EXPECT_EQ(after.program, before.program);
}

TEST_F(ClockSensorExports, BattleTimeAndCounterThroughTheExports) {
    zmDual_program_setScreenParams_G56(2, 0x0062, 1);
    ProgramHeaderG6 header{};
    ASSERT_EQ(zmDual_program_addProgram_G6(&header), 0);
    const AreaParamsG6 clock = areaParamsG6(2, 0, 0, 96, 32);
    ASSERT_EQ(zmDual_program_addArea_G6(1, &clock), 0);
    ClockBattleTime battle;
    // Nine consecutive values from 0x21 to 0x29, so a shifted or missing byte shows in the record.
    for (int i = 0; i < 9; ++i) battle.bytes[i] = static_cast<uint8_t>(0x21 + i);
    ASSERT_EQ(zmDual_program_timeAreaSetBattleTime_G6(1, &battle), 0);
    ClockContent content{};
    content.font = kDejaVu;
    content.fontSize = 12;
    content.color = 1;
    ASSERT_EQ(zmDual_program_fontPath_timeAreaAddContent_G6(1, &content), 0);
    ClockCounter counter{};
    counter.color = 1;
    for (int i = 0; i < 12; ++i) counter.params[i] = static_cast<uint8_t>(0x40 + i);
    // A null for the last text is accepted, whereas a null counter record is refused.
    ASSERT_EQ(zmDual_program_timeAreaAddCounterTimer_G6(1, &counter, "D", "H", "M", "S", nullptr), 0);
    int rc = -1;
    const FilesG6 f = integrateG6(&rc);
    ASSERT_EQ(rc, 0);
    // Cuts off the 37 bytes up to and including the length, and the four closing bytes, so the
    // indexes below count from the start of the area record.
    const Bytes rec(f.program.begin() + 37, f.program.end() - 4);
    ASSERT_EQ(rec.size(), 76u);
    // A flag of 01 at index 11, then the nine battle bytes at 12 to 20. After the cancel below,
    // the flag and all nine are zero again.
    EXPECT_EQ(ToHex(Bytes(rec.begin() + 10, rec.begin() + 21)), "00 01 21 22 23 24 25 26 27 28 29");
    EXPECT_EQ(rec[52], 0x09);
    EXPECT_EQ(ToHex(Bytes(rec.begin() + 56, rec.begin() + 68)),
              "40 41 42 43 44 45 46 47 48 49 4A 4B");
    const uint32_t background = rec[43] | rec[44] << 8 | rec[45] << 16;
    const uint32_t at = rec[68] | rec[69] << 8 | rec[70] << 16 | static_cast<uint32_t>(rec[71]) << 24;
    // The glyphs lie directly behind the background in the data file. Positions start at 14, so
    // with a background of 256 bytes they would be at 270.
    EXPECT_EQ(at, 14 + background);
    ASSERT_EQ(zmDual_program_timeAreaCancleBattleTime_G6(1), 0);
    const FilesG6 g = integrateG6();
    EXPECT_EQ(ToHex(Bytes(g.program.begin() + 37 + 10, g.program.begin() + 37 + 21)),
              "00 00 00 00 00 00 00 00 00 00 00");
}

}  // namespace

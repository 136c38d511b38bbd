// Clock records of both generations against vectors worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClockFixture.h"
#include "HexBytes.h"

using namespace clocktest;

namespace {

std::vector<uint8_t> handsCounting(size_t n) {
    std::vector<uint8_t> h(n);
    for (size_t i = 0; i < n; ++i) h[i] = static_cast<uint8_t>(i);
    return h;
}

const uint8_t kMarkColours[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // hour marks red

// The style-0 dial of a 64 x 32 area in one bit plane, 8 bytes a row.
std::string dialRows() {
    std::string s;
    for (int row = 0; row < 32; ++row) {
        if (row <= 3 || row >= 28) s += "FF FF FF FE 7F FF FF FF ";
        else if (row == 15 || row == 16) s += "FF FF 0F FF FF F0 FF FF ";
        else s += "FF*8 ";
    }
    return s;
}

TEST(ClockRecordG5, AnalogDialAndHandsOnOnePlane) {
    setScreenParams(1, 0x0051, 1);
    TimeArea a;
    setHeader(a, 0, 0, 64, 32);
    const std::vector<uint8_t> hands = handsCounting(20);
    ASSERT_EQ(a.SetAnalogClock(hands.data(), 0, kMarkColours), 0);
    a.PrepareData();
    ASSERT_EQ(a.RecordLengthG5(), 289u);
    std::vector<uint8_t> out(289);
    uint32_t pos = 0;
    a.WriteAreaData(out.data(), out.size(), &pos);
    EXPECT_EQ(pos, 289u);
    const std::vector<uint8_t> expected = HexBytes(
        "02 00 00 00 00 40 00 20 00  00  00 00 " + dialRows() +
        "01  00 00 00 00 08 01  00 01 02 03 04 05 06 07 0B 0C 0D 11 12 13");
    EXPECT_EQ(ToHex(out), ToHex(expected));
}

TEST(ClockRecordG5, WriterRefusesTooLittleRoomAndWritesNothing) {
    setScreenParams(1, 0x0051, 1);
    TimeArea a;
    setHeader(a, 0, 0, 64, 32);
    const std::vector<uint8_t> hands = handsCounting(20);
    a.SetAnalogClock(hands.data(), 0, kMarkColours);
    a.PrepareData();
    std::vector<uint8_t> out(300, 0xEE);
    uint32_t pos = 12;
    EXPECT_THROW(a.WriteAreaData(out.data(), 300, &pos), std::length_error);
    EXPECT_EQ(pos, 12u);
    EXPECT_EQ(out, std::vector<uint8_t>(300, 0xEE));
}

TEST(ClockRecordG6, AnalogRecordOnOnePlaneIs68Bytes) {
    setScreenParams(1, 0x0062, 1);
    TimeArea_G6 a;
    setHeader(a, 0, 0, 64, 32);
    a.m_block[0] = 0xA1;
    a.m_block[11] = 0xB2;
    a.m_block[12] = 0xC3;
    const std::vector<uint8_t> hands = handsCounting(23);
    ASSERT_EQ(a.AddAnalogClock(hands.data(), 0, kMarkColours), 0);
    a.PrepareData();
    ASSERT_EQ(a.RecordLengthG6(), 68u);
    ASSERT_EQ(a.ResourceLengthG6(), 256u);
    std::vector<uint8_t> prog(68), data(13, 0x99);
    uint32_t pos = 0, dataLen = 13, res = 14;
    a.WriteAreaData(prog.data(), prog.size(), &pos, data, &dataLen, &res);
    EXPECT_EQ(pos, 68u);
    EXPECT_EQ(dataLen, 13u + 256u);
    EXPECT_EQ(res, 14u + 256u);
    EXPECT_EQ(ToHex(prog), ToHex(HexBytes("02 00 00 00 00 40 00 20 00  00  A1 00*10 B2 C3 00*14 "
                                          "00 00  0E 00 00 00  00 01 00 00  01 "
                                          "00 00 00 00 08 01 "
                                          "00 01 02 03 04 05 06 07 0B 0C 0D 11 12 13")));
    ASSERT_EQ(data.size(), 13u + 256u);
    // 32-pixel words, little-endian: the marks at columns 31 and 32 of row 0.
    EXPECT_EQ(ToHex(std::vector<uint8_t>(data.begin() + 13, data.begin() + 21)),
              "FE FF FF FF FF FF FF 7F");
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 13), std::vector<uint8_t>(13, 0x99));
}

struct AnalogColourCase {
    uint16_t type;
    uint16_t unitLen;
    std::string unit;
};

TEST(ClockRecordG6, AnalogUnitFollowsTheFullColourScreen) {
    const std::vector<AnalogColourCase> cases = {
        {0x0066, 17, "00 01 02 03 04 05 06 40 18 0B 0C 40 18 11 12 40 18"},
        {0x0166, 23, "00 01 02 03 04 05 06 12 34 56 00 0B 0C 12 34 56 00 11 12 12 34 56 00"},
    };
    for (const AnalogColourCase& k : cases) {
        setScreenParams(4, k.type, 1);
        TimeArea_G6 a;
        setHeader(a, 0, 0, 16, 8);
        std::vector<uint8_t> hands = handsCounting(23);
        for (int at : {7, 13, 19}) {
            hands[at] = 0x56;
            hands[at + 1] = 0x34;
            hands[at + 2] = 0x12;
            hands[at + 3] = 0;
        }
        ASSERT_EQ(a.AddAnalogClock(hands.data(), 0, kMarkColours), 0);
        EXPECT_EQ(a.m_nAnalogUnitLen, k.unitLen);
        a.PrepareData();
        ASSERT_EQ(a.RecordLengthG6(), 54u + k.unitLen);
        std::vector<uint8_t> prog(54 + k.unitLen), data(13);
        uint32_t pos = 0, dataLen = 13, res = 14;
        a.WriteAreaData(prog.data(), prog.size(), &pos, data, &dataLen, &res);
        EXPECT_EQ(ToHex(std::vector<uint8_t>(prog.begin() + 48, prog.end())),
                  "00 00 00 00 08 01 " + k.unit)
            << std::hex << k.type;
    }
}

TEST(ClockRecordG6, AnalogWithoutHandsFailsTheWriter) {
    setScreenParams(2, 0x0062, 1);
    TimeArea_G6 a;
    setHeader(a, 0, 0, 16, 8);
    ASSERT_EQ(a.ChangeDialPic("dial.png"), 0);
    testing::internal::CaptureStdout();
    a.PrepareData();  // the missing picture is reported, nothing drawn
    EXPECT_THROW(a.RecordLengthG6(), std::runtime_error);
    std::vector<uint8_t> prog(100), data(13);
    uint32_t pos = 0, dataLen = 13, res = 14;
    EXPECT_THROW(a.WriteAreaData(prog.data(), prog.size(), &pos, data, &dataLen, &res),
                 std::runtime_error);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error:can't read the dial picture dial.png"), std::string::npos) << out;
    EXPECT_NE(out.find("Error:analog clock"), std::string::npos) << out;
    EXPECT_EQ(pos, 0u);
    EXPECT_EQ(dataLen, 13u);
}

TEST(ClockRecordG6, GenerationFiveHandsAreNotEnough) {
    setScreenParams(2, 0x0062, 1);
    TimeArea_G6 a;
    setHeader(a, 0, 0, 16, 8);
    const std::vector<uint8_t> hands = handsCounting(20);
    ASSERT_EQ(a.SetAnalogClock(hands.data(), 0, kMarkColours), 0);
    a.PrepareData();
    testing::internal::CaptureStdout();
    EXPECT_THROW(a.RecordLengthG6(), std::runtime_error);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Error:", 0), 0u);
    ASSERT_EQ(a.AddAnalogClock(handsCounting(23).data(), 0, kMarkColours), 0);
    EXPECT_EQ(a.RecordLengthG6(), 68u);
}

// A counter of area (x, y); returns the record and sets the background length.
std::vector<uint8_t> counterRecord(uint16_t x, uint16_t y, uint32_t* bgLen,
                                   std::vector<uint8_t>* background = nullptr) {
    TimeArea_G6 a;
    setHeader(a, x, y, 96, 32);
    ClockContent c = content(-1, -1, -1, 12);
    EXPECT_EQ(a.AddContentFontPath(&c), 0);
    uint8_t params[32] = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    EXPECT_EQ(a.AddCounterTimer(params, "T"), 0);
    a.PrepareData();
    EXPECT_EQ(a.RecordLengthG6(), 76u);
    std::vector<uint8_t> prog(76), data(13);
    uint32_t pos = 0, dataLen = 13, res = 14;
    a.WriteAreaData(prog.data(), prog.size(), &pos, data, &dataLen, &res);
    EXPECT_EQ(pos, 76u);
    *bgLen = a.m_nBackgroundLen;
    EXPECT_EQ(dataLen, 13 + a.m_nBackgroundLen + a.m_oTimeCounter.size());
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 13 + a.m_nBackgroundLen, data.end()),
              a.m_oTimeCounter);
    if (background) *background = a.m_pBackground;
    return prog;
}

TEST(ClockRecordG6, CounterRecordIs76Bytes) {
    setScreenParams(2, 0x0062, 1);
    uint32_t b = 0;
    const std::vector<uint8_t> r = counterRecord(0, 0, &b);
    EXPECT_EQ(r[47], 1);
    EXPECT_EQ(r[52], 0x09);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(r.begin() + 54, r.begin() + 68)),
              "01 00 02 03 04 05 06 07 08 09 0A 0B 0C 0D");
    EXPECT_EQ(u32(r, 68), 14 + b);
    EXPECT_EQ(u32(r, 72), 0u);
    EXPECT_EQ(u32(r, 39), 14u);
    EXPECT_EQ(u32(r, 43), b);
    EXPECT_GT(u16(r, 48), 0) << "the unit stands right of the title";
}

TEST(ClockRecordG6, CounterUnitCountsTheAreaPositionOnce) {
    setScreenParams(2, 0x0062, 1);
    uint32_t b0 = 0, b1 = 0;
    std::vector<uint8_t> bg0, bg1;
    const std::vector<uint8_t> r0 = counterRecord(0, 0, &b0, &bg0);
    const std::vector<uint8_t> r1 = counterRecord(32, 20, &b1, &bg1);  // 32 keeps the word lead
    EXPECT_EQ(u16(r1, 48), u16(r0, 48) + 32);
    EXPECT_EQ(u16(r1, 50), u16(r0, 50) + 20);
    EXPECT_EQ(bg0, bg1) << "the title is drawn where it is in the area";
}

TEST(ClockRecordG6, CounterNeedsTheTwoByteColourGroup) {
    setScreenParams(4, 0x0166, 1);
    TimeArea_G6 a;
    uint8_t params[32] = {1, 0, 2};
    EXPECT_EQ(a.AddCounterTimer(params, "T"), -1);
    EXPECT_EQ(a.m_bCounter, 0);
    EXPECT_EQ(a.m_nUnitColor, 0u);
    EXPECT_TRUE(a.m_counterText.empty());
    EXPECT_EQ(a.m_nCounterParamsLen, 0);
    EXPECT_EQ(a.AddCounterTimer(nullptr, "T"), -1);
    setScreenParams(2, 0x0062, 1);
    ASSERT_EQ(a.AddCounterTimer(params, nullptr), 0);
    EXPECT_TRUE(a.m_counterText.empty());
    a.SetCounterWords(nullptr, "h", nullptr, "s");
    EXPECT_EQ(a.m_dayWord, "\xCC\xEC");
    EXPECT_EQ(a.m_hourWord, "h");
    EXPECT_EQ(a.m_minuteWord, "\xB7\xD6");
    EXPECT_EQ(a.m_secondWord, "s");
}

TEST(ClockRecordG6, BattleTimeFillsTheBlock) {
    TimeArea_G6 a;
    a.m_block[0] = 0xA1;
    a.m_block[11] = 0xB2;
    const uint8_t bt[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(a.SetBattleTime(nullptr), -1);
    ASSERT_EQ(a.SetBattleTime(bt), 0);
    EXPECT_EQ(ToHex(a.m_block, 27), "A1 01 01 02 03 04 05 06 07 08 09 B2 " + ToHex(std::vector<uint8_t>(15)));
    a.CancelBattleTime();
    EXPECT_EQ(ToHex(a.m_block, 27), "A1 00 00 00 00 00 00 00 00 00 00 B2 " + ToHex(std::vector<uint8_t>(15)));
}

TEST(ClockRecordG6, CounterFontSizeOutOfRangeBuildsNothing) {
    setScreenParams(2, 0x0062, 1);
    TimeArea_G6 a;
    setHeader(a, 0, 0, 32, 16);
    uint8_t params[32] = {1};
    a.AddCounterTimer(params, "T");
    a.fontSize = 100000;
    try {
        a.PrepareData();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "invalid value of this->fontSize!!!");
    }
    EXPECT_TRUE(a.m_oTimeCounter.empty());
}

}  // namespace

// The generation-5 dynamic-area record against vectors worked out by hand.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "cardsim/CardSim.h"
#include "dynamic/DynamicAreaG5.h"
#include "dynamic/DynamicSend.h"
#include "link/KS_command.h"

namespace {

std::string Hex(const ByteBlock& b) { return ToHex(b.data(), b.m_nDataLen); }
// Hex text; runs of digits are read two at a time ("01A7" = "01 A7").
std::string H(const char* text) {
    std::string spaced;
    size_t run = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        const bool digit = std::isxdigit(static_cast<unsigned char>(*c)) != 0;
        if (digit && run > 0 && run % 2 == 0) spaced += ' ';
        run = digit ? run + 1 : (*c == '*' ? 1 : 0);  // "03*6": the repeat count stays whole
        spaced += *c;
    }
    return ToHex(HexBytes(spaced));
}
ByteBlock Page(size_t n, uint8_t v) { return ByteBlock(std::vector<uint8_t>(n, v)); }

DynamicAreaInfo Info(uint8_t effect, uint8_t d2) {
    DynamicAreaInfo info;
    std::memset(&info, 0, sizeof info);
    info.type = 1;
    info.effect = effect;
    info.display2 = d2;
    info.display3 = 0x33;
    info.displayWord = 0x4544;
    info.display6 = 0x66;
    return info;
}

class WireLine : public KS_command {
public:
    WireLine() { m_DeviceType = 0x0051; }
    int Send(const uint8_t* bytes, int len) override {
        wire.insert(wire.end(), bytes, bytes + len);
        return 0;
    }
    int Recv(uint8_t* buf, int& len, int) override {
        const cardsim::Bytes answer = card.handle(wire);
        std::memcpy(buf, answer.data(), answer.size());
        len = static_cast<int>(answer.size());
        return 0;
    }
    cardsim::CardSim card{cardsim::Identity::forType(0x0051)};
    cardsim::Bytes wire;
};

}  // namespace

TEST(DynamicAreaG5, OnePageNoProgramList) {
    DynamicAreaG5 rec;
    DynamicRecordArgsG5 args;
    args.areaId = 1;
    ByteBlock out;
    std::vector<ByteBlock> pages = {ByteBlock({0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18})};
    ASSERT_TRUE(rec.Build(out, args, DynamicDisplayG5{}, pages, 64));
    EXPECT_EQ(Hex(out), H("01A7000000 31000000 01 00 0500 01 0000 00 00000000 10 0000 0000 4000 2000 00 0100 "
                          "15000000 00 00 00 00 0000 00 4000 00000000 1112131415161718"));
    EXPECT_EQ(out.m_nDataLen, 58u);
}

TEST(DynamicAreaG5, ProgramListOptionsAndLastWidth) {
    DynamicAreaG5 rec;
    DynamicRecordArgsG5 args;
    args.areaId = 0x21;
    args.optionByte = 0x02;
    args.optionWord = 0x0304;
    args.noProgramList = 0;
    args.programCount = 2;
    const uint16_t ids[] = {0x0107, 0x0209};
    args.programIds = ids;
    args.optionByte2 = 0x05;
    args.x = 8;
    args.y = 16;
    args.frame = DynamicFrameG5{1, {9, 9, 9, 9, 9, 9}};  // kept, never sent
    DynamicDisplayG5 display{4, 0x11, 0x12, 0x1314, 0x15};
    ByteBlock out;
    ASSERT_TRUE(rec.Build(out, args, display, {ByteBlock({0xAA, 0xBB, 0xCC}), ByteBlock({0xDD, 0xEE, 0xFF})}, 40));
    EXPECT_EQ(Hex(out), H("01 A7 00 00 00 44 00 00 00 21 02 04 03 00 02 00 07 01 09 02 05 00 00 00 00 "
                          "10 08 00 10 00 40 00 20 00 00 02 00 "
                          "10 00 00 00 00 04 11 12 14 13 15 40 00 00 00 00 00 AA BB CC "
                          "10 00 00 00 00 04 11 12 14 13 15 28 00 00 00 00 00 DD EE FF"));
    EXPECT_EQ(out.m_nDataLen, 77u);
}

TEST(DynamicAreaG5, Effect38GoesLastPageFirstAndEscapesOnTheWire) {
    DynamicAreaG5 rec;
    DynamicRecordArgsG5 args;
    args.areaId = 2;
    DynamicDisplayG5 display;
    display.effect = 38;
    ByteBlock out;
    ASSERT_TRUE(rec.Build(out, args, display, {Page(4, 1), Page(5, 2), Page(6, 3)}, 40));
    const std::string expected = H(
        "01 A7 00 00 00 5A 00 00 00 02 00 05 00 01 00 00 00 00 00 00 00 10 00 00 00 00 40 00 20 00 00 03 00 "
        "13 00 00 00 00 26 00 00 00 00 00 40 00 00 00 00 00 03*6 "
        "12 00 00 00 00 26 00 00 00 00 00 40 00 00 00 00 00 02*5 "
        "11 00 00 00 00 26 00 00 00 00 00 28 00 00 00 00 00 01*4");
    EXPECT_EQ(Hex(out), expected);
    EXPECT_EQ(out.m_nDataLen, 99u);

    WireLine line;
    line.card.setAnswer(0xA7, 0x00, cardsim::Answer::ack());
    EXPECT_EQ(SendDynamicPayload(line, out), 0);
    // 8 preamble, 16 bulk header bytes, then the payload: its DataLen 5A escaped.
    ASSERT_GT(line.wire.size(), 31u);
    EXPECT_EQ(ToHex(line.wire.data() + 24, 7), H("01 A7 00 00 00 5B 02"));
    auto reqs = line.card.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(ToHex(reqs[0].command), expected);
}

TEST(DynamicAreaG5, ProgramListRules) {
    DynamicAreaG5 rec;
    DynamicRecordArgsG5 args;
    ByteBlock out;
    // NoProgramList 1 with count 2 and a one-element array: the count only, no id read.
    auto one = std::make_unique<uint16_t[]>(1);
    one[0] = 0x0707;
    args.noProgramList = 1;
    args.programCount = 2;
    args.programIds = one.get();
    ASSERT_TRUE(rec.Build(out, args, DynamicDisplayG5{}, {}, 0));
    EXPECT_EQ(Hex(out), H("01A7000000 18000000 00 00 0500 01 0200 00 00000000 10 0000 0000 4000 2000 00 0000"));
    // A count without ids gives an empty payload.
    args.noProgramList = 0;
    args.programIds = nullptr;
    EXPECT_FALSE(rec.Build(out, args, DynamicDisplayG5{}, {Page(1, 1)}, 0));
    EXPECT_EQ(out.m_nDataLen, 0u);
    args.noProgramList = 1;
    EXPECT_FALSE(rec.Build(out, args, DynamicDisplayG5{}, {Page(1, 1)}, 0));
}

TEST(DynamicAreaG5, WidthRuleAndOnlyEffect38Reverses) {
    DynamicAreaG5 rec;
    DynamicRecordArgsG5 args;
    ByteBlock out;
    DynamicDisplayG5 display;
    display.effect = 40;
    ASSERT_TRUE(rec.Build(out, args, display, {Page(1, 1), Page(1, 2)}, 100));
    // 33 fixed bytes, then pages of 18 bytes: width at 7-8 of the params, pixel byte last.
    EXPECT_EQ(ToHex(out.data() + 33 + 11, 2), "40 00");
    EXPECT_EQ(out.data()[33 + 17], 1);
    EXPECT_EQ(ToHex(out.data() + 51 + 11, 2), "40 00");  // 100 is cut to the area width
    EXPECT_EQ(out.data()[51 + 17], 2);
}

TEST(DynamicAreaG5, InformationsInOrderWithTheirOwnDisplayBytes) {
    DynamicAreaInfo infos[2] = {Info(38, 0xA1), Info(0, 0xB2)};
    const DynamicAreaInfo* pointers[2] = {&infos[0], &infos[1]};
    std::vector<DynamicInfoPages> pages(2);
    pages[0].pages = {Page(1, 0x10), Page(1, 0x11)};
    pages[0].lastPageWidth = 20;
    pages[1].pages = {Page(1, 0x20), Page(1, 0x21)};
    pages[1].lastPageWidth = 30;
    DynamicRecordArgsG5 args;
    DynamicAreaG5 a, b;
    ByteBlock byPointer, byRecord;
    ASSERT_TRUE(a.BuildInfos(byPointer, args, pointers, pages));
    ASSERT_TRUE(b.BuildInfosPoint(byRecord, args, infos, pages));
    EXPECT_EQ(Hex(byPointer), Hex(byRecord));
    EXPECT_EQ(Hex(byPointer),
              H("01A7000000 60000000 00 00 0500 01 0000 00 00000000 10 0000 0000 4000 2000 00 0400 "
                "0E000000 00 26 A1 33 44 45 66 4000 00000000 11 "
                "0E000000 00 26 A1 33 44 45 66 1400 00000000 10 "
                "0E000000 00 00 B2 33 44 45 66 4000 00000000 20 "
                "0E000000 00 00 B2 33 44 45 66 1E00 00000000 21"));
}

TEST(DynamicAreaG5, EveryPageCountsUpTo65535) {
    DynamicAreaInfo info = Info(0, 0);
    const DynamicAreaInfo* pointer = &info;
    std::vector<DynamicInfoPages> pages(1);
    pages[0].pages.assign(256, Page(1, 7));
    DynamicAreaG5 rec;
    ByteBlock out;
    ASSERT_TRUE(rec.BuildInfos(out, DynamicRecordArgsG5{}, &pointer, pages));
    EXPECT_EQ(ToHex(out.data() + 31, 2), "00 01");  // PageCount 256
    EXPECT_EQ(out.m_nDataLen, 33u + 256u * 18u);
    pages[0].pages.assign(65536, ByteBlock());
    EXPECT_FALSE(rec.BuildInfos(out, DynamicRecordArgsG5{}, &pointer, pages));
    EXPECT_EQ(out.m_nDataLen, 0u);
}

// The simulator's reading of generation-5 program files, on files built by
// hand: the pieces it finds, the readings it refuses, and the pictures it
// makes of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardsim/AreaRecordG5.h"
#include "cardsim/Codec.h"
#include "cardsim/ProgramFileG5.h"
#include "cardsim/ProgramShow.h"

using namespace cardsim;

namespace {

ScreenFormat screen(int colour, int mode, int dual = 1) {
    ScreenFormat f;
    f.colourMode = colour;
    f.pixelMode = mode;
    f.dualPixel = dual;
    return f;
}

// Appends the CRC-32 (worked out apart from the simulator for the vectors
// below, which carry their own).
Bytes withCrc(Bytes b) {
    const uint32_t c = crc32IsoHdlc(b);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(c >> (8 * i)));
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

std::string errorsOf(const ProgramView& v) {
    std::string s;
    for (const auto& e : v.errors) s += e + "\n";
    return s;
}

// Header with program number 1, then no periods, no frame, background 0, one area.
const Bytes kHeader1 = fromHex("00 01 00*17");
// 8 x 2 picture area at 0,0, one page: display bytes 00..06, width 8, then red row, black row.
const Bytes kPictureRecord =
    fromHex("00 00 00 00 00 08 00 02 00 00 01 00 0F 00 00 00 00 01 02 03 04 05 06 08 00 00 00 00 00 00 FF");
const Bytes kFile62 = cat({kHeader1, fromHex("00 00 00 01 1F 00 00 00"), kPictureRecord, fromHex("42 AB 65 CC")});

void expectFixturePage(const RgbaImage& img) {
    ASSERT_EQ(img.width, 8);
    ASSERT_EQ(img.height, 2);
    for (int x = 0; x < 8; ++x) {
        const uint8_t* top = img.at(x, 0);
        const uint8_t* bottom = img.at(x, 1);
        EXPECT_EQ((std::vector<int>{top[0], top[1], top[2], top[3]}), (std::vector<int>{255, 0, 0, 255})) << x;
        EXPECT_EQ((std::vector<int>{bottom[0], bottom[1], bottom[2], bottom[3]}), (std::vector<int>{0, 0, 0, 255}))
            << x;
    }
}

TEST(SimProgramFile, CrcOfTheHandWorkedFiles) {
    EXPECT_EQ(kFile62.size(), 62u);
    EXPECT_TRUE(programCrcOk(kFile62));
    EXPECT_EQ(crc32IsoHdlc(fromHex("00 07 00*17 00 00 00 00")), 0x17791A04u);
    Bytes bad = kFile62;
    bad[61] ^= 1;
    EXPECT_FALSE(programCrcOk(bad));
    EXPECT_FALSE(programCrcOk(fromHex("01 02 03")));
    const ProgramView v = decodeProgramFileG5(bad, screen(1, 0), "P001");
    ASSERT_FALSE(v.ok());
    EXPECT_NE(v.errors[0].find("CRC-32"), std::string::npos) << v.errors[0];
}

TEST(SimProgramFile, PictureFileOf62Bytes) {
    const ProgramView v = decodeProgramFileG5(kFile62, screen(1, 0), "P001");
    ASSERT_TRUE(v.ok()) << errorsOf(v);
    EXPECT_TRUE(v.crcOk);
    EXPECT_EQ(v.crc, 0xCC65AB42u);
    EXPECT_EQ(v.header, kHeader1);
    EXPECT_EQ(v.periodFlag, 0);
    EXPECT_EQ(v.periodCount, 0);
    EXPECT_FALSE(v.frame);
    EXPECT_EQ(v.areaCount, 1);
    ASSERT_EQ(v.areas.size(), 1u);
    const AreaView& a = v.areas[0];
    EXPECT_EQ(a.offset, 27u);
    EXPECT_EQ(a.length, 31u);
    EXPECT_TRUE(a.decoded);
    EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(a.width, 8);
    EXPECT_EQ(a.height, 2);
    EXPECT_EQ(a.thickness, 0);
    EXPECT_EQ(a.xOffset, 0);
    ASSERT_EQ(a.pages.size(), 1u);
    const PageView& p = a.pages[0];
    EXPECT_EQ(p.headerLength, 15u);
    EXPECT_EQ(p.params, fromHex("00 01 02 03 04 05 06 08 00 00 00 00 00"));
    EXPECT_EQ(p.effect, 1);
    EXPECT_EQ(p.declaredWidth, 8);
    EXPECT_EQ(p.pixels, fromHex("00 FF"));
    ASSERT_TRUE(p.image);
    expectFixturePage(*p.image);
}

TEST(SimProgramFile, TwoPeriodsOf74Bytes) {
    const Bytes file = cat({fromHex("00 01 00 00 00 00 01 00*12"), fromHex("01 01 02 03 04 05 06 07 08 09 0A 0B 0C"),
                            fromHex("00 00 01 1F 00 00 00"), kPictureRecord, fromHex("7A 35 CB 8A")});
    ASSERT_EQ(file.size(), 74u);
    const ProgramView v = decodeProgramFileG5(file, screen(1, 0), "P001");
    ASSERT_TRUE(v.ok()) << errorsOf(v);
    EXPECT_EQ(v.periodFlag, 1);
    EXPECT_EQ(v.periodCount, 2);
    ASSERT_EQ(v.periods.size(), 2u);
    EXPECT_EQ(v.periods[0], fromHex("01 02 03 04 05 06"));
    EXPECT_EQ(v.periods[1], fromHex("07 08 09 0A 0B 0C"));
    ASSERT_EQ(v.areas.size(), 1u);
    ASSERT_EQ(v.areas[0].pages.size(), 1u);
    expectFixturePage(*v.areas[0].pages[0].image);
}

TEST(SimProgramFile, EmptyProgramsOf27And43Bytes) {
    const ProgramView empty =
        decodeProgramFileG5(fromHex("00 07 00 00 00 00*14 00 00 00 00 04 1A 79 17"), screen(2, 0), "P007");
    ASSERT_TRUE(empty.ok()) << errorsOf(empty);
    EXPECT_EQ(empty.areaCount, 0);
    EXPECT_TRUE(empty.areas.empty());
    EXPECT_TRUE(programImages(empty).empty());

    const Bytes file43 = fromHex(
        "00 50 30 30 30 00 00 01 00 00 FF FF FF 12 12 FF FF 12 12 00 00 00 01 0C 00 00 00 "
        "00 AF 03 00 00 50 00 50 00 00 00 00 D2 D1 F9 A4");
    ASSERT_EQ(file43.size(), 43u);
    const ProgramView v = decodeProgramFileG5(file43, screen(2, 0, 2), "P000");
    ASSERT_TRUE(v.ok()) << errorsOf(v);
    ASSERT_EQ(v.areas.size(), 1u);
    EXPECT_EQ(v.areas[0].x, 943);
    EXPECT_EQ(v.areas[0].width, 80);
    EXPECT_EQ(v.areas[0].height, 80);
    EXPECT_TRUE(v.areas[0].pages.empty());
    EXPECT_TRUE(programImages(v).empty());  // no page, so no screen either
}

// Area at x 7, 10 x 4, a 10 x 1 frame picture packed at x 0 (00 3F), the
// fixture page 8 x 2 at x offset 8.
const Bytes kFramedRecord = fromHex(
    "00 07 00 00 00 0A 00 04 00 01 11 12 13 14 15 16 00 3F 01 00 0F 00 00 00 "
    "00 01 02 03 04 05 06 08 00 00 00 00 00 00 FF");

TEST(SimProgramFile, AreaFrameOf39BytesReadsAsThicknessOne) {
    ASSERT_EQ(kFramedRecord.size(), 39u);
    const auto readings = frameReadingsG5(kFramedRecord, screen(1, 0));
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0].thickness, 1);
    EXPECT_EQ(readings[0].frameBytes, 2u);
    EXPECT_EQ(readings[0].pages, 1u);

    const Bytes file = withCrc(cat({kHeader1, fromHex("00 00 00 01 27 00 00 00"), kFramedRecord}));
    EXPECT_EQ(Bytes(file.end() - 4, file.end()), fromHex("59 33 FD F3"));
    const ProgramView v = decodeProgramFileG5(file, screen(1, 0), "P001");
    ASSERT_TRUE(v.ok()) << errorsOf(v);
    ASSERT_EQ(v.areas.size(), 1u);
    const AreaView& a = v.areas[0];
    EXPECT_EQ(a.thickness, 1);
    EXPECT_EQ(a.xOffset, 8);
    EXPECT_EQ(a.drawWidth, 8);
    EXPECT_EQ(a.drawHeight, 2);
    ASSERT_TRUE(a.frame);
    EXPECT_EQ(a.frame->block, fromHex("01 11 12 13 14 15 16"));
    EXPECT_EQ(a.frame->pixels, fromHex("00 3F"));
    EXPECT_EQ(a.frame->height, 1);
    EXPECT_EQ(a.frame->paddedWidth, 16);
    ASSERT_TRUE(a.frame->image);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(a.frame->image->at(x, 0)[0], x < 10 ? 255 : 0) << x;
    ASSERT_EQ(a.pages.size(), 1u);
    expectFixturePage(*a.pages[0].image);

    // In place: the page sits inside the frame at (8, 1) of a 17 x 4 screen.
    const auto images = programImages(v);
    std::vector<std::string> names;
    for (const auto& i : images) names.push_back(i.first);
    EXPECT_EQ(names, (std::vector<std::string>{"area0-page0.png", "area0-frame.png", "screen.png"}));
    const RgbaImage& s = images.back().second;
    ASSERT_EQ(s.width, 17);
    ASSERT_EQ(s.height, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 17; ++x) {
            const bool red = y == 1 && x >= 8 && x < 16;
            EXPECT_EQ(s.at(x, y)[0], red ? 255 : 0) << x << "," << y;
            EXPECT_EQ(s.at(x, y)[3], 255);
        }
    }
}

TEST(SimProgramFile, ProgramFrameIsShownAsOneRow) {
    // Colour 2, mode 0: a frame of 4 bytes is 16 pixels in one row; group
    // bytes green then red: red over the first 8, green over the next 8.
    const Bytes file = withCrc(cat({kHeader1, fromHex("00 05 01 02 03 04 05 06 FF 00 00 FF 00 00")}));
    const ProgramView v = decodeProgramFileG5(file, screen(2, 0), "P001");
    ASSERT_TRUE(v.ok()) << errorsOf(v);
    ASSERT_TRUE(v.frame);
    EXPECT_EQ(v.frame->block, fromHex("05 01 02 03 04 05 06"));
    EXPECT_EQ(v.frame->pixels, fromHex("FF 00 00 FF"));
    EXPECT_EQ(v.frame->paddedWidth, 16);
    ASSERT_TRUE(v.frame->image);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(v.frame->image->at(x, 0)[0], x < 8 ? 255 : 0) << x;
        EXPECT_EQ(v.frame->image->at(x, 0)[1], x < 8 ? 0 : 255) << x;
    }
}

TEST(SimProgramFile, AmbiguousAndMissingReadingsAreErrors) {
    struct Case {
        const char* what;
        Bytes file;
        const char* error;
    } cases[] = {
        // Period 2 starts with 07: one period and a frame from there, or two
        // periods and a frame after them, both end at the CRC.
        {"periods or frame", withCrc(cat({fromHex("00 01 00 00 00 00 01 00*12 01"), fromHex("01 02 03 04 05 06 07 08 09 0A 0B 0C"),
                                          fromHex("01 00 00 00 00 00 00 AA BB 00 00")})),
         "2 readings"},
        // Three bytes cannot be periods; nothing else fits.
        {"no period count", withCrc(cat({kHeader1, fromHex("01 01 02 03 00 00 00")})), "no period count"},
        // The record claims one byte more than there is.
        {"record too long", withCrc(cat({kHeader1, fromHex("00 00 00 01 20 00 00 00"), kPictureRecord})),
         "no frame size"},
        {"period flag", withCrc(cat({kHeader1, fromHex("02 00 00 00")})), "period flag 2"},
        {"background", withCrc(cat({kHeader1, fromHex("00 00 05 00")})), "background byte is 5"},
        {"short", withCrc(fromHex("00 01 02")), "too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramView v = decodeProgramFileG5(c.file, screen(1, 0), "P001");
        ASSERT_FALSE(v.ok());
        EXPECT_NE(errorsOf(v).find(c.error), std::string::npos) << errorsOf(v);
        EXPECT_TRUE(v.crcOk);
    }
}

TEST(SimProgramFile, RecordFaultsAreErrors) {
    auto fileWith = [](const Bytes& rec) {
        return withCrc(cat({kHeader1, fromHex("00 00 00 01"), le32(static_cast<uint32_t>(rec.size())), rec}));
    };
    auto edit = [](Bytes rec, size_t at, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) rec[at++] = b;
        return rec;
    };
    // A 3-byte page where 8 x 2 packs to 2, with the header saying so.
    const Bytes longPage = cat({fromHex("00 00 00 00 00 08 00 02 00 00 01 00 10 00 00 00"),
                                fromHex("00 01 02 03 04 05 06 08 00 00 00 00 00 00 FF FF")});
    struct Case {
        const char* what;
        Bytes rec;
        ScreenFormat f;
        const char* error;
    } cases[] = {
        {"page length", longPage, screen(1, 0), "3 pixel bytes, but 8 x 2 at x 0 packs to 2"},
        {"other screen", kPictureRecord, screen(2, 0), "2 pixel bytes, but 8 x 2 at x 0 packs to 4"},
        {"parameter bytes", edit(kPictureRecord, 25, {1}), screen(1, 0), "parameter bytes 9-12"},
        {"header below 13", edit(kPictureRecord, 12, {0x0C}), screen(1, 0), "below 13"},
        // 5 pixels at x 3: the byte is 3 padding bits then 5 pixels; 60 lights one padding bit.
        {"lit padding", cat({fromHex("00 03 00 00 00 05 00 01 00 00 01 00 0E 00 00 00"),
                             fromHex("00 01 02 03 04 05 06 05 00 00 00 00 00 60")}),
         screen(1, 0), "1 padding bits are lit"},
        {"frame flag", edit(kPictureRecord, 9, {2}), screen(1, 0), "frame flag 2"},
        {"no frame reading", edit(kFramedRecord, 20, {0x10}), screen(1, 0), "no frame thickness"},
        {"kind", edit(kPictureRecord, 0, {7}), screen(1, 0), "kind 7"},
        {"pages without room", fromHex("00 00 00 00 00 00 00 02 00 00 01 00 0D 00 00 00 00*13"), screen(1, 0),
         "no drawing room"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramView v = decodeProgramFileG5(fileWith(c.rec), c.f, "P001");
        ASSERT_FALSE(v.ok());
        EXPECT_NE(errorsOf(v).find(c.error), std::string::npos) << errorsOf(v);
    }
    // Clock and sensor records are read as such: a picture record under their
    // kinds is a finding.
    for (uint8_t kind : {2, 3, 4}) {
        const ProgramView v = decodeProgramFileG5(fileWith(edit(kPictureRecord, 0, {kind})), screen(1, 0), "P001");
        EXPECT_FALSE(v.ok()) << int(kind);
        EXPECT_TRUE(v.areas[0].decoded);
    }
}

// 16 x 1 area, colour 1, three pages: all lit, every other pixel lit, and a
// partial page whose declared width is 5.
Bytes scrollRecord(uint8_t effect, const Bytes& last) {
    Bytes rec = fromHex("00 00 00 00 00 10 00 01 00 00 03 00");
    const Bytes pages[3] = {fromHex("00 00"), fromHex("55 55"), last};
    const uint16_t widths[3] = {16, 16, 5};
    for (int k = 0; k < 3; ++k) {
        const Bytes params = {0, effect, 0, 0, 0, 0, 0, uint8_t(widths[k]), 0, 0, 0, 0, 0};
        rec = cat({rec, le32(15), params, pages[k]});
    }
    return rec;
}

std::string redRow(const RgbaImage& img) {
    std::string s;
    for (int x = 0; x < img.width; ++x) s += img.at(x, 0)[0] ? '#' : '.';
    return s;
}

TEST(SimProgramFile, StripsOfScrollingAreas) {
    struct Case {
        uint8_t effect;
        Bytes last;
        const char* strip;
    } cases[] = {
        // Effect 4: pages in order, the partial one cut from the left.
        {4, fromHex("07 FF"), "################" "#.#.#.#.#.#.#.#." "#####"},
        // Effect 38: pages in reverse, the partial one cut from the right.
        {38, fromHex("FF E0"), "#####" "#.#.#.#.#.#.#.#." "################"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.effect));
        const Bytes rec = scrollRecord(c.effect, c.last);
        const Bytes file = withCrc(cat({kHeader1, fromHex("00 00 00 01"), le32(uint32_t(rec.size())), rec}));
        const ProgramView v = decodeProgramFileG5(file, screen(1, 0), "P001");
        ASSERT_TRUE(v.ok()) << errorsOf(v);
        const auto images = programImages(v);
        ASSERT_EQ(images.size(), 5u);
        EXPECT_EQ(images[3].first, "area0-strip.png");
        EXPECT_EQ(images[3].second.height, 1);
        EXPECT_EQ(redRow(images[3].second), c.strip);
        EXPECT_EQ(images[4].first, "screen.png");
        EXPECT_EQ(redRow(images[4].second), "################");
    }
}

}  // namespace

// The simulator's reading of generation-6 program files and their data files,
// on files built by hand: the three-area program, every check it makes, the
// readings of periods and frames the file does not count, and its pictures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cardsim/Codec.h"
#include "cardsim/ProgramFileG5.h"
#include "cardsim/ProgramFileG6.h"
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

// Colour mode 2 on a 0x0062 card: 32-pixel words, red in the first plane.
const ScreenFormat kScreen62 = screen(2, 4, 1);

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

Bytes withCrc(Bytes b) {
    const Bytes c = le32(crc32IsoHdlc(b));
    b.insert(b.end(), c.begin(), c.end());
    return b;
}

Bytes withoutCrc(const Bytes& b) { return Bytes(b.begin(), b.end() - 4); }

std::string errorsOf(const ProgramView& v) {
    std::string s;
    for (const auto& e : v.errors) s += e + "\n";
    return s;
}

// The three areas of program 7 on screen (2, 0x0062, 1): a kind-11 colour
// background 32 x 8 at 0,0 (colour 3, extra 34 12 56), a kind-0 area at 0,8
// with the sound 10..1F "ABCDE" and two pictures (red with width 32 and
// display byte 5, green with width 0 and byte 6), a kind-7 background at
// 0,16 whose page attributes are (2, 3, 500).
const Bytes kRecord1 = fromHex(
    "0B 00 00 00 00 20 00 08 00 00 34 12 56 00 00 00 00 00 00 01 00 "
    "1A 00 00 00 00 01 02 03 04 05 06 20 00 00 09 00*7 0E 00 00 00 40 00 00 00");
const Bytes kRecord2 = fromHex(
    "00 00 00 08 00 20 00 08 00 00 00 00 00 "
    "01 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 05 00 00 00 41 42 43 44 45 "
    "00 00 00 00 00 02 00 "
    "1A 00 00 00 00*7 20 00 00 05 00*7 4E 00 00 00 40 00 00 00 "
    "1A 00 00 00 00*7 00 00 00 06 00*7 8E 00 00 00 40 00 00 00");
const Bytes kRecord3 = fromHex(
    "07 00 00 10 00 20 00 08 00 00 66 00*8 01 00 "
    "00 00 00 00 00 02 00 03 F4 01 00 20 00 00*9 CE 00 00 00 40 00 00 00");

Bytes programOf(const Bytes& headerEtc, const std::vector<Bytes>& records) {
    Bytes b = headerEtc;
    for (const Bytes& r : records) b = cat({b, le32(static_cast<uint32_t>(r.size())), r});
    return withCrc(b);
}

// Header of program 7, no periods, no frame, background 1, three areas.
const Bytes kHead7 = fromHex("00 07 00 00 00 00*24 00 00 01 03");
const Bytes kProgram = programOf(kHead7, {kRecord1, kRecord2, kRecord3});
// Pages: yellow (both planes lit), red, green, and the blue picture of the
// kind-7 background, which packs as red on this screen.
const Bytes kData = withCrc(fromHex("09 44 30 30 37 00*8 00*64 00*32 FF*32 FF*32 00*32 00*32 FF*32"));

ProgramView decode(const Bytes& program, const Bytes& data, const ScreenFormat& f = kScreen62) {
    return decodeProgramFileG6(program, data, f, "P007");
}

void expectColour(const std::optional<RgbaImage>& img, uint8_t r, uint8_t g, uint8_t b) {
    ASSERT_TRUE(img);
    for (int y = 0; y < img->height; ++y) {
        for (int x = 0; x < img->width; ++x) {
            const uint8_t* p = img->at(x, y);
            ASSERT_EQ(p[0], r) << x << "," << y;
            ASSERT_EQ(p[1], g) << x << "," << y;
            ASSERT_EQ(p[2], b) << x << "," << y;
            ASSERT_EQ(p[3], 255);
        }
    }
}

TEST(SimProgramFileG6, TheHandWorkedFilesCarryTheirCrcs) {
    ASSERT_EQ(kProgram.size(), 257u);
    ASSERT_EQ(kData.size(), 273u);
    EXPECT_EQ(get32(kProgram, 253), 0x7C2AF2DAu);
    EXPECT_EQ(get32(kData, 269), 0x871EF39Fu);
}

TEST(SimProgramFileG6, TheThreeAreaProgramDecodesWithItsPages) {
    const ProgramView v = decode(kProgram, kData);
    ASSERT_TRUE(v.ok()) << errorsOf(v);
    EXPECT_EQ(v.generation, 6);
    EXPECT_EQ(v.dataName, "D007");
    EXPECT_TRUE(v.crcOk);
    EXPECT_TRUE(v.dataCrcOk);
    EXPECT_EQ(v.header.size(), 29u);
    EXPECT_EQ(v.periodFlag, 0);
    EXPECT_FALSE(v.frame);
    EXPECT_EQ(v.background, 1);
    EXPECT_EQ(v.areaCount, 3);
    ASSERT_EQ(v.areas.size(), 3u);

    const AreaView& bg = v.areas[0];
    EXPECT_EQ(bg.kind, 11);
    EXPECT_EQ(bg.extra, fromHex("34 12 56"));
    EXPECT_FALSE(bg.hasSound);
    ASSERT_EQ(bg.pages.size(), 1u);
    EXPECT_EQ(bg.pages[0].headerLength, 26u);
    EXPECT_EQ(bg.pages[0].params, fromHex("00 01 02 03 04 05 06 20 00 00 09 00*7"));
    EXPECT_EQ(bg.pages[0].dataOffset, 14u);
    expectColour(bg.pages[0].image, 255, 255, 0);

    const AreaView& text = v.areas[1];
    EXPECT_EQ(text.kind, 0);
    EXPECT_EQ(text.y, 8);
    EXPECT_TRUE(text.hasSound);
    EXPECT_EQ(text.soundSettings, fromHex("10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F"));
    EXPECT_EQ(text.soundText, bytesOf("ABCDE"));
    ASSERT_EQ(text.pages.size(), 2u);
    EXPECT_EQ(text.pages[0].declaredWidth, 32);
    EXPECT_EQ(text.pages[1].declaredWidth, 0);  // the caller's display bytes travel as they are
    EXPECT_EQ(text.pages[0].dataOffset, 78u);
    EXPECT_EQ(text.pages[1].dataOffset, 142u);
    expectColour(text.pages[0].image, 255, 0, 0);
    expectColour(text.pages[1].image, 0, 255, 0);

    const AreaView& gradient = v.areas[2];
    EXPECT_EQ(gradient.kind, 7);
    EXPECT_EQ(gradient.attributes, fromHex("66 00*8"));
    ASSERT_EQ(gradient.pages.size(), 1u);
    EXPECT_EQ(gradient.pages[0].headerLength, 0u);
    EXPECT_EQ(gradient.pages[0].dataOffset, 206u);
    EXPECT_EQ(gradient.drawWidth, 32);
    expectColour(gradient.pages[0].image, 255, 0, 0);
}

TEST(SimProgramFileG6, PicturesPutTheBackgroundsFirstOnTheScreen) {
    // A red picture area listed before the yellow background it lies on.
    const Bytes text = fromHex(
        "00 00 00 00 00 20 00 08 00 00 00 00 00 00 00*5 01 00 "
        "1A 00 00 00 00*7 20 00 00 05 00*7 0E 00 00 00 40 00 00 00");
    ASSERT_EQ(text.size(), 51u);
    Bytes colour = kRecord1;
    colour[43] = 0x4E;  // its page after the picture, at offset 78
    const Bytes program = programOf(fromHex("00 07 00 00 00 00*24 00 00 01 02"), {text, colour});
    const Bytes data = withCrc(fromHex("09 44 30 30 37 00*8 00*32 FF*32 00*64"));
    const ProgramView v = decode(program, data);
    ASSERT_TRUE(v.ok()) << errorsOf(v);
    const auto images = programImages(v);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].first, "area0-page0.png");
    EXPECT_EQ(images[1].first, "area1-page0.png");
    EXPECT_EQ(images[2].first, "screen.png");
    const RgbaImage& s = images[2].second;
    ASSERT_EQ(s.width, 32);
    ASSERT_EQ(s.height, 8);
    EXPECT_EQ(s.at(5, 5)[0], 255);
    EXPECT_EQ(s.at(5, 5)[1], 0);  // the red picture, not the yellow background
}

// Every check, one fault each; both CRCs are made to fit again, so the fault
// itself is what the card finds.
struct Fault {
    const char* what;
    std::function<void(Bytes& program, Bytes& data)> apply;  // on the files without their CRCs
    const char* error;                                      // part of the first error
};

TEST(SimProgramFileG6, EveryCheckFindsItsFault) {
    const size_t r1 = 29 + 4 + 4;            // record 1 in the program file
    const size_t r2 = r1 + 51 + 4;           // record 2
    const size_t r3 = r2 + 106 + 4;          // record 3
    const std::vector<Fault> faults = {
        {"a gap before the last resource",
         [&](Bytes& p, Bytes& d) {
             d.insert(d.begin() + 205, 0xFF);
             p[r3 + 43] = 0xCF;
         },
         "area 2: page 0: offset 207 puts its bytes at data file byte 206, leaving a gap of 1 bytes"},
        {"overlapping pages", [&](Bytes& p, Bytes&) { p[r2 + 98] = 0x8D; }, "inside the resources before it"},
        {"unused bytes before the CRC", [&](Bytes&, Bytes& d) { d.push_back(0); },
         "the resources end at data file byte 269, 1 bytes before its CRC at byte 270"},
        {"a wrong attribute", [&](Bytes& p, Bytes&) { p[r3 + 10] = 0x65; },
         "area 2: attribute byte 101, but kind 7 takes 102"},
        {"a picture background with the gradient's attribute", [&](Bytes& p, Bytes&) { p[r3] = 5; },
         "area 2: attribute byte 102, but kind 5 takes 101"},
        {"a page head of 27", [&](Bytes& p, Bytes&) { p[r1 + 21] = 27; }, "area 0: page 0: head 27, not 26"},
        {"a background page head of 26", [&](Bytes& p, Bytes&) { p[r3 + 21] = 26; }, "area 2: page 0: head 26, not 0"},
        {"a background page narrower than its area", [&](Bytes& p, Bytes&) { p[r3 + 32] = 31; },
         "area 2: page 0: width 31 in its parameters, not the area width 32"},
        {"a page length the geometry does not give",
         [&](Bytes& p, Bytes& d) {
             p[r1 + 47] = 0x3F;
             d.erase(d.begin() + 13);  // the pages still tile
         },
         "area 0: page 0: 63 bytes, but 32 x 8 at x 0 packs to 64"},
        {"non-zero bytes before the page count", [&](Bytes& p, Bytes&) { p[r1 + 16] = 1; },
         "area 0: the five bytes before the page count are 00 00 01 00 00, not 0"},
        {"a sound flag of 2", [&](Bytes& p, Bytes&) { p[r2 + 13] = 2; }, "area 1: sound flag 2, not 0 or 1"},
        {"background byte 0 with a kind-11 area", [&](Bytes& p, Bytes&) { p[31] = 0; },
         "background byte 0, but a kind-11 area is listed"},
        {"background byte 1 without one", [&](Bytes& p, Bytes&) { p[r1] = 0; },
         "background byte 1, but no kind-11 area is listed"},
        {"a kind the card does not know", [&](Bytes& p, Bytes&) { p[r1] = 12; },
         "area 0: kind 12 is not an area of a generation-6 program"},
        {"program number 8 stored as P007", [&](Bytes& p, Bytes&) { p[1] = 8; },
         "program number 8 gives \"P008\", but the file is stored as \"P007\""},
        {"a data file of another name", [&](Bytes&, Bytes& d) { d[4] = '8'; },
         "data file: names itself \"D008\", not \"D007\""},
        {"a data file of type 0", [&](Bytes&, Bytes& d) { d[0] = 0; }, "data file: type byte 0, not 9"},
        {"non-zero bytes in the data head", [&](Bytes&, Bytes& d) { d[12] = 1; },
         "data file: bytes 5-12 are 00 00 00 00 00 00 00 01, not 0"},
        {"a frame block with bytes after the six", [&](Bytes& p, Bytes&) {
             // Program frame {1, six, 7 x 0} with one non-zero byte, 8 frame bytes (one 32-pixel group, 2 planes).
             p.insert(p.begin() + 30, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
             p[30] = 1;
             p[37] = 5;
         },
         "frame block 01 00 00 00 00 00 00 05 00 00 00 00 00 00 is not {1, 6 bytes, 7 x 0}"},
        {"a record shorter than its pages", [&](Bytes& p, Bytes&) { p[r1 + 19] = 2; },
         "area 0: 2 pages take 60 bytes of page heads, but 30 bytes follow the page count"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        Bytes p = withoutCrc(kProgram), d = withoutCrc(kData);
        f.apply(p, d);
        const ProgramView v = decode(withCrc(p), withCrc(d));
        ASSERT_FALSE(v.ok());
        EXPECT_NE(v.errors.front().find(f.error), std::string::npos) << errorsOf(v);
    }
}

TEST(SimProgramFileG6, CrcsThatDoNotFitAreErrors) {
    Bytes p = kProgram, d = kData;
    p[100] ^= 1;
    d[100] ^= 1;
    const ProgramView v = decode(p, d);
    EXPECT_FALSE(v.crcOk);
    EXPECT_FALSE(v.dataCrcOk);
    EXPECT_NE(errorsOf(v).find("data file: it does not end with the CRC-32"), std::string::npos) << errorsOf(v);
}

// Periods and the program frame: 2 periods and a frame of one 32-pixel group
// in two planes (8 bytes) give exactly one reading.
TEST(SimProgramFileG6, PeriodsAndFrameHaveOneReading) {
    const Bytes file = withCrc(fromHex(
        "00 07 00*27 01 "
        "01 02 03 04 05 06 11 12 13 14 15 16 "
        "01 0A 0B 0C 0D 0E 0F 00*7 FE FF FF FF FF FF FF FF "
        "00 00"));
    const ProgramView v = decode(file, withCrc(fromHex("09 44 30 30 37 00*8")));
    ASSERT_TRUE(v.ok()) << errorsOf(v);
    EXPECT_EQ(v.periodCount, 2);
    ASSERT_EQ(v.periods.size(), 2u);
    EXPECT_EQ(v.periods[1], fromHex("11 12 13 14 15 16"));
    ASSERT_TRUE(v.frame);
    EXPECT_EQ(v.frame->block, fromHex("01 0A 0B 0C 0D 0E 0F 00*7"));
    EXPECT_EQ(v.frame->pixels.size(), 8u);
    EXPECT_EQ(v.frame->paddedWidth, 32);
    ASSERT_TRUE(v.frame->image);
    EXPECT_EQ(v.frame->image->at(31, 0)[0], 255);  // the one lit red bit, the last in the row
    EXPECT_EQ(v.frame->image->at(30, 0)[0], 0);
}

// In colour mode 1 with 8-pixel groups a frame byte is a frame size of its
// own, so frame pixels can hide a second chain of records: the reading whose
// records read cleanly wins, and two clean readings are an error.
TEST(SimProgramFileG6, TwoReadingsAreAnErrorAndOneCleanReadingWins) {
    auto fileWith = [](const Bytes& record) {
        // Frame pixels AA, then at F = 1 "00 01 L 00 00 00" and the L record
        // bytes, whose last two are 00 00 and end the file: one record. At
        // F = 7 + L - 2 the file ends with background 0 and count 0.
        Bytes b = fromHex("00 07 00*27 00 01 01 02 03 04 05 06 00*7 AA 00 01 00 00 00 00");
        b[b.size() - 4] = static_cast<uint8_t>(record.size());
        b = cat({b, record});
        return withCrc(b);
    };
    Bytes picture = fromHex("00 00 00 00 00 08 00 01 00 00 00 00");
    picture[0] = 0x63;
    const Bytes data = withCrc(fromHex("09 44 30 30 37 00*8"));
    const ScreenFormat single = screen(1, 0);
    const ProgramView clean = decode(fileWith(picture), data, single);
    ASSERT_TRUE(clean.ok()) << errorsOf(clean);
    ASSERT_TRUE(clean.frame);
    EXPECT_EQ(clean.frame->pixels.size(), 17u);
    EXPECT_TRUE(clean.areas.empty());

    // A sensor record without glyphs reads cleanly too.
    const Bytes sensor = fromHex("03 00 00 00 00 50 00 10 00 00 00 0A 65 00 01 00 01 00 00*4 00*3 01 00 "
                                 "00 00 00 01 00 00 00 00 00*4 00 00 0E 00 00 00 00*4");
    ASSERT_EQ(sensor.size(), 49u);
    const ProgramView two = decode(fileWith(sensor), data, single);
    ASSERT_FALSE(two.ok());
    EXPECT_NE(two.errors.front().find("2 readings of the periods and frame fit the file"), std::string::npos)
        << errorsOf(two);
    const ProgramView none = decode(withCrc(fromHex("00 07 00*27 00 00 00 01")), data);
    ASSERT_FALSE(none.ok());
    EXPECT_NE(none.errors.front().find("no frame size lets the area records end at the CRC"), std::string::npos);
}

// An area frame of thickness 1 around a 32 x 8 area at x 0: 8 frame bytes,
// pages of the 30 x 6 drawing rectangle at x 1 (2 planes x 6 rows x 4 bytes).
TEST(SimProgramFileG6, AnAreaFrameIsReadByThePagesItLeaves) {
    const Bytes record = fromHex(
        "00 00 00 00 00 20 00 08 00 01 01 02 03 04 05 06 00*7 00 00 00 00 00 00 00 00 "
        "00 00 00 00 00 00 00 00 00 01 00 "
        "1A 00 00 00 00*18 0E 00 00 00 30 00 00 00");
    const Bytes program = programOf(fromHex("00 07 00 00 00 00*24 00 00 00 01"), {record});
    Bytes page(48, 0xFF);
    // One 32-bit word per row and plane, its first pixel in bit 31 (byte 3,
    // bit 7): the lead pixel. Bit 6 is the area's first pixel, lit (0).
    for (int plane = 0; plane < 2; ++plane) {
        for (int row = 0; row < 6; ++row) page[plane * 24 + row * 4 + 3] = 0xBF;
    }
    const Bytes data = withCrc(cat({fromHex("09 44 30 30 37 00*8"), page}));
    const ProgramView v = decode(program, data);
    ASSERT_TRUE(v.ok()) << errorsOf(v);
    const AreaView& a = v.areas[0];
    EXPECT_EQ(a.thickness, 1);
    EXPECT_EQ(a.xOffset, 1);
    EXPECT_EQ(a.drawWidth, 30);
    EXPECT_EQ(a.drawHeight, 6);
    ASSERT_TRUE(a.frame);
    EXPECT_EQ(a.frame->pixels.size(), 8u);
    ASSERT_EQ(a.pages.size(), 1u);
    ASSERT_TRUE(a.pages[0].image);
    EXPECT_EQ(a.pages[0].image->at(0, 5)[0], 255);  // yellow
    EXPECT_EQ(a.pages[0].image->at(0, 5)[1], 255);
    EXPECT_EQ(a.pages[0].image->at(1, 5)[0], 0);
}

TEST(SimProgramFileG6, NamesOfProgramsAndDataFiles) {
    EXPECT_EQ(programNameOf(7), "P007");
    EXPECT_EQ(programNameOf(999), "P999");
    EXPECT_EQ(programNameOf(1234), "1234");
    EXPECT_EQ(programNameOf(10000), "");
    EXPECT_EQ(dataNameOf("P234"), "D234");
    EXPECT_EQ(dataNameOf("1234"), "D234");  // shared with P234
    EXPECT_EQ(dataNameOf("P23"), "");
}

}  // namespace

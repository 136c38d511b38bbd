// Clock content, unit colours, month names and the dial picture.
#include <gtest/gtest.h>

#include <cairo.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ClockFixture.h"
#include "HexBytes.h"
#include "areas/MonthNamesRu.h"

using namespace clocktest;

namespace {

// 10 points are 13.33 pixels and go down to 13, while 11 points are 14.67 and go up to 15, so
// plain truncation would fail the last case.
TEST(ClockContentSetters, FontSizeIsPointsTimesFourThirdsRounded) {
    const std::vector<std::pair<uint16_t, double>> cases = {{9, 12}, {10, 13}, {0, 0}, {15, 20}, {11, 15}};
    for (auto [pt, px] : cases) {
        TimeArea a;
        ClockContent c = content(0, 0, 1, pt);
        ASSERT_EQ(a.ChangeContent(&c), 0);
        EXPECT_EQ(a.fontSize, px) << pt;
    }
}

// An area has either a font path or a font family: setting one clears the other. ChangeContent
// replaces the rest of the content and leaves the font as it was, which is why a null font is fine
// there.
TEST(ClockContentSetters, FontKindsAndWhatIsKept) {
    TimeArea a;
    ClockContent c = content(0, 0, 1, 12, 0, 0, kDejaVu);
    ASSERT_EQ(a.AddContentFontPath(&c), 0);
    EXPECT_EQ(a.m_fontPath, kDejaVu);
    EXPECT_TRUE(a.m_fontFamily.empty());
    c.font = nullptr;  // ChangeContent never reads it
    c.color = 0x123456;
    ASSERT_EQ(a.ChangeContent(&c), 0);
    EXPECT_EQ(a.m_fontPath, kDejaVu);
    EXPECT_EQ(a.m_nUnitColor, 0x123456u);
    c.font = "DejaVu Sans";
    ASSERT_EQ(a.AddContent(&c), 0);
    EXPECT_EQ(a.m_fontFamily, "DejaVu Sans");
    EXPECT_TRUE(a.m_fontPath.empty());
    EXPECT_EQ(std::memcmp(&a.m_content, &c, 37), 0) << "all 37 bytes kept";
}

// Formats are range-checked just for parts that are shown, so 99 passes on a hidden date or time.
// The upper date limit is 7 on generation 5 and 8 on generation 6.
TEST(ClockContentSetters, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        int dateShown, dateFormat, timeShown, timeFormat;
        bool gen6;
        int result;
    };
    const std::vector<Case> cases = {
        {"date 9", 1, 9, 0, 0, true, -1},      {"date -1", 1, -1, 0, 0, true, -1},
        {"time 6", 0, 0, 1, 6, true, -1},      {"time -1", 0, 0, 1, -1, false, -1},
        {"date 8 on gen 5", 1, 8, 0, 0, false, -1}, {"date 8 on gen 6", 1, 8, 0, 0, true, 0},
        {"hidden date 99", 0, 99, 1, 0, false, 0},  {"hidden time 99", 1, 0, 0, 99, false, 0},
        {"date 7 time 5", 1, 7, 1, 5, false, 0},
    };
    for (const Case& k : cases) {
        TimeArea g5;
        TimeArea_G6 g6;
        // The setters are called through the base type, so the wider date range of TimeArea_G6
        // must hold there too.
        TimeArea& a = k.gen6 ? static_cast<TimeArea&>(g6) : g5;
        // This accepted content is the state a refusal must leave: 9 points, 12 pixels, kDejaVu.
        // The next one asks for 30 points and kUming, so even a partly stored refusal shows up.
        ClockContent first = content(0, 0, 1, 9);
        ASSERT_EQ(a.AddContentFontPath(&first), 0);
        ClockContent c = content(0, 0, 1, 30, 0, 0, kUming);
        c.dateShown = static_cast<uint8_t>(k.dateShown);
        c.dateFormat = k.dateFormat;
        c.timeShown = static_cast<uint8_t>(k.timeShown);
        c.timeFormat = k.timeFormat;
        c.weekFormat = 77;  // week formats stay free
        // The three setters run on the same area in turn. That works for refused rows because
        // every refusal must leave the first content in place for the next setter.
        for (int setter = 0; setter < 3; ++setter) {
            const int r = setter == 0   ? a.AddContent(&c)
                          : setter == 1 ? a.AddContentFontPath(&c)
                                        : a.ChangeContent(&c);
            EXPECT_EQ(r, k.result) << k.name << " setter " << setter;
            if (k.result != 0) {
                EXPECT_EQ(a.fontSize, 12) << k.name;
                EXPECT_EQ(a.m_fontPath, kDejaVu) << k.name;
                EXPECT_EQ(a.m_content.fontSize, 9) << k.name;
            }
        }
    }
    TimeArea a;
    EXPECT_EQ(a.AddContent(nullptr), -1);
    EXPECT_EQ(a.AddContentFontPath(nullptr), -1);
    EXPECT_EQ(a.ChangeContent(nullptr), -1);
    ClockContent noFont = content(0, 0, 1);
    noFont.font = nullptr;
    EXPECT_EQ(a.AddContent(&noFont), -1);
    EXPECT_EQ(a.AddContentFontPath(&noFont), -1);
    // Neither the null contents nor the ones without a font may leave a size behind in a new area.
    EXPECT_EQ(a.fontSize, 0);
}

// group is the expected output in hex, with flag as its last byte.
struct ColourCase {
    int mode;
    uint16_t type;
    uint32_t code;
    uint8_t flag;
    std::string group;
};

// Three group layouts are covered. The 2-byte group has one bit per channel, red 1, green 2, blue
// 4; a channel counts from 0x81 up, so 0x818100 gives 03. When no channel of an RGB code reaches
// that, the result is 01 and not 00, as for 0x808080. RGB565 is written low byte first with red in
// the low bits. The 5-byte group is red, green, blue, a zero and the flag. Small codes such as 6
// name a colour directly and expand to full channels, here 00 FF FF.
TEST(ClockUnitColour, GroupByScreen) {
    const std::vector<ColourCase> cases = {
        {2, 0x0062, 0x808080, 0, "01 00"}, {2, 0x0062, 0x818181, 0, "07 00"},
        {2, 0x0062, 0x00FF80, 0, "02 00"}, {2, 0x0062, 5, 1, "05 01"},
        {1, 0x0051, 0x810000, 0, "01 00"}, {3, 0x0051, 0x000081, 0, "04 00"},
        {3, 0x0051, 0x818100, 0, "03 00"}, {3, 0x0051, 0x810081, 0, "05 00"},
        {3, 0x0051, 0x008181, 0, "06 00"}, {2, 0x0062, 0x000080, 0, "01 00"},
        {5, 0x0062, 0x818181, 1, "07 01"},  // any mode but 4 takes the 2-byte group
        {0, 0x0062, 3, 0, "03 00"},
        {4, 0x0066, 1, 1, "1F 00 01"},     {4, 0x0066, 7, 0, "FF FF 00"},
        {4, 0x0066, 0x808080, 0, "08 42 00"}, {4, 0x0066, 0, 0, "00 00 00"},
        {4, 0x0066, 0x123456, 0, "40 18 00"},
        {4, 0x0166, 0x123456, 1, "12 34 56 00 01"}, {4, 0x0166, 6, 0, "00 FF FF 00 00"},
        {4, 0x0062, 0x123456, 0, "12 34 56 00 00"},
    };
    for (const ColourCase& k : cases) {
        setScreenParams(k.mode, k.type, 1);
        TimeArea a;
        a.m_nUnitColor = k.code;
        uint8_t out[5] = {};
        const int n = a.GetUnitColor(out, k.flag);
        // n sets how many bytes are printed, so a wrong group length fails as surely as a wrong
        // byte.
        EXPECT_EQ(ToHex(out, static_cast<size_t>(n)), k.group)
            << "mode " << k.mode << " type " << std::hex << k.type << " code " << k.code;
    }
}

// The result depends on the screen. Outside mode 4 the code comes back unchanged, RGB values
// included. Full colour swaps red and blue, so 0x123456 becomes 0x563412, and small codes expand
// first: 3 gives 0x00FFFF. On RGB565, 0x123456 gives 0x1840, that is blue 3, green 2, red 0;
// cutting off the low bits alone would give 10, 13 and 2, so channels are darkened as well. The
// value matches the bytes 40 18 of the unit colour group.
TEST(ClockUnitColour, ConvertColorByScreen) {
    struct Case {
        int mode;
        uint16_t type;
        uint32_t code, value;
    };
    const std::vector<Case> cases = {
        {2, 0x0062, 5, 5},           {2, 0x0062, 0x123456, 0x123456},
        {4, 0x0166, 0x123456, 0x563412}, {4, 0x0166, 3, 0x00FFFF}, {4, 0x0166, 4, 0xFF0000},
        {4, 0x0166, 1, 0x0000FF},    {4, 0x0166, 0, 0},           {4, 0x0062, 6, 0xFFFF00},
        {4, 0x0066, 0x123456, 0x1840}, {4, 0x0066, 7, 0xFFFF},
    };
    for (const Case& k : cases) {
        setScreenParams(k.mode, k.type, 1);
        TimeArea_G6 a;
        EXPECT_EQ(a.ConvertColor(k.code), k.value) << std::hex << k.code << " on " << k.type;
    }
}

TEST(ClockMonthNames, GbkBytesAndFebruary) {
    // Lengths are in GBK bytes, two per letter and one per padding space: January is 2 spaces, 6
    // letters and 2 spaces, so 16, and February is 1 + 14 + 2 = 17.
    const size_t lengths[12] = {16, 17, 13, 16, 13, 13, 14, 16, 17, 17, 16, 16};
    for (size_t m = 0; m < 12; ++m) {
        const std::string& name = g_monthNamesRu[m];
        EXPECT_EQ(name.size(), lengths[m]) << m + 1;
        for (size_t i = 0; i < name.size(); ++i) {
            const uint8_t b = static_cast<uint8_t>(name[i]);
            if (b == ' ') continue;
            EXPECT_EQ(b, 0xA7) << "month " << m + 1 << " byte " << i;
            // Checked before the second byte is read, so a name cut in the middle of a letter
            // stops the test instead of reading past its end. The ++i below then steps over that
            // byte.
            ASSERT_LT(i + 1, name.size());
            const uint8_t second = static_cast<uint8_t>(name[++i]);
            EXPECT_TRUE(second >= 0xD1 && second <= 0xF1) << "month " << m + 1;
        }
    }
    EXPECT_EQ(ToHex(reinterpret_cast<const uint8_t*>(g_monthNamesRu[1].data()), 17),
              "20 A7 E6 A7 D6 A7 D3 A7 E2 A7 D1 A7 DD A7 EE 20 20");
    CodeConvert conv;
    // GbkToUtf8 converts in place, so it gets a copy and the shared table stays in GBK.
    std::string utf8 = g_monthNamesRu[0];
    conv.GbkToUtf8(utf8);
    EXPECT_EQ(utf8, "  январь  ");
    utf8 = g_monthNamesRu[1];
    conv.GbkToUtf8(utf8);
    EXPECT_EQ(utf8, " февраль  ");
}

// A small PNG file written with cairo: a red square on a transparent field.
std::vector<uint8_t> redSquarePng(const char* path) {
    // A new image surface starts fully transparent, so the right half needs no drawing.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 4);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 4, 4);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path);
    cairo_surface_destroy(s);
    // The file is read back whole, so the caller has the same picture as bytes and under its path.
    // Removing the file is left to the caller.
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// PrepareData renders the background from the area's current settings. The result is returned as a
// copy, so a later PrepareData does not change it.
std::vector<uint8_t> dialBackground(TimeArea& a) {
    setHeader(a, 0, 0, 16, 8);
    a.PrepareData();
    return a.m_pBackground;
}

TEST(ClockDialPicture, BytesAndPathGiveOneBackground) {
    setScreenParams(1, 0x0051, 1);
    const std::vector<uint8_t> png = redSquarePng("dial.png");
    TimeArea byPath, byBytes;
    ASSERT_EQ(byPath.ChangeDialPic("dial.png"), 0);
    ASSERT_EQ(byBytes.ChangeDialPicAdd(png.data(), static_cast<int32_t>(png.size())), 0);
    // Deleted before either area is rendered. The area with a path opens its file during
    // PrepareData, so it is the one that must now fail.
    std::remove("dial.png");  // the bytes are kept in the area, no file needed
    EXPECT_EQ(byBytes.m_bAnalog, 1);
    EXPECT_EQ(byBytes.m_bDialPic, 1);
    // One bit per pixel makes 2 bytes a row and 16 in all. The picture is doubled in size, so its
    // 4 red columns become the 8 pixels of the first byte.
    const std::vector<uint8_t> bg = dialBackground(byBytes);
    // 16 x 8 from 8 x 4: the left half lit (0 bits), the right half dark.
    EXPECT_EQ(ToHex(bg), "00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF");
    // The message is printed while rendering, not by ChangeDialPic, so the capture encloses this
    // call. The area still gets a background of full size, all dark.
    testing::internal::CaptureStdout();
    const std::vector<uint8_t> missing = dialBackground(byPath);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Error:can't read the dial picture dial.png.\n");
    EXPECT_EQ(ToHex(missing), "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
}

TEST(ClockDialPicture, BadBytesChangeNothing) {
    const std::vector<uint8_t> png = redSquarePng("d.png");
    TimeArea a;
    const uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(a.ChangeDialPicAdd(nullptr, 10), -1);
    EXPECT_EQ(a.ChangeDialPicAdd(png.data(), 0), -1);
    EXPECT_EQ(a.ChangeDialPicAdd(png.data(), -5), -1);
    EXPECT_EQ(a.ChangeDialPicAdd(junk, 8), -1);
    // Losing 20 bytes takes the closing 12-byte IEND chunk and 8 bytes before it while the
    // signature stays valid, so checking the signature alone would not catch this.
    EXPECT_EQ(a.ChangeDialPicAdd(png.data(), static_cast<int32_t>(png.size()) - 20), -1);
    EXPECT_EQ(a.ChangeDialPic(nullptr), -1);
    EXPECT_EQ(a.m_bAnalog, 0);
    EXPECT_EQ(a.m_bDialPic, 0);
    EXPECT_TRUE(a.m_dialPng.empty());
    ASSERT_EQ(a.ChangeDialPicAdd(png.data(), static_cast<int32_t>(png.size())), 0);
    // A path is stored without being opened, so this returns 0 although the test never creates the
    // file.
    ASSERT_EQ(a.ChangeDialPic("other.png"), 0);  // a path replaces the bytes
    EXPECT_TRUE(a.m_dialPng.empty());
    EXPECT_EQ(a.m_dialPicPath, "other.png");
}

TEST(ClockDialPicture, RemovingItBringsTheDialBack) {
    setScreenParams(1, 0x0051, 1);
    const std::vector<uint8_t> png = redSquarePng("d2.png");
    TimeArea a;
    setHeader(a, 0, 0, 64, 32);
    const uint8_t hands[20] = {};
    const uint8_t colours[12] = {1};
    a.SetAnalogClock(hands, 0, colours);
    a.PrepareData();
    // The drawn dial is copied first as the reference. The check that the picture changed the
    // background keeps the last comparison from passing when the picture is ignored.
    const std::vector<uint8_t> dial = a.m_pBackground;
    a.ChangeDialPicAdd(png.data(), static_cast<int32_t>(png.size()));
    a.PrepareData();
    EXPECT_NE(a.m_pBackground, dial);
    a.RemoveDialPic();
    a.PrepareData();
    EXPECT_EQ(a.m_pBackground, dial);
    // RemoveDialPic drops the picture but leaves the analog clock on, otherwise no dial would be
    // drawn.
    EXPECT_EQ(a.m_bAnalog, 1);
}

TEST(ClockAnalogSetters, PreviewColourAndKeptBytes) {
    setScreenParams(4, 0x0166, 1);
    uint8_t hands[23];
    // Every byte holds its own index, so the kept bytes read as source offsets: 0 to 7, 11 to 13
    // and 17 to 19, 14 in all. Bytes 8 to 10 and 14 to 16 are skipped.
    for (int i = 0; i < 23; ++i) hands[i] = static_cast<uint8_t>(i);
    // Three 32-bit colours, low byte first: 0x123456 for the hour marks and the preview, 2 for the
    // minute marks and 3 for the circle.
    const uint8_t colours[12] = {0x56, 0x34, 0x12, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    TimeArea g5;
    TimeArea_G6 g6;
    EXPECT_EQ(g5.SetAnalogClock(nullptr, 0, colours), -1);
    EXPECT_EQ(g6.AddAnalogClock(hands, 0, nullptr), -1);
    // A refused call must not switch the area to an analog clock.
    EXPECT_EQ(g6.m_bAnalog, 0);
    ASSERT_EQ(g5.SetAnalogClock(hands, 1, colours), 0);
    ASSERT_EQ(g6.AddAnalogClock(hands, 1, colours), 0);
    for (TimeArea* a : {static_cast<TimeArea*>(&g5), static_cast<TimeArea*>(&g6)}) {
        EXPECT_EQ(ToHex(a->m_analogParams, 14), "00 01 02 03 04 05 06 07 0B 0C 0D 11 12 13");
        EXPECT_EQ(a->m_nPreviewColor, 0x123456u);
        EXPECT_EQ(a->m_nHourMarkColor, 0x123456u);
        EXPECT_EQ(a->m_nMinuteMarkColor, 2u);
        EXPECT_EQ(a->m_nCircleColor, 3u);
        EXPECT_EQ(a->m_nDialStyle, 1);
    }
}

}  // namespace

// Text and picture area pages: drawing rectangle and frames, empty sizes,
// rendered text by its properties, scroll windows and strips, pictures scaled
// onto the page, side files, and previews.
#include <gtest/gtest.h>

#include <cairo-ft.h>
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "PngFixtures.h"
#include "areas/PicturesArea.h"
#include "text/ScreenSettings.h"

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Packs position and size into the nine-byte block that setAreaHeader takes: a leading 0, then x,
// y, width and height, low byte first. A width of 300 becomes 2C 01.
void setHeader(PicturesArea& a, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    const uint8_t raw[9] = {0, uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8),
                            uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8)};
    a.setAreaHeader(raw);
}

// The braces zero the other fields, so a page template built here differs from an all-zero one in
// its effect code alone.
PageParamsG5 effect(uint8_t code) {
    PageParamsG5 p{};
    p.effect = code;
    return p;
}

// Size is in points, not pixels: 12 points come out as 16 pixels in the tests below. arrMode 0
// keeps the text on a single line and 1 breaks it into several.
TextStyle style(int32_t arrMode, uint16_t points, uint8_t alignH = 1, uint8_t alignV = 0) {
    TextStyle st{};
    st.arrMode = arrMode;
    st.fontSize = points;
    st.color = 1;
    st.alignH = alignH;
    st.alignV = alignV;
    return st;
}

// Returns what f prints to stdout. Captures cannot be nested, so f must not start one itself. An
// EXPECT that fails inside f still fails the test, but its message goes into the returned string
// instead of the console.
std::string captured(const std::function<void()>& f) {
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

size_t countOf(const std::string& s, const std::string& what) {
    size_t n = 0;
    // The search resumes one character after the last hit, not after the whole match, so
    // overlapping matches count too: "aa" is found twice in "aaa".
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) {
        ++n;
    }
    return n;
}

// Lit columns (any pixel with alpha) of an ARGB32 page: [first, last], or {-1, -1}.
std::pair<int, int> litColumns(const std::vector<uint8_t>& page, int w, int h) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // The top byte of an ARGB32 pixel is its alpha. Colour is ignored, so black text
            // counts as lit as long as it is not transparent.
            if ((pixelAt(page.data(), w, x, y) >> 24) != 0) {
                if (first < 0) {
                    first = x;
                }
                last = x;
                // One lit pixel settles the column. Because x only grows, the last assignment to
                // last is the rightmost lit column.
                break;
            }
        }
    }
    return {first, last};
}

// cairo's own ink extents of a text in DejaVuSans at px pixels, antialiasing off.
cairo_text_extents_t dejaVuExtents(const std::string& text, double px) {
    // Nothing is drawn here; the small surface exists only because cairo needs a context to
    // measure text.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(s);
    PicturesArea probe;
    setHeader(probe, 0, 0, 8, 8);
    // The probe area supplies the font, so the expected extents come from the same font setup as
    // the area under test. The "x" is only there to get the font path registered.
    probe.AddTxtFontPath("x", kDejaVu, style(0, 12), effect(0));
    probe.SetCairoFont(cr, false, false);
    // Set after the font so that px, and not the probe's 12 points, is the size measured.
    cairo_set_font_size(cr, px);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return e;
}

// Packed fields, read by value (gtest binds references).
uint16_t pagesOf(const OnePageImage& i) { return i.pageCount; }
uint32_t bytesOf(const OnePageImage& i) { return i.byteCount; }
const uint8_t* dataOf(const OnePageImage& i) { return i.pngData; }

class AreaPages : public ::testing::Test {
protected:
    // The screen settings live outside the area objects and are shared by the whole process, so
    // they are set again before each test instead of relying on what ran earlier.
    void SetUp() override { setScreenParams(1, 0x0051, 1); }
};

// The height of the frame picture is its thickness, taken off on both sides: 64 - 2 * 3 = 58 wide,
// 32 - 2 * 3 = 26 high, and x moves from 10 to 13.
TEST_F(AreaPages, FrameSetsTheDrawingRectangle) {
    writePngFixture("frame3.png", 64, 3, [](int, int) { return 0xFFFF0000u; });
    PicturesArea a;
    setHeader(a, 10, 0, 64, 32);
    const uint8_t block[7] = {0, 1, 2, 3, 4, 5, 6};
    ASSERT_EQ(a.AddFrame(block, "frame3.png"), 0);
    EXPECT_EQ(a.m_drawWidth, 58);
    EXPECT_EQ(a.m_drawHeight, 26);
    EXPECT_EQ(a.xOffset(), 13);
    EXPECT_EQ(a.frameThickness(), 3);
    // Byte 0 becomes 1 although the caller passed 0; the other six bytes are kept as given.
    const uint8_t expectBlock[7] = {1, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(std::vector<uint8_t>(a.frameBlock(), a.frameBlock() + 7),
              std::vector<uint8_t>(expectBlock, expectBlock + 7));

    // A second frame changes nothing.
    writePngFixture("frame5.png", 64, 5, [](int, int) { return 0xFFFF0000u; });
    EXPECT_EQ(a.AddFrame(block, "frame5.png"), 0);
    EXPECT_EQ(a.frameThickness(), 3);

    // Removing the frame gives back the full width and the original x offset, so the drawing
    // rectangle follows the frame in both directions.
    a.RemoveFrame();
    EXPECT_FALSE(a.hasFrame());
    EXPECT_EQ(a.m_drawWidth, 64);
    EXPECT_EQ(a.xOffset(), 10);
}

// A failed AddFrame must leave no trace: were the area marked as framed, the real frame added
// later would be ignored as a second one.
TEST_F(AreaPages, FrameThatDoesNotLoadChangesNothing) {
    PicturesArea a;
    setHeader(a, 10, 0, 64, 32);
    a.AddTxtFontPath("abc", kDejaVu, style(1, 12), effect(0));
    const uint8_t block[7] = {0, 1, 2, 3, 4, 5, 6};
    std::string out;
    out = captured([&] { EXPECT_EQ(a.AddFrame(block, "nothing.png"), -1); });
    EXPECT_EQ(out, "Error:Can't find frame png.\n");
    EXPECT_FALSE(a.hasFrame());
    EXPECT_EQ(a.frame(), nullptr);
    EXPECT_EQ(a.m_drawWidth, 64);
    // A real frame still goes on afterwards.
    writePngFixture("frame2.png", 8, 2, [](int, int) { return 0xFFFF0000u; });
    // This frame is 2 pixels thick, so 64 - 2 * 2 = 60 pixels of width are left.
    EXPECT_EQ(a.AddFrame(block, "frame2.png"), 0);
    EXPECT_EQ(a.m_drawWidth, 60);
}

// Three ways to an empty drawing size: no width, no height, and a frame thicker than the area can
// hold. Each stage that lays out, generates or previews must print exactly one error and produce
// nothing.
TEST_F(AreaPages, EmptyDrawingSizeMakesNoLinesNoPagesNoPreview) {
    writePngFixture("frame20.png", 32, 20, [](int, int) { return 0xFFFF0000u; });
    writeRedBlackFixture("fixture.png");
    struct Case {
        uint16_t w, h;
        bool frame;
    };
    for (const Case c : {Case{0, 16, false}, Case{64, 0, false}, Case{32, 32, true}}) {
        PicturesArea a;
        setHeader(a, 0, 0, c.w, c.h);
        // The picture gives generation and preview something to work on, so the empty result comes
        // from the size and not from missing content.
        a.AddPic(0, "fixture.png", effect(0));
        if (c.frame) {
            const uint8_t block[7] = {1, 0, 0, 0, 0, 0, 0};
            ASSERT_EQ(a.AddFrame(block, "frame20.png"), 0);  // 32 - 40 < 0
        }
        std::string out = captured([&] { a.AddTxtFontPath("abc\ndef", kDejaVu, style(1, 12), effect(6)); });
        EXPECT_EQ(countOf(out, "Error:"), 1u) << out;
        EXPECT_TRUE(a.lines().empty());
        EXPECT_TRUE(a.pages().empty());
        out = captured([&] { a.GeneratePageData(); });
        EXPECT_EQ(countOf(out, "Error:"), 1u) << out;
        EXPECT_EQ(a.pageCount(), 0u);
        std::vector<uint8_t> rec;
        // An area with no pages can still be written: the call succeeds.
        EXPECT_EQ(a.WriteAreaData(rec), 0);
        // Filled with non-zero values and a non-null pointer, so the checks after the call prove
        // that a failed preview clears the record instead of leaving it as it was.
        OnePageImage img{7, 7, reinterpret_cast<const uint8_t*>(&img)};
        out = captured([&] { EXPECT_EQ(a.GetOnePage(0, &img), -1); });
        EXPECT_EQ(countOf(out, "Error:"), 1u) << out;
        EXPECT_EQ(pagesOf(img), 0);
        EXPECT_EQ(bytesOf(img), 0u);
        EXPECT_EQ(dataOf(img), nullptr);
    }
}

// An unknown arrMode is replaced by 1 in the stored style, not just for the current layout. That
// is why the later Rearrange prints nothing.
TEST_F(AreaPages, ModeAndTextMessages) {
    PicturesArea a;
    setHeader(a, 0, 0, 64, 16);
    std::string out = captured([&] { a.AddTxtFontPath("abc", kDejaVu, style(7, 12), effect(0)); });
    EXPECT_EQ(out, "Error: no arrMode is specified.Use MULTILINE Mode\n");
    EXPECT_EQ(a.textStyle().arrMode, 1);
    out = captured([&] { a.Rearrange(); });
    EXPECT_EQ(out, "");
    // An empty text is reported and the old lines are dropped, so text from the earlier call
    // cannot linger.
    out = captured([&] { a.ChangeTxt("", style(1, 12), effect(0)); });
    EXPECT_EQ(out, "Error:no string has been added.\n");
    EXPECT_TRUE(a.lines().empty());
    EXPECT_EQ(a.m_fontPath, kDejaVu);  // ChangeTxt keeps the font
}

// A font is chosen either by family name or by file path, and setting one clears the other.
// ChangeTxt replaces text and style but leaves that choice alone.
TEST_F(AreaPages, FontSelectionAndStyle) {
    PicturesArea a;
    setHeader(a, 0, 0, 64, 16);
    TextStyle st = style(1, 10);
    st.color = 0x123456;
    PageParamsG5 p = effect(6);
    // A second field besides the effect shows that the page template is taken over as a whole.
    p.display0 = 9;
    a.AddTxt("abc", "DejaVu Sans", st, p);
    EXPECT_EQ(a.m_fontFamily, "DejaVu Sans");
    EXPECT_TRUE(a.m_fontPath.empty());
    EXPECT_EQ(a.fontPixels(), 13.0);  // 10 pt * 4 / 3 = 13.33
    EXPECT_EQ(a.textColor(), 0x123456u);
    EXPECT_EQ(a.pageTemplate().effect, 6);
    EXPECT_EQ(a.pageTemplate().display0, 9);
    a.ChangeTxt("de", style(1, 11), effect(0));
    EXPECT_EQ(a.m_fontFamily, "DejaVu Sans");
    EXPECT_EQ(a.fontPixels(), 15.0);  // 14.67 rounds up
    EXPECT_EQ(a.text(), "de");
    a.AddTxtFontPath("f", kDejaVu, style(1, 9), effect(0));
    EXPECT_TRUE(a.m_fontFamily.empty());
    EXPECT_EQ(a.m_fontPath, kDejaVu);
    // 9 points times 4 / 3 is exactly 12, so no rounding is involved in this case.
    EXPECT_EQ(a.fontPixels(), 12.0);
}

// Lines are kept as UCS-2 bytes, which is why they are measured with TextWidthUcs2 and converted
// before being compared with plain text.
TEST_F(AreaPages, BreakingFollowsTheMeasuredWidth) {
    PicturesArea a;
    setHeader(a, 0, 0, 64, 64);
    a.AddTxtFontPath("aaaa bbbb cccc dddd\r\neeee", kDejaVu, style(1, 12), effect(0));
    ASSERT_GE(a.lines().size(), 3u);
    for (const std::string& line : a.lines()) {
        EXPECT_LE(a.TextWidthUcs2(line), 64);
    }
    // A copy, because Ucs2leToUtf8 converts the string in place.
    std::string last = a.lines().back();
    a.Ucs2leToUtf8(last);
    // Besides the break, this shows that neither half of the \r\n pair is left in the line.
    EXPECT_EQ(last, "eeee");
    // Moving the area re-breaks through the relayout hook.
    const size_t before = a.lines().size();
    a.moveTo(0, 0, 200, 64);
    a.relayout();
    // At 200 pixels more words fit on a line than at 64, so the same text needs fewer lines.
    EXPECT_LT(a.lines().size(), before);
}

TEST_F(AreaPages, SingleLinePageLitSpanMatchesCairo) {
    // Read before generating: the side file is named after the value the counter had at that time,
    // and the counter then moves on by one.
    const uint64_t counter = g_pngFileCounter.load();
    PicturesArea a;
    setHeader(a, 0, 0, 96, 16);
    a.AddTxtFontPath("Hello", kDejaVu, style(0, 12, 0, 0), effect(0));
    a.GeneratePageData();
    ASSERT_EQ(a.pageCount(), 1u);
    // One page of 96 by 16 pixels at four bytes each, 6144 bytes, with no padding between rows.
    ASSERT_EQ(a.renderedPages()[0].size(), 96u * 16 * 4);
    const cairo_text_extents_t e = dejaVuExtents("Hello", 16);
    const auto span = litColumns(a.renderedPages()[0], 96, 16);
    // cairo's extents are fractional while lit columns are whole pixels, hence the tolerance of a
    // pixel or so.
    EXPECT_NEAR(span.second - span.first + 1, e.width, 1.5);
    EXPECT_NEAR(span.first, e.x_bearing, 1.0);
    // The side file of the page.
    const std::string side = "png1_" + std::to_string(counter) + ".png";
    struct stat st;
    EXPECT_EQ(stat(side.c_str(), &st), 0) << side;
    EXPECT_EQ(g_pngFileCounter.load(), counter + 1);

    // Centred (2) and right (3) by the integer width.
    for (uint8_t h : {2, 3}) {
        PicturesArea b;
        setHeader(b, 0, 0, 96, 16);
        b.AddTxtFontPath("Hello", kDejaVu, style(0, 12, h, 0), effect(0));
        b.GeneratePageData();
        const int tw = b.TextWidthUcs2(b.lines()[0]);
        // With a text width of 40, for example, centring starts at (96 - 40) / 2 = 28 and right
        // alignment at 96 - 40 = 56. The width is cut to an int first, as the heading above says.
        const int x = h == 2 ? (96 - tw) / 2 : 96 - tw;
        const auto sp = litColumns(b.renderedPages()[0], 96, 16);
        // The bearing is added because the first ink of a glyph does not have to sit exactly at
        // the start position of the text.
        EXPECT_NEAR(sp.first, x + e.x_bearing, 1.0) << int(h);
    }
}

TEST_F(AreaPages, NothingLightsOutsideTheDrawingRectangle) {
    // x 3 and width 10: each packed row is 16 bits, 3 of lead and 3 of padding.
    PicturesArea a;
    setHeader(a, 3, 0, 10, 16);
    // Effect 4 cuts the line into windows as wide as the area. Eight wide letters cannot fit into
    // 10 pixels, so at least two pages arise.
    a.AddTxtFontPath("MMMMMMMM", kDejaVu, style(0, 12), effect(4));
    a.GeneratePageData();
    ASSERT_GE(a.pageCount(), 2u);
    for (const ByteBlock& page : a.pageList()) {
        // 16 rows of two bytes each. In the packed rows a 1 bit is unlit and a 0 bit is lit.
        ASSERT_EQ(page.m_nDataLen, 32u);
        bool anyLit = false;
        for (int row = 0; row < 16; ++row) {
            const uint8_t hi = page.data()[2 * row];
            const uint8_t lo = page.data()[2 * row + 1];
            // 0xE0 covers the top three bits, the 3 pixels to the left of the area; 0x07 below
            // covers the last three, after 3 + 10 = 13 used bits.
            EXPECT_EQ(hi & 0xE0, 0xE0) << row;  // lead bits unlit
            EXPECT_EQ(lo & 0x07, 0x07) << row;  // padding unlit
            anyLit = anyLit || hi != 0xFF || lo != 0xFF;
        }
        // Without this check a completely blank page would satisfy both masks.
        EXPECT_TRUE(anyLit);
    }
}

TEST_F(AreaPages, ScrollWindowsJoinIntoTheText) {
    for (uint8_t code : {4, 38}) {
        PicturesArea a;
        setHeader(a, 0, 0, 32, 16);
        a.AddTxtFontPath("A longer scrolling line", kDejaVu, style(0, 12), effect(code));
        a.GeneratePageData();
        const double tw = a.TextWidthGbk(a.text());
        const long r = std::lround(tw);
        // The rounded width divided by 32, rounded up. A text of 150 pixels gives 4 full windows
        // and 22 pixels over, so n is 5.
        const uint32_t n = static_cast<uint32_t>(r / 32 + (r % 32 != 0 ? 1 : 0));
        ASSERT_EQ(a.pageCount(), n);
        ASSERT_EQ(a.textPageCount(), static_cast<int>(n));
        // Join the windows into one strip, from x = first offset.
        const int stripW = static_cast<int>(n) * 32;
        std::vector<uint8_t> strip(static_cast<size_t>(stripW) * 16 * 4);
        for (uint32_t k = 0; k < n; ++k) {
            for (int y = 0; y < 16; ++y) {
                // Copied row by row, since a strip row is n windows long while a page row holds
                // only 32 pixels. Window k lands at column k * 32.
                std::memcpy(&strip[(static_cast<size_t>(y) * stripW + k * 32) * 4],
                            &a.renderedPages()[k][static_cast<size_t>(y) * 32 * 4], 32 * 4);
            }
        }
        const cairo_text_extents_t e = dejaVuExtents(std::string(a.text()), 16);
        const auto span = litColumns(strip, stripW, 16);
        // With effect 38 the partial window comes first, with its blank part in front of the text.
        // For 150 pixels, 150 % 32 = 22 and the text starts at 32 - 22 = 10. The outer modulo
        // turns 32 into 0 when the width is an exact multiple.
        const int shift = code == 38 ? static_cast<int>(32 - r % 32) % 32 : 0;
        EXPECT_NEAR(span.second - span.first + 1, e.width, 1.5) << int(code);
        EXPECT_NEAR(span.first - shift, e.x_bearing, 1.0) << int(code);
    }
}

TEST_F(AreaPages, MultiLinePagesAndReverseOrder) {
    const std::string text = "Line one\nLine two\nLine three";
    PicturesArea fwd;
    setHeader(fwd, 0, 0, 64, 16);
    fwd.AddTxtFontPath(text, kDejaVu, style(1, 9), effect(0));  // 12 px: one line per page
    ASSERT_EQ(fwd.pages().size(), 3u);
    fwd.GeneratePageData();
    PicturesArea rev;
    setHeader(rev, 0, 0, 64, 16);
    rev.AddTxtFontPath(text, kDejaVu, style(1, 9), effect(38));
    rev.GeneratePageData();
    ASSERT_EQ(rev.pageCount(), 3u);
    for (int k = 0; k < 3; ++k) {
        // Effect 38 holds the same pages in reverse order, pixel for pixel: its page 0 equals
        // forward page 2.
        EXPECT_EQ(rev.renderedPages()[k], fwd.renderedPages()[2 - k]) << k;
        // Guards the comparison above, which would also hold if all pages were blank.
        EXPECT_NE(litColumns(fwd.renderedPages()[k], 64, 16).first, -1);
    }
    // Broken lines have no partial window, so the last page counts at the full area width.
    EXPECT_EQ(fwd.lastPageWidth(), 64);
}

// With effect 6 the five lines form one tall strip that is cut into pages of the area's height, so
// a page may end in the middle of a line.
TEST_F(AreaPages, VerticalScrollMakesStripsOfTheLines) {
    PicturesArea a;
    setHeader(a, 0, 0, 64, 32);
    a.AddTxtFontPath("a\nb\nc\nd\ne", kDejaVu, style(1, 9), effect(6));
    a.GeneratePageData();
    // The strip's pages: the line height from cairo for the same font and size.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(s);
    a.SetCairoFont(cr, false, false);
    // 9 points are 12 pixels, the size the area uses for this text.
    cairo_set_font_size(cr, 12);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    const double total = 5 * (fe.ascent + fe.descent);
    // The remainder is taken from the height cut to whole pixels. A strip of 70 pixels needs 2 + 1
    // = 3 pages, while 64.5 counts as 64 and needs only 2.
    const size_t want = static_cast<size_t>(total / 32) + (static_cast<long>(total) % 32 != 0 ? 1 : 0);
    EXPECT_EQ(a.pageCount(), want);
    for (const auto& page : a.renderedPages()) {
        EXPECT_NE(litColumns(page, 64, 32).first, -1);
    }
}

// A picture is stretched to the page in both directions without keeping its proportions, so both a
// 4 x 2 and a 32 x 2 source fill the 8 x 8 page.
TEST_F(AreaPages, PicturesAreScaledStraightOntoThePage) {
    // Left half red, right half green; opaque.
    writePngFixture("halves.png", 4, 2, [](int x, int) { return x < 2 ? 0xFFFF0000u : 0xFF00FF00u; });
    // Wider but lower than the page: still fills it.
    writePngFixture("wide.png", 32, 2, [](int x, int) { return x < 16 ? 0xFFFF0000u : 0xFF00FF00u; });
    // A file that exists but does not decode. It still takes up a page, unlike a missing file,
    // which gets none.
    std::FILE* f = std::fopen("notpng.png", "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
    PicturesArea a;
    setHeader(a, 0, 0, 8, 8);
    a.AddPic(0, "halves.png", effect(0));
    a.AddPic(1, "wide.png", effect(0));
    a.AddPic(2, "notpng.png", effect(0));
    a.GeneratePageData();
    ASSERT_EQ(a.pageCount(), 3u);
    for (int k = 0; k < 2; ++k) {
        const uint8_t* p = a.renderedPages()[k].data();
        for (int y = 0; y < 8; ++y) {
            // The outer columns must keep their pure colours, so nothing transparent is blended in
            // at the edges. Further in, only opacity is checked, since red and green may mix where
            // they meet.
            EXPECT_EQ(pixelAt(p, 8, 0, y), 0xFFFF0000u) << k << " " << y;
            EXPECT_EQ(pixelAt(p, 8, 7, y), 0xFF00FF00u) << k << " " << y;
            for (int x = 0; x < 8; ++x) {
                EXPECT_EQ(pixelAt(p, 8, x, y) >> 24, 0xFFu) << k << " " << x << "," << y;
            }
        }
    }
    // The page of the undecodable file is there at full size but entirely transparent.
    EXPECT_EQ(a.renderedPages()[2], std::vector<uint8_t>(8 * 8 * 4, 0));
}

// Decodes preview bytes and returns pixel (x, y), checking the size.
uint32_t previewPixel(const OnePageImage& img, int w, int h, int x, int y) {
    // The pixel is read from the decoded PNG, so the bytes handed out by the preview are checked
    // and not the area's own buffers.
    cairo_surface_t* s = decodePng(dataOf(img), bytesOf(img));
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), w);
    EXPECT_EQ(cairo_image_surface_get_height(s), h);
    uint32_t c = 0;
    // EXPECT does not stop the function, so the pixel data is touched only if decoding worked.
    // Otherwise 0 is returned.
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        // cairo requires a flush before the pixels of a surface are read directly.
        cairo_surface_flush(s);
        // Rows are addressed by the stride, which cairo may make longer than width * 4.
        std::memcpy(&c, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4, 4);
    }
    cairo_surface_destroy(s);
    return c;
}

// With text alone, a page number out of range is reported, yet the call still succeeds and
// delivers a preview.
TEST_F(AreaPages, PreviewOfTextOnly) {
    PicturesArea a;
    setHeader(a, 0, 0, 64, 16);
    a.AddTxtFontPath("Line one\nLine two\nLine three", kDejaVu, style(1, 9), effect(0));
    OnePageImage img{};
    std::string out = captured([&] { EXPECT_EQ(a.GetOnePage(10, &img), 0); });
    EXPECT_EQ(out, "Error:pageNum out of range.\n");
    EXPECT_EQ(pagesOf(img), 3);
    EXPECT_EQ(bytesOf(img), a.previewBytes().size());
    // The record owns nothing; it points into the area's preview buffer, so it must not be used
    // after the area is gone.
    EXPECT_EQ(dataOf(img), reinterpret_cast<const uint8_t*>(a.previewBytes().data()));
    // The returned colour is of no interest here; the call checks that the bytes decode and have
    // the area's size.
    previewPixel(img, 64, 16, 0, 0);
    out = captured([&] { EXPECT_EQ(a.GetOnePage(-1, &img), 0); });
    EXPECT_EQ(out, "Error:pageNum out of range.\n");
    out = captured([&] { EXPECT_EQ(a.GetOnePage(1, &img), 0); });
    EXPECT_EQ(out, "");

    PicturesArea single;
    setHeader(single, 0, 0, 64, 16);
    single.AddTxtFontPath("one\ntwo", kDejaVu, style(0, 9), effect(0));
    EXPECT_EQ(single.GetOnePage(1, &img), 0);
    // Single-line text reports 0 pages, even though a preview is delivered.
    EXPECT_EQ(pagesOf(img), 0);
    previewPixel(img, 64, 16, 0, 0);
}

// Text pages are numbered first and pictures after them: 0 and 1 are text, 2 is red, 3 is green.
// Any number outside that range that is tried here, 9 or -1, shows the last picture without a
// message.
TEST_F(AreaPages, PreviewNumberingWithTextAndPictures) {
    writePngFixture("red.png", 4, 4, [](int, int) { return 0xFFFF0000u; });
    writePngFixture("green.png", 4, 4, [](int, int) { return 0xFF00FF00u; });
    PicturesArea a;
    setHeader(a, 0, 0, 32, 16);
    a.AddTxtFontPath("one\ntwo", kDejaVu, style(1, 9), effect(0));
    ASSERT_EQ(a.pages().size(), 2u);
    a.AddPic(0, "red.png", effect(0));
    a.AddPic(1, "green.png", effect(0));
    OnePageImage img{};
    struct Case {
        int n;
        uint32_t centre;  // 0: a text page (transparent at the corner)
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 0xFFFF0000u}, Case{3, 0xFF00FF00u},
                         Case{9, 0xFF00FF00u}, Case{-1, 0xFF00FF00u}}) {
        const std::string out = captured([&] { EXPECT_EQ(a.GetOnePage(c.n, &img), 0) << c.n; });
        EXPECT_EQ(out, "") << c.n;
        EXPECT_EQ(pagesOf(img), 4) << c.n;
        if (c.centre != 0) {
            // The middle of the page, where a picture stretched over the whole area must show its
            // colour.
            EXPECT_EQ(previewPixel(img, 32, 16, 16, 8), c.centre) << c.n;
        } else {
            EXPECT_EQ(previewPixel(img, 32, 16, 31, 15), 0u) << c.n;
        }
    }
    // A picture that does not open: its message, -1, a zeroed record, no old preview.
    a.AddPic(2, "gone.png", effect(0));
    // Four pages existed before, so the new picture is number 4.
    std::string out = captured([&] { EXPECT_EQ(a.GetOnePage(4, &img), -1); });
    EXPECT_EQ(out, "Error:The picture is not exist. filename is : gone.png \n");
    EXPECT_EQ(pagesOf(img), 0);
    EXPECT_EQ(bytesOf(img), 0u);
    EXPECT_EQ(dataOf(img), nullptr);
    // 99 falls back to the last picture, which is now the missing one, and this path has its own
    // message.
    out = captured([&] { EXPECT_EQ(a.GetOnePage(99, &img), -1); });
    EXPECT_EQ(out, "Error:The last picture is not exist.\n");
}

TEST_F(AreaPages, PreviewOfPicturesOnlyAndOfNothing) {
    writePngFixture("red.png", 4, 4, [](int, int) { return 0xFFFF0000u; });
    writePngFixture("green.png", 4, 4, [](int, int) { return 0xFF00FF00u; });
    PicturesArea a;
    setHeader(a, 0, 0, 8, 8);
    OnePageImage img{};
    std::string out = captured([&] { EXPECT_EQ(a.GetOnePage(0, &img), -1); });
    EXPECT_EQ(out, "PageString\xE3\x80?_subString\xE3\x80?m_PageList\xE3\x80?all is NULL.\n");
    a.AddPic(0, "red.png", effect(0));
    a.AddPic(1, "green.png", effect(0));
    EXPECT_EQ(a.GetOnePage(0, &img), 0);
    // Without text the count stays 0 even though there are two pictures to preview.
    EXPECT_EQ(pagesOf(img), 0);
    EXPECT_EQ(previewPixel(img, 8, 8, 4, 4), 0xFFFF0000u);
    EXPECT_EQ(a.GetOnePage(5, &img), 0);
    EXPECT_EQ(previewPixel(img, 8, 8, 4, 4), 0xFF00FF00u);
    // A negative number also leads to the last picture, not to the first.
    EXPECT_EQ(a.GetOnePage(-3, &img), 0);
    EXPECT_EQ(previewPixel(img, 8, 8, 4, 4), 0xFF00FF00u);
    // With no record to fill, the call is refused with -1, although the area has pictures to show.
    EXPECT_EQ(a.GetOnePage(0, nullptr), -1);
}

}  // namespace

namespace {

// Measuring keeps its context between calls; a font file that does not open
// is still tried, and told, at every measure, and a change of font or size is
// measured with the new one.
TEST_F(AreaPages, MeasuresFollowTheFontAndTellAFontThatDoesNotOpen) {
    PicturesArea a;
    setHeader(a, 0, 0, 64, 16);
    a.AddTxtFontPath("f", kDejaVu, style(0, 12), effect(0));
    const double w12 = a.TextWidthGbk("Hello");
    // Exact equality is intended: the same font, size and text must give the same result on a
    // second call.
    EXPECT_EQ(a.TextWidthGbk("Hello"), w12);
    a.ChangeTxt("f", style(0, 24), effect(0));
    // Doubling the points should roughly double the width; the factor 1.5 leaves room for hinting
    // and rounding.
    EXPECT_GT(a.TextWidthGbk("Hello"), w12 * 1.5);
    a.AddTxtFontPath("f", "/nonexistent/font.ttf", style(0, 12), effect(0));
    const std::string out = captured([&] {
        a.TextWidthGbk("Hello");
        // The length is passed explicitly because UCS-2 text contains zero bytes; from the literal
        // alone the string would end after "H".
        a.TextWidthUcs2(std::string("H\0i\0", 4));
    });
    // One message per measure, from both the GBK and the UCS-2 path: a failed opening is not
    // remembered as done.
    EXPECT_EQ(countOf(out, "opening font."), 2u) << out;
}

}  // namespace

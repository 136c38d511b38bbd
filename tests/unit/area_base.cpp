// Area base: defaults, header and moves, gamma, palette, alignment, font selection.
#include <gtest/gtest.h>

#include <cairo-ft.h>
#include <cairo.h>

#include <cstdio>
#include <string>

#include "areas/AreaDrawing.h"
#include "areas/AreaFontFace.h"
#include "areas/KWarea.h"

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
// Reserved for the test that counts file opens. The opened faces are shared by the whole process,
// so another test using this file first could keep the count from rising.
const char* const kDejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Owns a small image and its drawing context. The surface is declared first because the context is
// created from it, and copying the struct would release both twice.
struct Scratch {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 40);
    cairo_t* cr = cairo_create(surface);
    ~Scratch() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Measures the width of the drawn ink, not the advance, using whatever font the context holds
    // at that moment.
    double inkWidth(const char* text, double size) {
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, text, &e);
        return e.width;
    }
    // Cairo copies the context's options into an object supplied by the caller, so one is created
    // for the query and destroyed again.
    cairo_antialias_t antialias() const {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_get_font_options(cr, o);
        const cairo_antialias_t mode = cairo_font_options_get_antialias(o);
        cairo_font_options_destroy(o);
        return mode;
    }
};

TEST(KWarea, Defaults) {
    KWarea a;
    EXPECT_EQ(a.m_areaId, 0);
    EXPECT_EQ(a.m_kind, 0);
    EXPECT_EQ(a.m_x + a.m_y + a.m_width + a.m_height, 0);
    EXPECT_TRUE(a.m_fontFamily.empty());
    EXPECT_EQ(a.m_fontPath, "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    // Constructing an area is what starts the font library, so this holds only once an area
    // exists.
    EXPECT_TRUE(areaFontFaces().hasLibrary());
}

TEST(KWarea, HeaderAndMove) {
    KWarea a;
    // One kind byte, then x, y, width and height as 16-bit words, low byte first: 20 01 gives y =
    // 0x0120 = 288.
    const uint8_t raw[9] = {0x02, 0x10, 0x00, 0x20, 0x01, 0x40, 0x00, 0x18, 0x00};
    a.setAreaHeader(raw);
    EXPECT_EQ(a.m_kind, 2);
    EXPECT_EQ(a.m_x, 16);
    EXPECT_EQ(a.m_y, 0x120);
    EXPECT_EQ(a.m_width, 64);
    EXPECT_EQ(a.m_height, 24);
    a.moveTo(0x0102, 3, 0x0304, 5);
    const uint8_t moved[9] = {0x02, 0x02, 0x01, 0x03, 0x00, 0x04, 0x03, 0x05, 0x00};
    // Moving must rewrite the raw header along with the fields while keeping the kind byte. The
    // explicit length 9 is needed because the header contains zero bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(a.m_rawHeader), 9),
              std::string(reinterpret_cast<const char*>(moved), 9));
    EXPECT_EQ(a.m_x, 0x0102);
    EXPECT_EQ(a.m_height, 5);
}

TEST(KWarea, GammaFollowsTheCurve) {
    KWarea a;
    const struct {
        int i, v;
    } points[] = {{0, 0},    {19, 0},    {20, 1},    {22, 1},    {23, 1},    {25, 2},
                  {32, 3},   {64, 15},   {128, 64},  {192, 144}, {254, 252}, {255, 254}};
    for (const auto& p : points) EXPECT_EQ(a.m_gammaRed[p.i], p.v) << p.i;
    for (int i = 0; i < 256; ++i) {
        const double f = (i + 0.5) / 256.0;
        // The cast truncates toward zero. For i = 128, 128.5 squared over 256 is about 64.501,
        // less 0.5 gives 64; for i = 0 the value is about -0.499 and becomes 0, where rounding
        // down would give -1.
        EXPECT_EQ(a.m_gammaRed[i], static_cast<int>(f * f * 256.0 - 0.5)) << i;
        EXPECT_EQ(a.m_gammaGreen[i], a.m_gammaRed[i]);
        EXPECT_EQ(a.m_gammaBlue[i], a.m_gammaRed[i]);
        if (i > 0) {
            EXPECT_GE(a.m_gammaRed[i], a.m_gammaRed[i - 1]);
        }
    }
}

// Codes 0 to 7 are a palette with bit 0 for red, bit 1 for green and bit 2 for blue, so 3 is
// yellow. From 8 on the code is read as 0xRRGGBB, which makes 8 a very dark blue.
TEST(AreaDrawing, PaletteAndRgbCodes) {
    const struct {
        uint32_t code;
        uint8_t r, g, b;
    } cases[] = {{0, 0, 0, 0},         {1, 255, 0, 0},       {2, 0, 255, 0},   {3, 255, 255, 0},
                 {4, 0, 0, 255},       {5, 255, 0, 255},     {6, 0, 255, 255}, {7, 255, 255, 255},
                 {8, 0, 0, 8},         {0x0000FF, 0, 0, 255}, {0x123456, 0x12, 0x34, 0x56}};
    for (const auto& c : cases) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(s);
        setCairoColor(cr, c.code);
        cairo_paint(cr);
        // Cairo requires a flush before the pixel memory is read directly.
        cairo_surface_flush(s);
        const uint8_t* px = cairo_image_surface_get_data(s);
        // ARGB32 pixels are native 32-bit words, so on a little-endian machine the bytes run blue,
        // green, red, alpha. Full alpha keeps premultiplication from altering the colours.
        EXPECT_EQ(px[2], c.r) << c.code;
        EXPECT_EQ(px[1], c.g) << c.code;
        EXPECT_EQ(px[0], c.b) << c.code;
        EXPECT_EQ(px[3], 255) << c.code;
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
}

// Mode 1 centres and halves the spare room rounding down, (10 - 3) / 2 = 3; mode 2 takes all of
// it, 7. Content wider than the span gives 0 when centred, not a negative offset, and other modes
// give 0.
TEST(AreaDrawing, AlignOffset) {
    const struct {
        uint8_t mode;
        int span, used, offset;
    } cases[] = {{1, 10, 3, 3}, {2, 10, 3, 7}, {1, 3, 10, 0}, {0, 10, 3, 0},
                 {9, 10, 3, 0}, {1, 11, 4, 3}, {2, 5, 5, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(alignOffset(c.mode, c.span, c.used), c.offset)
            << int(c.mode) << " " << c.span << " " << c.used;
    }
}

TEST(SetCairoFont, FamilyWinsOverFileAndAntialiasingIsOff) {
    KWarea a;
    a.m_fontFamily = "DejaVu Sans";
    // The path does not exist, so an attempt to open it would print an error; the empty output and
    // the unchanged open count show that the file was left alone.
    a.m_fontPath = "/nonexistent/never-opened.ttf";
    Scratch s;
    const int opens = areaFontFaces().openCount();
    testing::internal::CaptureStdout();
    a.SetCairoFont(s.cr, true, true);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(areaFontFaces().openCount(), opens);
    EXPECT_EQ(cairo_font_face_get_type(cairo_get_font_face(s.cr)), CAIRO_FONT_TYPE_TOY);
    EXPECT_EQ(cairo_toy_font_face_get_weight(cairo_get_font_face(s.cr)), CAIRO_FONT_WEIGHT_BOLD);
    EXPECT_EQ(cairo_toy_font_face_get_slant(cairo_get_font_face(s.cr)), CAIRO_FONT_SLANT_ITALIC);
    EXPECT_EQ(s.antialias(), CAIRO_ANTIALIAS_NONE);
}

TEST(SetCairoFont, FileFontOpensOnceAndIsSynthesised) {
    KWarea a;
    a.m_fontPath = kDejaVuMono;
    Scratch s;
    const int opens = areaFontFaces().openCount();
    a.SetCairoFont(s.cr, true, true);
    a.SetCairoFont(s.cr, true, true);
    // Two identical requests may raise the count by just one, so the second has to reuse the face
    // already opened.
    EXPECT_EQ(areaFontFaces().openCount(), opens + 1);
    cairo_font_face_t* face = cairo_get_font_face(s.cr);
    ASSERT_EQ(cairo_font_face_get_type(face), CAIRO_FONT_TYPE_FT);
    // Bold and italic are synthesised by cairo from the one file given, so both flags must be set
    // on the face.
    EXPECT_EQ(cairo_ft_font_face_get_synthesize(face),
              static_cast<unsigned>(CAIRO_FT_SYNTHESIZE_BOLD | CAIRO_FT_SYNTHESIZE_OBLIQUE));
    EXPECT_EQ(s.antialias(), CAIRO_ANTIALIAS_NONE);
}

TEST(SetCairoFont, BoldAfterPlainOnOneFileDrawsBold) {
    // Plain first, then bold, then plain again: each keeps its own weight.
    KWarea a;
    a.m_fontPath = kDejaVuSerif;
    Scratch s;
    a.SetCairoFont(s.cr, false, false);
    const double plain = s.inkWidth("1Hello world1", 16);
    a.SetCairoFont(s.cr, true, false);
    const double bold = s.inkWidth("1Hello world1", 16);
    a.SetCairoFont(s.cr, false, false);
    const double plainAgain = s.inkWidth("1Hello world1", 16);
    // The margin of two pixels keeps rounding differences from passing as bold. The exact
    // comparison after it shows that the bold setting did not stick to the plain face.
    EXPECT_GT(bold, plain + 2.0);
    EXPECT_DOUBLE_EQ(plainAgain, plain);
}

TEST(SelectFontFile, MissingFileIsReportedEachTimeAndKeepsTheFont) {
    KWarea area;  // the first area starts the library
    Scratch s;
    selectFontFile(s.cr, kDejaVu, false, false);
    // This pointer is borrowed from the context without a new reference. It serves only to show
    // that the failed selections left the same face in place.
    cairo_font_face_t* before = cairo_get_font_face(s.cr);
    const int opens = areaFontFaces().openCount();
    // The second round shows that a failure is not remembered silently: the message must appear
    // again.
    for (int i = 0; i < 2; ++i) {
        testing::internal::CaptureStdout();
        selectFontFile(s.cr, "/nonexistent/missing.ttf", false, false);
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error 1 opening font.\n");
    }
    EXPECT_EQ(cairo_get_font_face(s.cr), before);
    EXPECT_EQ(areaFontFaces().openCount(), opens);
}

}  // namespace

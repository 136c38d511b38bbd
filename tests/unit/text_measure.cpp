// The kept measures and glyph runs give exactly what cairo gives: the same
// extents bit for bit, the same pixels, the same current point and the same
// error state, with and without a current point, for file and family fonts,
// on first use and from the cache.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <string>
#include <vector>

#include "areas/AreaFontFace.h"
#include "text/TextMeasure.h"

namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Surface {
    cairo_surface_t* s;
    cairo_t* cr;
    Surface(int w, int h)
        : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(s)) {}
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    std::vector<uint8_t> pixels() {
        cairo_surface_flush(s);
        const uint8_t* d = cairo_image_surface_get_data(s);
        return std::vector<uint8_t>(d, d + cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s));
    }
};

struct FontCase {
    bool file;
    bool bold, italic;
    double pixels;
};

void setFont(cairo_t* cr, const FontCase& f) {
    if (f.file) {
        areaFontFaces().ensureLibrary();
        selectFontFile(cr, kFontFile, f.bold, f.italic);
    } else {
        cairo_select_font_face(cr, "DejaVu Sans", f.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               f.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_font_size(cr, f.pixels);
    cairo_set_source_rgb(cr, 1, 0, 0);
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectSameExtents(const cairo_text_extents_t& a, const cairo_text_extents_t& b, const std::string& what) {
    EXPECT_TRUE(sameBits(a.x_bearing, b.x_bearing) && sameBits(a.y_bearing, b.y_bearing) &&
                sameBits(a.width, b.width) && sameBits(a.height, b.height) &&
                sameBits(a.x_advance, b.x_advance) && sameBits(a.y_advance, b.y_advance))
        << what;
}

const FontCase kFonts[] = {{true, false, false, 16}, {true, true, true, 13}, {false, false, false, 16},
                           {false, true, false, 21}};
const char* const kTexts[] = {"", "11", "1The quick brown fox1", "  spaced  ", "\xE6\x88\x91\xE4\xBB\xAC 123",
                              "Line 7"};
struct Point {
    bool set;
    double x, y;
};
const Point kPoints[] = {{false, 0, 0}, {true, 0, 14}, {true, -37, 13}, {true, 2.5, 9.25}, {true, 11.37, 17.6}};

TEST(TextMeasure, ExtentsMatchCairoBitForBit) {
    for (const FontCase& f : kFonts) {
        for (const char* text : kTexts) {
            for (const Point& p : kPoints) {
                for (int round = 0; round < 2; ++round) {  // first use, then from the cache
                    Surface a(40, 20), b(40, 20);
                    setFont(a.cr, f);
                    setFont(b.cr, f);
                    if (p.set) {
                        cairo_move_to(a.cr, p.x, p.y);
                        cairo_move_to(b.cr, p.x, p.y);
                    }
                    cairo_text_extents_t want;
                    cairo_text_extents(a.cr, text, &want);
                    expectSameExtents(measureText(b.cr, text), want, std::string(text) + " round " + std::to_string(round));
                }
            }
        }
    }
    EXPECT_GT(measuredTextCount(), 0u);
}

TEST(TextMeasure, ShownTextMatchesCairoPixelsAndCurrentPoint) {
    for (const FontCase& f : kFonts) {
        for (const char* text : kTexts) {
            for (const Point& p : kPoints) {
                for (int round = 0; round < 2; ++round) {
                    Surface a(48, 24), b(48, 24);
                    setFont(a.cr, f);
                    setFont(b.cr, f);
                    if (p.set) {
                        cairo_move_to(a.cr, p.x, p.y);
                        cairo_move_to(b.cr, p.x, p.y);
                    }
                    // Twice on one page: the second run starts where the first ended.
                    for (int k = 0; k < 2; ++k) {
                        cairo_show_text(a.cr, text);
                        showText(b.cr, text);
                    }
                    const std::string what = std::string(text) + " at " + std::to_string(p.x) + "," +
                                             std::to_string(p.y) + " round " + std::to_string(round);
                    EXPECT_EQ(a.pixels(), b.pixels()) << what;
                    ASSERT_EQ(cairo_has_current_point(a.cr), cairo_has_current_point(b.cr)) << what;
                    double ax = 0, ay = 0, bx = 0, by = 0;
                    cairo_get_current_point(a.cr, &ax, &ay);
                    cairo_get_current_point(b.cr, &bx, &by);
                    EXPECT_TRUE(sameBits(ax, bx) && sameBits(ay, by)) << what;
                    EXPECT_EQ(cairo_status(a.cr), cairo_status(b.cr)) << what;
                }
            }
        }
    }
}

TEST(TextMeasure, BadUtf8FailsAsCairoDoes) {
    const std::string bad = "ok\xC3(";
    Surface a(20, 20), b(20, 20);
    setFont(a.cr, kFonts[0]);
    setFont(b.cr, kFonts[0]);
    cairo_show_text(a.cr, bad.c_str());
    showText(b.cr, bad);
    EXPECT_NE(cairo_status(a.cr), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_status(a.cr), cairo_status(b.cr));
    EXPECT_EQ(a.pixels(), b.pixels());
    Surface c(20, 20), d(20, 20);
    setFont(c.cr, kFonts[0]);
    setFont(d.cr, kFonts[0]);
    cairo_text_extents_t want;
    cairo_text_extents(c.cr, bad.c_str(), &want);
    expectSameExtents(measureText(d.cr, bad), want, "bad utf-8");
    EXPECT_EQ(cairo_status(c.cr), cairo_status(d.cr));
}

}  // namespace

// Text canvas: sizes, centring, scaled picture loading, canvas fonts.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "text/CanvasFont.h"
#include "text/FontOpenError.h"
#include "text/TextCanvas.h"

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Writes a w x h opaque picture: left half red, right half blue.
void writePicture(const char* path, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, w / 2, h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, w / 2, 0, w - w / 2, h);
    cairo_fill(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(s, path), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

struct Rgba {
    uint8_t b, g, r, a;
};
Rgba at(const std::vector<uint8_t>& buf, int w, int x, int y) {
    const uint8_t* p = buf.data() + (static_cast<size_t>(y) * w + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(TextCanvas, SizesAndEmptyCanvases) {
    TextCanvas def;
    EXPECT_EQ(def.width(), 1024);
    EXPECT_EQ(def.height(), 256);
    const uint8_t* px = def.pixels();
    for (size_t i = 0; i < 1024u * 256 * 4; i += 4099) ASSERT_EQ(px[i], 0);

    const int bad[][2] = {{0, 10}, {10, 0}, {-5, 10}, {10, -1}, {40000, 10}, {10, 32768}};
    for (const auto& b : bad) {
        TextCanvas c(b[0], b[1]);
        EXPECT_EQ(c.width(), 0);
        EXPECT_EQ(c.height(), 0);
        c.DrawText("x", 0xFFFFFF, 0, 0);  // harmless on an empty canvas
        EXPECT_TRUE(c.LoadPngScaled("none.png").empty());
    }
    TextCanvas edge(32767, 1);
    EXPECT_EQ(edge.width(), 32767);
}

TEST(TextCanvas, PictureIsStretchedToFillTheCanvas) {
    writePicture("pic.png", 100, 50);
    const int sizes[][2] = {{50, 25}, {200, 100}, {50, 100}, {300, 20}};
    for (const auto& sz : sizes) {
        SCOPED_TRACE(std::to_string(sz[0]) + "x" + std::to_string(sz[1]));
        const int w = sz[0];
        const int h = sz[1];
        TextCanvas c(w, h);
        std::vector<uint8_t> buf = c.LoadPngScaled("pic.png");
        ASSERT_EQ(buf.size(), static_cast<size_t>(w) * h * 4);
        int transparent = 0;
        for (size_t i = 3; i < buf.size(); i += 4) transparent += buf[i] == 0;
        EXPECT_EQ(transparent, 0);
        // Left quarter red, right quarter blue (edge rows blend with the outside).
        for (int y : {h / 4, h / 2, 3 * h / 4}) {
            Rgba l = at(buf, w, w / 4, y);
            Rgba r = at(buf, w, w - 1 - w / 4, y);
            EXPECT_EQ(l.r, 255);
            EXPECT_EQ(l.b, 0);
            EXPECT_EQ(r.b, 255);
            EXPECT_EQ(r.r, 0);
        }
        // The diagnostic copy holds the scaled picture.
        cairo_surface_t* copy = cairo_image_surface_create_from_png("456.png");
        ASSERT_EQ(cairo_surface_status(copy), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(copy), w);
        EXPECT_EQ(cairo_image_surface_get_height(copy), h);
        cairo_surface_destroy(copy);
    }
}

TEST(TextCanvas, PictureOfTheCanvasSizeIsCopiedExactly) {
    writePicture("same.png", 37, 11);
    cairo_surface_t* src = cairo_image_surface_create_from_png("same.png");
    const uint8_t* sp = cairo_image_surface_get_data(src);
    const int stride = cairo_image_surface_get_stride(src);
    TextCanvas c(37, 11);
    std::vector<uint8_t> buf = c.LoadPngScaled("same.png");
    for (int y = 0; y < 11; ++y) {
        ASSERT_EQ(0, std::memcmp(buf.data() + y * 37 * 4, sp + y * stride, 37 * 4)) << y;
    }
    cairo_surface_destroy(src);
}

TEST(TextCanvas, UnreadablePictureGivesZeros) {
    std::FILE* f = std::fopen("junk.png", "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
    for (const char* path : {"missing.png", "junk.png"}) {
        TextCanvas c(8, 4);
        std::vector<uint8_t> buf = c.LoadPngScaled(path);
        EXPECT_EQ(buf, std::vector<uint8_t>(8 * 4 * 4, 0));
        cairo_surface_t* copy = cairo_image_surface_create_from_png("456.png");
        ASSERT_EQ(cairo_surface_status(copy), CAIRO_STATUS_SUCCESS);
        cairo_surface_flush(copy);
        const uint8_t* p = cairo_image_surface_get_data(copy);
        for (int i = 0; i < cairo_image_surface_get_stride(copy) * 4; ++i) ASSERT_EQ(p[i], 0);
        cairo_surface_destroy(copy);
    }
}

TEST(TextCanvas, CenterTextYPutsTheBaselineBelowTheMiddle) {
    TextCanvas c;
    canvasFontFaces().ensureLibrary();
    setCanvasFont(c.context(), kDejaVu, 12, false, false);
    int x = -1;
    int y = -1;
    c.CenterTextY("ignored", 16, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_GT(y, 8);
    EXPECT_LT(y, 16);
    int y2 = -1;
    c.CenterTextY("something else entirely", 16, &x, &y2);
    EXPECT_EQ(y2, y);
    int yTall = -1;
    c.CenterTextY("", 40, &x, &yTall);
    EXPECT_EQ(yTall - y, 12);  // a box 24 px taller moves the baseline 12 px down
}

TEST(TextCanvas, DrawTextLightsPixelsInTheColour) {
    TextCanvas c(64, 20);
    canvasFontFaces().ensureLibrary();
    setCanvasFont(c.context(), kDejaVu, 16, false, false);
    c.DrawText("HI", 0x00FF00, 2, 16);
    const uint8_t* px = c.pixels();
    int lit = 0;
    for (int i = 0; i < 64 * 20; ++i) {
        const uint8_t* p = px + i * 4;
        if (p[3] != 0) {
            ++lit;
            EXPECT_EQ(p[1], 255);  // no antialiasing: only full green pixels
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[2], 0);
        }
    }
    EXPECT_GT(lit, 20);
}

TEST(SetCanvasFont, OpensOnceAndThrowsForMissingFiles) {
    TextCanvas c(16, 16);
    canvasFontFaces().ensureLibrary();
    const int opens = canvasFontFaces().openCount();
    // A file no other test here opens.
    // (from fonts-dejavu-core, which the dependency script installs)
    const char* ownFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    setCanvasFont(c.context(), ownFile, 10, false, false);
    setCanvasFont(c.context(), ownFile, 14, false, false);
    EXPECT_EQ(canvasFontFaces().openCount(), opens + 1);
    cairo_matrix_t m;
    cairo_get_font_matrix(c.context(), &m);
    EXPECT_DOUBLE_EQ(m.xx, 14.0);

    for (int i = 0; i < 2; ++i) {
        try {
            setCanvasFont(c.context(), "/nonexistent/missing.ttf", 10, false, false);
            FAIL() << "no exception";
        } catch (const FontOpenError& e) {
            EXPECT_STREQ(e.what(), "Error 1 opening font.\n");
            EXPECT_EQ(e.ftError(), 1);
        }
    }
    EXPECT_EQ(canvasFontFaces().openCount(), opens + 1);
}

}  // namespace

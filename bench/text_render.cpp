// Packing throughput per colour and pixel mode, and text drawing speed of the
// text canvas beside bare cairo on the same font and text.
#include <benchmark/benchmark.h>

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "areas/KWarea.h"
#include "text/CanvasFont.h"
#include "text/PixelPacker.h"
#include "text/TextAntialias.h"
#include "text/TextCanvas.h"
#include "text/ZmFontChar.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kText = "The quick brown fox jumps over 13 lazy dogs";  // 43 glyphs
constexpr int kPageW = 256;
constexpr int kPageH = 64;

std::vector<uint8_t> testPage() {
    std::vector<uint8_t> page(static_cast<size_t>(kPageW) * kPageH * 4);
    for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>((i * 37) ^ (i >> 7));
    return page;
}

// Args: colour mode, pixel mode.
void BM_Pack(benchmark::State& state) {
    const int colour = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    const std::vector<uint8_t> page = testPage();
    KWarea area;
    std::vector<uint8_t> out(packedSize(colour, mode, 3, kPageW, kPageH));
    uint32_t len = 0;
    for (auto _ : state) {
        packPixelsWith(area.m_gammaRed, area.m_gammaGreen, area.m_gammaBlue, page.data(), out.data(),
                       out.size(), &len, 3, kPageW, kPageH, {colour, mode, 1});
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page.size());
    state.counters["out_bytes"] = static_cast<double>(len);
}
BENCHMARK(BM_Pack)
    ->ArgNames({"colour", "pixmode"})
    ->Args({1, 0})->Args({1, 4})->Args({2, 0})->Args({2, 4})->Args({3, 0})->Args({3, 4})
    ->Args({4, 3})->Args({4, 5});

void BM_TextCanvasShowText(benchmark::State& state) {
    TextCanvas canvas(1024, 32);
    canvasFontFaces().ensureLibrary();
    setCanvasFont(canvas.context(), kFont, 16, false, false);
    for (auto _ : state) {
        canvas.DrawText(kText, 0xFF0000, 0, 20);
        benchmark::DoNotOptimize(canvas.pixels());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kText.size());
}
BENCHMARK(BM_TextCanvasShowText);

void BM_BareCairoShowText(benchmark::State& state) {
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, kFont, 0, &face) != 0) {
        state.SkipWithError("font missing");
        return;
    }
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 32);
    cairo_t* cr = cairo_create(s);
    cairo_set_font_face(cr, cf);
    cairo_set_font_size(cr, 16);
    setTextAntialiasOff(cr);
    for (auto _ : state) {
        cairo_set_source_rgba(cr, 1, 0, 0, 1);
        cairo_move_to(cr, 0, 20);
        cairo_show_text(cr, kText.c_str());
        cairo_surface_flush(s);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kText.size());
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    cairo_font_face_destroy(cf);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}
BENCHMARK(BM_BareCairoShowText);

// Glyph tables: each glyph is measured and drawn on fresh canvases.
void BM_GlyphTable(benchmark::State& state) {
    for (auto _ : state) {
        ZmFontChar f;
        f.SetFont(kFont, 16);
        for (char c = '0'; c <= '9'; ++c) f.m_entries.push_back({std::string(1, c), 16});
        std::vector<uint8_t> table;
        benchmark::DoNotOptimize(f.BuildGlyphTable(table));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10);
}
BENCHMARK(BM_GlyphTable);

}  // namespace

BENCHMARK_MAIN();

// Writing generation-5 program files beside bare cairo drawing the same text
// onto the same page sizes: the ratio shows what breaking, packing and the
// file itself add to the drawing.
//   - a ten-page multi-line 64 x 32 area (DejaVu Sans 12 pt, colour 2, mode 0)
//     against cairo_show_text of its ten lines into ten 64 x 32 surfaces;
//   - a 2,000-pixel single-line text scrolled sideways (effect 4, 32 windows)
//     against cairo drawing it at the 32 window offsets.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "zm_sdk_dual_server.h"
#include "run_recorder.h"

namespace {

const char* const kFamily = "DejaVu Sans";
constexpr int kPoints = 12;
constexpr double kPixels = 16;  // round(12 * 4 / 3)

std::vector<std::string> tenLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i) lines.push_back("Line " + std::to_string(i));
    return lines;
}

double textWidth(const std::string& text) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, kFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kPixels);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return e.x_advance;
}

// A text about 2,000 pixels wide: 32 windows of 64.
std::string wideText() {
    std::string t;
    const std::string word = "scrolling ";
    while (textWidth(t + word) < 1990) t += word;
    while (textWidth(t + "x") < 1990) t += "x";
    return t;
}

void drawBare(cairo_surface_t* s, const std::string& text, double x, double y) {
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, kFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kPixels);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
    cairo_destroy(cr);
    cairo_surface_flush(s);
}

TextParamsG5 params(uint8_t effect, int32_t arrMode) {
    TextParamsG5 p;
    std::memset(&p, 0, sizeof p);
    p.display[1] = effect;
    p.style.arrMode = arrMode;
    p.style.fontSize = kPoints;
    p.style.color = 1;
    p.style.alignH = 1;
    p.style.alignV = 1;
    return p;
}

bool buildProgram(int w, int h, const std::string& text, const TextParamsG5& tp) {
    zmDual_program_deleteProgram();
    zmDual_program_setScreenParams_G56(2, 0x0051, 1);
    ProgramHeaderG5 hd;
    std::memset(&hd, 0, sizeof hd);
    hd.programNumber = 1;
    AreaHeader a{0, 0, 0, static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
    return zmDual_program_addProgram(&hd) == 0 && zmDual_program_AddArea(1, &a) == 0 &&
           zmDual_program_picturesAreaAddTxt(1, text.c_str(), kFamily, &tp) == 0;
}

void integrateLoop(benchmark::State& state) {
    for (auto _ : state) {
        ProgramFileInfoG5 info;
        if (zmDual_program_IntegrateProgramFile(&info) != 0) {
            state.SkipWithError("write failed");
            return;
        }
        benchmark::DoNotOptimize(info.data);
        zmDual_program_freeBuffer(&info);
    }
}

void MultiLineFile(benchmark::State& state) {
    std::string text;
    for (const auto& l : tenLines()) text += (text.empty() ? "" : "\n") + l;
    if (!buildProgram(64, 32, text, params(0, 1))) {
        state.SkipWithError("program not built");
        return;
    }
    integrateLoop(state);
}

void BareMultiLine(benchmark::State& state) {
    const auto lines = tenLines();
    for (auto _ : state) {
        for (const auto& l : lines) {
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 32);
            drawBare(s, l, 0, 14);
            benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
            cairo_surface_destroy(s);
        }
    }
}

void ScrollingFile(benchmark::State& state) {
    if (!buildProgram(64, 16, wideText(), params(4, 0))) {
        state.SkipWithError("program not built");
        return;
    }
    integrateLoop(state);
}

void BareScrolling(benchmark::State& state) {
    const std::string text = wideText();
    for (auto _ : state) {
        for (int k = 0; k < 32; ++k) {
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 16);
            drawBare(s, text, -64.0 * k, 13);
            benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
            cairo_surface_destroy(s);
        }
    }
}

class RatioReporter : public benchrun::RunRecorder {
public:
    void printRatios(const std::vector<std::pair<std::string, std::string>>& pairs) {
        std::printf("\nprogram file / bare cairo, same pages (goal: at most 1.5):\n");
        for (const auto& [lib, bare] : pairs) {
            auto a = m_times.find(lib), b = m_times.find(bare);
            if (a == m_times.end() || b == m_times.end() || b->second <= 0) continue;
            std::printf("  %-26s %10.1f us  vs %-26s %10.1f us  ratio %.2f\n", lib.c_str(), a->second,
                        bare.c_str(), b->second, a->second / b->second);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    zmDual_InitSdk();
    for (auto [name, fn] : {std::pair{"MultiLineFile", MultiLineFile}, std::pair{"BareMultiLine", BareMultiLine},
                            std::pair{"ScrollingFile", ScrollingFile}, std::pair{"BareScrolling", BareScrolling}}) {
        benchmark::RegisterBenchmark(name, fn)->UseRealTime()->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios({{"MultiLineFile/real_time", "BareMultiLine/real_time"},
                          {"ScrollingFile/real_time", "BareScrolling/real_time"}});
    zmDual_program_deleteProgram();
    benchmark::Shutdown();
    zmDual_ReleaseSdk();
    return 0;
}

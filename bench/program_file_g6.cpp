// Writing generation-6 program and data files beside bare baselines run in
// the same process:
//   - a ten-page multi-line 256 x 64 text area over a 256 x 64 picture
//     background (colour 2, type 0x0062) against bare cairo drawing the same
//     lines onto ten 256 x 64 surfaces and scaling the same picture once
//     (goal: at most 1.5);
//   - 64 gradient backgrounds of one 256 x 64 page each, set before timing,
//     against a bare loop appending the same bytes to two vectors and taking
//     the CRC-32 of both (goal: at most 1.25).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "zm_sdk_dual_server.h"
#include "run_recorder.h"

namespace {

const char* const kFamily = "DejaVu Sans";
const char* const kPicture = "bench-background.png";
constexpr int kPoints = 12;
constexpr double kPixels = 16;  // round(12 * 4 / 3)
constexpr int kW = 256, kH = 64;
constexpr int kBackgrounds = 64;

using Bytes = std::vector<uint8_t>;

bool writePicture() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 128);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, 512, 128);
    cairo_pattern_add_color_stop_rgb(ramp, 0, 1, 0, 0);
    cairo_pattern_add_color_stop_rgb(ramp, 1, 0, 1, 0);
    cairo_set_source(cr, ramp);
    cairo_paint(cr);
    cairo_pattern_destroy(ramp);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(s, kPicture) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

AreaParamsG6 areaOf(uint8_t kind) {
    AreaParamsG6 p;
    std::memset(&p, 0, sizeof p);
    p.header = AreaHeader{kind, 0, 0, kW, kH};
    return p;
}

struct Files {
    Bytes program, data;
};

bool integrate(Files* out) {
    ProgramFileInfoG6 info;
    if (zmDual_program_IntegrateProgramFile_G6(&info) != 0) return false;
    if (out) {
        out->program.assign(info.programData, info.programData + info.programLength);
        out->data.assign(info.dataData, info.dataData + info.dataLength);
    }
    zmDual_program_freeBuffer_G6(&info);
    return true;
}

void startProgram() {
    zmDual_program_deleteProgram();
    zmDual_program_setScreenParams_G56(2, 0x0062, 1);
    ProgramHeaderG6 h;
    std::memset(&h, 0, sizeof h);
    h.programNumber = 1;
    zmDual_program_addProgram_G6(&h);
}

// ---- text over a picture background ---------------------------------------

std::vector<std::string> g_lines;  // the text's lines, as many as make ten pages
int g_linesPerPage = 0;

std::string joined(size_t n) {
    std::string t;
    for (size_t i = 0; i < n; ++i) t += (i ? "\n" : "") + std::string("Line ") + std::to_string(i) + " of the text";
    return t;
}

// Page count of the text area: its record is 21 + 30 P bytes (no frame, no
// sound); it follows the background's record of one page (51 bytes).
int textPages(const Files& f) {
    const size_t at = 29 + 4 + 4 + 51;  // the text record's length
    if (f.program.size() < at + 4) return -1;
    uint32_t L;
    std::memcpy(&L, f.program.data() + at, 4);
    return static_cast<int>((L - 21) / 30);
}

bool buildTextProgram(size_t lines) {
    startProgram();
    const AreaParamsG6 bg = areaOf(11), text = areaOf(0);
    DisplayParamsG6 d;
    std::memset(&d, 0, sizeof d);
    d.display[1] = 1;
    TextParamsG6 tp;
    std::memset(&tp, 0, sizeof tp);
    tp.display = d;
    tp.style.arrMode = 1;
    tp.style.fontSize = kPoints;
    tp.style.color = 3;
    return zmDual_program_addArea_G6(1, &bg) == 0 && zmDual_program_backGroundPic_G6(1, 0, &d, kPicture) == 0 &&
           zmDual_program_addArea_G6(2, &text) == 0 &&
           zmDual_program_picturesAreaAddTxt_G6(2, joined(lines).c_str(), kFamily, &tp) == 0;
}

// The fewest lines that make ten pages.
bool prepareTenPages() {
    for (size_t n = 10; n < 200; ++n) {
        Files f;
        if (!buildTextProgram(n) || !integrate(&f)) return false;
        const int pages = textPages(f);
        if (pages == 10) {
            for (size_t i = 0; i < n; ++i) g_lines.push_back("Line " + std::to_string(i) + " of the text");
            g_linesPerPage = static_cast<int>((n + 9) / 10);
            return true;
        }
        if (pages > 10) return false;
    }
    return false;
}

void TextOverPictureFile(benchmark::State& state) {
    if (g_lines.empty() || !buildTextProgram(g_lines.size())) {
        state.SkipWithError("program not built");
        return;
    }
    for (auto _ : state) {
        if (!integrate(nullptr)) {
            state.SkipWithError("write failed");
            return;
        }
    }
}

void BareTextOverPicture(benchmark::State& state) {
    for (auto _ : state) {
        // The picture, scaled to the area.
        cairo_surface_t* png = cairo_image_surface_create_from_png(kPicture);
        cairo_surface_t* bg = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
        cairo_t* cr = cairo_create(bg);
        cairo_scale(cr, static_cast<double>(kW) / cairo_image_surface_get_width(png),
                    static_cast<double>(kH) / cairo_image_surface_get_height(png));
        cairo_set_source_surface(cr, png, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(bg);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(bg));
        cairo_surface_destroy(bg);
        cairo_surface_destroy(png);
        // The lines, page by page.
        for (size_t first = 0; first < g_lines.size(); first += static_cast<size_t>(g_linesPerPage)) {
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
            cairo_t* c = cairo_create(s);
            cairo_select_font_face(c, kFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(c, kPixels);
            cairo_font_options_t* o = cairo_font_options_create();
            cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
            cairo_set_font_options(c, o);
            cairo_font_options_destroy(o);
            cairo_set_source_rgb(c, 1, 1, 0);
            for (size_t i = first; i < g_lines.size() && i < first + static_cast<size_t>(g_linesPerPage); ++i) {
                cairo_move_to(c, 0, 14 + 19.0 * static_cast<double>(i - first));
                cairo_show_text(c, g_lines[i].c_str());
            }
            cairo_destroy(c);
            cairo_surface_flush(s);
            benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
            cairo_surface_destroy(s);
        }
    }
}

// ---- many protocol backgrounds ---------------------------------------------

Files g_backgroundFiles;

bool buildBackgrounds() {
    startProgram();
    for (int id = 1; id <= kBackgrounds; ++id) {
        const AreaParamsG6 a = areaOf(7);
        if (zmDual_program_addArea_G6(id, &a) != 0 ||
            zmDual_progrm_SetBGAttribs_G6(id, kPicture, static_cast<int>(std::strlen(kPicture)), 1, 0, 20) != 0) {
            return false;
        }
    }
    return true;
}

void BackgroundsFile(benchmark::State& state) {
    if (!buildBackgrounds() || !integrate(&g_backgroundFiles)) {
        state.SkipWithError("program not built");
        return;
    }
    for (auto _ : state) {
        if (!integrate(nullptr)) {
            state.SkipWithError("write failed");
            return;
        }
    }
}

void appendCrc(Bytes& b) {
    const uLong c = crc32(crc32(0L, Z_NULL, 0), b.data(), static_cast<uInt>(b.size()));
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(c >> (8 * i)));
}

// The same bytes in the same pieces: the head, then per background its
// length and record and its page, then both CRCs.
void BareBackgrounds(benchmark::State& state) {
    const Files& f = g_backgroundFiles;
    const size_t head = 33, record = 4 + 51, page = (f.data.size() - 17) / kBackgrounds;
    if (f.program.size() != head + kBackgrounds * record + 4 || page * kBackgrounds + 17 != f.data.size()) {
        state.SkipWithError("no files to copy (run BackgroundsFile first)");
        return;
    }
    for (auto _ : state) {
        Bytes program, data;
        program.insert(program.end(), f.program.begin(), f.program.begin() + head);
        data.insert(data.end(), f.data.begin(), f.data.begin() + 13);
        for (int i = 0; i < kBackgrounds; ++i) {
            const auto r = f.program.begin() + static_cast<std::ptrdiff_t>(head + i * record);
            program.insert(program.end(), r, r + static_cast<std::ptrdiff_t>(record));
            const auto p = f.data.begin() + static_cast<std::ptrdiff_t>(13 + i * page);
            data.insert(data.end(), p, p + static_cast<std::ptrdiff_t>(page));
        }
        appendCrc(program);
        appendCrc(data);
        benchmark::DoNotOptimize(program.data());
        benchmark::DoNotOptimize(data.data());
    }
}

class RatioReporter : public benchrun::RunRecorder {
public:
    void printRatio(const std::string& lib, const std::string& bare, const char* goal) {
        auto a = m_times.find(lib), b = m_times.find(bare);
        if (a == m_times.end() || b == m_times.end() || b->second <= 0) return;
        std::printf("  %-30s %10.1f us  vs %-30s %10.1f us  ratio %.2f (goal: at most %s)\n", lib.c_str(),
                    a->second, bare.c_str(), b->second, a->second / b->second, goal);
    }
};

}  // namespace

int main(int argc, char** argv) {
    zmDual_InitSdk();
    if (!writePicture() || !prepareTenPages()) {
        std::printf("could not prepare the picture or a ten-page text\n");
        return 1;
    }
    for (auto [name, fn] : {std::pair{"TextOverPictureFile", TextOverPictureFile},
                            std::pair{"BareTextOverPicture", BareTextOverPicture},
                            std::pair{"BackgroundsFile", BackgroundsFile},
                            std::pair{"BareBackgrounds", BareBackgrounds}}) {
        benchmark::RegisterBenchmark(name, fn)->UseRealTime()->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\ngeneration-6 files / bare baselines, same work:\n");
    reporter.printRatio("TextOverPictureFile/real_time", "BareTextOverPicture/real_time", "1.5");
    reporter.printRatio("BackgroundsFile/real_time", "BareBackgrounds/real_time", "1.25");
    zmDual_program_deleteProgram();
    benchmark::Shutdown();
    zmDual_ReleaseSdk();
    return 0;
}

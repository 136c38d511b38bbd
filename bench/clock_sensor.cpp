// Preparing and writing a one-line 24 pt clock (date, week, time) for
// generation 6, and the glyph table of a titled temperature sensor, each
// beside bare cairo measuring and drawing the same texts into surfaces of the
// same sizes; the run ends with the two ratios.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "areas/SensorGlyphTable.h"
#include "areas/TimeArea_G6.h"
#include "run_recorder.h"
#include "text/ScreenSettings.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kAreaW = 480, kAreaH = 40;

void setUpClock(TimeArea_G6& a) {
    const uint8_t raw[9] = {2, 0, 0, 0, 0, kAreaW & 0xFF, kAreaW >> 8, kAreaH, 0};
    a.setAreaHeader(raw);
    ClockContent c{};
    c.color = 1;
    c.font = kFont;
    c.fontSize = 24;
    c.dateShown = 1;
    c.dateFormat = 0;
    c.weekShown = 1;
    c.weekFormat = 1;
    c.timeShown = 1;
    c.timeFormat = 0;
    a.AddContentFontPath(&c);
}

void BM_ClockPrepareAndRecordG6(benchmark::State& state) {
    setScreenParams(2, 0x0062, 1);
    TimeArea_G6 a;
    setUpClock(a);
    for (auto _ : state) {
        a.PrepareData();
        std::vector<uint8_t> prog(a.RecordLengthG6()), data(13);
        uint32_t pos = 0, dataLen = 13, res = 14;
        a.WriteAreaData(prog.data(), prog.size(), &pos, data, &dataLen, &res);
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_ClockPrepareAndRecordG6)->Unit(benchmark::kMillisecond);

// The same texts: ten digits and seven weekday names measured and drawn one by
// one into glyph-sized surfaces, the separators into one area-sized surface.
void BM_BareCairoClockTexts(benchmark::State& state) {
    const std::vector<std::string> glyphs = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                             "Monday", "Tuesday", "Wednesday", "Thursday",
                                             "Friday", "Saturday", "Sunday"};
    const std::vector<std::string> separators = {"-", "-", ":", ":"};
    cairo_font_face_t* face = nullptr;
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(s);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        face = cairo_font_face_reference(cairo_get_font_face(cr));
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    auto use = [&](cairo_t* cr) {
        cairo_set_font_face(cr, face);
        cairo_set_font_size(cr, 32);
    };
    for (auto _ : state) {
        for (const std::string& t : glyphs) {
            cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
            cairo_t* mc = cairo_create(m);
            use(mc);
            cairo_text_extents_t e;
            cairo_text_extents(mc, t.c_str(), &e);
            cairo_destroy(mc);
            cairo_surface_destroy(m);
            const int w = (static_cast<int>(e.width + 8) + 7) / 8 * 8;
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, 37);
            cairo_t* cr = cairo_create(s);
            use(cr);
            cairo_move_to(cr, 0, 30);
            cairo_show_text(cr, t.c_str());
            cairo_destroy(cr);
            cairo_surface_flush(s);
            benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
            cairo_surface_destroy(s);
        }
        cairo_surface_t* bg = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kAreaW, kAreaH);
        cairo_t* cr = cairo_create(bg);
        use(cr);
        double x = 0;
        for (const std::string& t : separators) {
            cairo_move_to(cr, x += 40, 30);
            cairo_show_text(cr, t.c_str());
        }
        cairo_destroy(cr);
        cairo_surface_destroy(bg);
    }
    cairo_font_face_destroy(face);
}
BENCHMARK(BM_BareCairoClockTexts)->Unit(benchmark::kMillisecond);

const char* const kSensorFont = "/usr/share/fonts/truetype/arphic/uming.ttc";
constexpr int kDigit = 24, kUnit = 19;

void BM_SensorGlyphTable(benchmark::State& state) {
    std::vector<uint8_t> table;
    for (auto _ : state) {
        buildSensorGlyphTable(table, 0, 0, kDigit, kUnit, 1, "\xCE\xC2\xB6\xC8", kSensorFont, nullptr);
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_SensorGlyphTable)->Unit(benchmark::kMillisecond);

// The sensor's fifteen texts (digits, point, signs, degrees, title) measured
// and drawn one by one into glyph-sized surfaces in the same font file.
void BM_BareCairoSensorTexts(benchmark::State& state) {
    std::vector<std::pair<std::string, int>> texts;
    for (char c = '0'; c <= '9'; ++c) texts.push_back({std::string(1, c), kDigit});
    for (const char* t : {".", "+", "-"}) texts.push_back({t, kDigit});
    texts.push_back({"\u2103", kUnit});
    texts.push_back({"\u6E29\u5EA6", kDigit});
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FT_Face ft;
    if (FT_New_Face(lib, kSensorFont, 0, &ft) != 0) {
        state.SkipWithError("font");
        FT_Done_FreeType(lib);
        return;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    for (auto _ : state) {
        for (const auto& [t, size] : texts) {
            cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
            cairo_t* mc = cairo_create(m);
            cairo_set_font_face(mc, face);
            cairo_set_font_size(mc, size);
            cairo_text_extents_t e;
            cairo_text_extents(mc, t.c_str(), &e);
            cairo_destroy(mc);
            cairo_surface_destroy(m);
            const int w = std::max(1, static_cast<int>(e.x_advance + 1));
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, size + 2);
            cairo_t* cr = cairo_create(s);
            cairo_set_font_face(cr, face);
            cairo_set_font_size(cr, size);
            cairo_move_to(cr, 0, size);
            cairo_show_text(cr, t.c_str());
            cairo_destroy(cr);
            cairo_surface_flush(s);
            benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
            cairo_surface_destroy(s);
        }
    }
    cairo_font_face_destroy(face);
    FT_Done_Face(ft);
    FT_Done_FreeType(lib);
}
BENCHMARK(BM_BareCairoSensorTexts)->Unit(benchmark::kMillisecond);

// Prints every run as usual, then clock / bare and sensor / bare from the same run.
class RatioReporter : public benchrun::RunRecorder {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto clock = m_times.find("BM_ClockPrepareAndRecordG6");
        const auto bare = m_times.find("BM_BareCairoClockTexts");
        if (clock != m_times.end() && bare != m_times.end() && bare->second > 0) {
            std::printf("clock record / bare cairo texts: %.2f\n", clock->second / bare->second);
        }
        const auto sensor = m_times.find("BM_SensorGlyphTable");
        const auto bareSensor = m_times.find("BM_BareCairoSensorTexts");
        if (sensor != m_times.end() && bareSensor != m_times.end() && bareSensor->second > 0) {
            std::printf("sensor glyph table / bare cairo texts: %.2f\n", sensor->second / bareSensor->second);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Dynamic areas: a generation-5 delete against the card simulator beside a
// bare loopback run of the same floor (connect, 5 ms, a search and a bulk
// round trip of the same sizes, close, 10 ms), and a 10-window scrolling text
// record (render, pack, build) beside bare cairo drawing of the same windows
// into surfaces of the same size. Both ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "cardsim/CardSettings.h"
#include "cardsim/CardSim.h"
#include "cardsim/TcpServer.h"
#include "dynamic/DynamicContentG5.h"
#include "loopback_sockets.h"
#include "zm_sdk_dual_server.h"
#include "run_recorder.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kText = "The quick brown fox jumps over 13 lazy dogs";
constexpr uint16_t kWindowW = 36;
constexpr uint16_t kWindowH = 16;
constexpr double kFontPixels = 16;  // 12 points

struct WireSizes {
    size_t searchRequest = 28, searchAnswer = 97, bulkRequest = 34, bulkAnswer = 45;
};
WireSizes g_sizes;

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void DelArea5G(benchmark::State& state) {
    cardsim::CardSim sim(cardsim::Identity::forType(0x0051));
    cardsim::installCardState(sim);
    cardsim::TcpServer server(sim);
    if (!server.start()) {
        state.SkipWithError("simulator");
        return;
    }
    for (auto _ : state) {
        if (zmDual_dynamicArea_DelArea_5G("127.0.0.1", server.port(), 0xFF) != 0) {
            state.SkipWithError("delete");
            break;
        }
        state.PauseTiming();
        auto reqs = sim.requests();
        if (reqs.size() == 2) {
            g_sizes = {reqs[0].wire.size(), reqs[0].answer.size(), reqs[1].wire.size(), reqs[1].answer.size()};
        }
        sim.clearRequests();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

void BareDeleteFloor(benchmark::State& state) {
    const WireSizes sizes = g_sizes;
    int port = 0;
    const int listener = benchsock::Listen(port);
    if (listener < 0) {
        state.SkipWithError("loopback listener");
        return;
    }
    std::thread card([&] {
        std::vector<uint8_t> buf(65536);
        const std::vector<uint8_t> searchAnswer = benchsock::Frame(sizes.searchAnswer);
        const std::vector<uint8_t> bulkAnswer = benchsock::Frame(sizes.bulkAnswer);
        for (;;) {
            const int c = benchsock::Accept(listener);
            if (c < 0) return;
            benchsock::NoDelay(c);
            const bool ok = benchsock::ReadFrame(c, buf) &&
                            benchsock::WriteAll(c, searchAnswer.data(), searchAnswer.size()) &&
                            benchsock::ReadFrame(c, buf) &&
                            benchsock::WriteAll(c, bulkAnswer.data(), bulkAnswer.size());
            close(c);
            if (!ok) return;
        }
    });
    const std::vector<uint8_t> search = benchsock::Frame(sizes.searchRequest);
    const std::vector<uint8_t> bulk = benchsock::Frame(sizes.bulkRequest);
    std::vector<uint8_t> buf(65536);
    for (auto _ : state) {
        const int fd = benchsock::Connect(port);
        SleepMs(5);
        const bool ok = fd >= 0 && benchsock::WriteAll(fd, search.data(), search.size()) &&
                        benchsock::ReadFrame(fd, buf) && benchsock::WriteAll(fd, bulk.data(), bulk.size()) &&
                        benchsock::ReadFrame(fd, buf);
        if (fd >= 0) {
            shutdown(fd, SHUT_RDWR);
            close(fd);
        }
        SleepMs(10);
        if (!ok) {
            state.SkipWithError("bare round trips");
            break;
        }
    }
    shutdown(listener, SHUT_RDWR);
    close(listener);
    card.join();
    state.SetItemsProcessed(state.iterations());
}

size_t g_windows = 10;

void ScrollingTextRecord(benchmark::State& state) {
    TextStyle style;
    std::memset(&style, 0, sizeof style);
    style.fontSize = 12;
    style.color = 1;
    style.alignV = 2;
    DynamicRecordArgsG5 args;
    args.width = kWindowW;
    args.height = kWindowH;
    DynamicDisplayG5 display;
    display.effect = 4;
    const DynamicScreenG5 screen{2, 0x0051, 1};
    size_t pages = 0;
    for (auto _ : state) {
        const ByteBlock payload = BuildTextAreaG5(screen, args, display, style, kFont, kText);
        // The page count sits at 31 (no program list).
        pages = payload.m_nDataLen >= 33 ? static_cast<size_t>(payload.data()[31] | payload.data()[32] << 8) : 0;
        benchmark::DoNotOptimize(payload.data());
    }
    g_windows = pages;
    state.counters["windows"] = static_cast<double>(g_windows);
    state.SetItemsProcessed(state.iterations());
}

void BareCairoWindows(benchmark::State& state) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, kFont, 0, &face) != 0) {
        state.SkipWithError("font");
        return;
    }
    cairo_font_face_t* ff = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
    const size_t windows = g_windows;
    for (auto _ : state) {
        for (size_t k = 0; k < windows; ++k) {
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWindowW, kWindowH);
            cairo_t* cr = cairo_create(s);
            cairo_set_font_face(cr, ff);
            cairo_set_font_options(cr, fo);
            cairo_set_font_size(cr, kFontPixels);
            cairo_set_source_rgb(cr, 1, 0, 0);
            cairo_move_to(cr, -static_cast<double>(k) * kWindowW, 13);
            cairo_show_text(cr, kText);
            cairo_surface_flush(s);
            benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
            cairo_destroy(cr);
            cairo_surface_destroy(s);
        }
    }
    cairo_font_options_destroy(fo);
    cairo_font_face_destroy(ff);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    state.counters["windows"] = static_cast<double>(windows);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    zmDual_InitSdk();
    // Registered in this order: each bare run takes the sizes its library run measured.
    benchmark::RegisterBenchmark("DelArea5G", DelArea5G)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareDeleteFloor", BareDeleteFloor)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ScrollingTextRecord", ScrollingTextRecord)->UseRealTime();
    benchmark::RegisterBenchmark("BareCairoWindows", BareCairoWindows)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchrun::RunRecorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTimeRatios({{"DelArea5G/real_time", "BareDeleteFloor/real_time"},
                              {"ScrollingTextRecord/real_time", "BareCairoWindows/real_time"}});
    benchmark::Shutdown();
    zmDual_ReleaseSdk();
    return 0;
}

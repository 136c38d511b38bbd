// Generation-6 dynamic areas: the several-area payload of 200 areas of four
// 1 KiB pages beside a bare copy of the same bytes, and eight text areas sent
// to the card simulator in one command beside a floor of bare cairo drawing
// of the same texts plus the same exchanges over plain loopback sockets with
// the same pauses (two connections: ping, then send). Ratios at the end.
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
#include "cardsim/DynamicAreas.h"
#include "cardsim/TcpServer.h"
#include "dynamic/DynamicAreaListG6.h"
#include "loopback_sockets.h"
#include "run_recorder.h"
#include "zm_sdk_dual_server.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kTexts[8] = {"one", "two areas", "three", "four of them", "five", "six texts", "seven", "eight!"};
constexpr uint16_t kAreaW = 64, kAreaH = 16;
constexpr double kFontPixels = 16;  // 12 points

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// ---- Payload writing ----

size_t g_payloadBytes = 0;

void GetDataMulti200(benchmark::State& state) {
    DynamicAreaListG6 list;
    std::vector<ByteBlock> pages(4, ByteBlock(std::vector<uint8_t>(1024, 0x3C)));
    PageParamsG6 p{};
    p.pageWidth = 64;
    for (int id = 0; id < 200; ++id) list.Append(static_cast<uint8_t>(id), AreaHeader{16, 0, 0, 64, 32}, p, pages, 64);
    for (auto _ : state) {
        const ByteBlock payload = list.GetDataMulti();
        g_payloadBytes = payload.m_nDataLen;
        benchmark::DoNotOptimize(payload.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_payloadBytes));
}

void BareMemcpy(benchmark::State& state) {
    const std::vector<uint8_t> src(g_payloadBytes, 0x3C);
    for (auto _ : state) {
        std::vector<uint8_t> dst(src.size());
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
}

// ---- Eight text areas to the card ----

struct Exchange {
    size_t request = 0, answer = 0;
};
std::vector<Exchange> g_exchanges;  // in order: ping connection, then send connection

std::vector<DynamicAreaItemG6> Items() {
    std::vector<DynamicAreaItemG6> items(8);
    for (int i = 0; i < 8; ++i) {
        DynamicAreaItemG6& it = items[i];
        std::memset(&it, 0, sizeof it);
        it.areaId = static_cast<uint8_t>(i + 1);
        it.area.x = static_cast<uint16_t>(kAreaW * (i % 4));
        it.area.y = static_cast<uint16_t>(kAreaH * (i / 4));
        it.area.width = kAreaW;
        it.area.height = kAreaH;
        it.text.display.display[7] = kAreaW;
        it.text.style.arrMode = 1;  // one page, no side files
        it.text.style.fontSize = 12;
        it.text.style.color = 1;
        it.fontName = kFont;
        it.content = kTexts[i];
    }
    return items;
}

void EightTextAreas(benchmark::State& state) {
    cardsim::CardSim sim(cardsim::Identity::forType(0x0062));
    cardsim::installCardState(sim);
    cardsim::TcpServer server(sim);
    if (!server.start()) {
        state.SkipWithError("simulator");
        return;
    }
    const std::vector<DynamicAreaItemG6> items = Items();
    for (auto _ : state) {
        if (zmDual_dynamicAreaS_AddTxtDetails_6G("127.0.0.1", server.port(), 2, 8, items.data()) != 0) {
            state.SkipWithError("send");
            break;
        }
        state.PauseTiming();
        auto reqs = sim.requests();
        g_exchanges.clear();
        for (auto& r : reqs) g_exchanges.push_back(Exchange{r.wire.size(), r.answer.size()});
        sim.clearRequests();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

void BareTextFloor(benchmark::State& state) {
    const std::vector<Exchange> ex = g_exchanges;
    if (ex.size() != 4) {
        state.SkipWithError("no measured exchanges");
        return;
    }
    int port = 0;
    const int listener = benchsock::Listen(port);
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (listener < 0 || FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, kFont, 0, &face) != 0) {
        state.SkipWithError("set-up");
        return;
    }
    std::thread card([&] {
        std::vector<uint8_t> buf(1 << 20);
        for (;;) {
            for (int conn = 0; conn < 2; ++conn) {
                const int c = benchsock::Accept(listener);
                if (c < 0) return;
                benchsock::NoDelay(c);
                bool ok = true;
                for (int k = 0; k < 2 && ok; ++k) {
                    const std::vector<uint8_t> answer = benchsock::Frame(ex[conn * 2 + k].answer);
                    ok = benchsock::ReadFrame(c, buf) && benchsock::WriteAll(c, answer.data(), answer.size());
                }
                close(c);
                if (!ok) return;
            }
        }
    });
    cairo_font_face_t* ff = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
    std::vector<uint8_t> buf(65536);
    auto exchange = [&](int conn) {
        const int fd = benchsock::Connect(port);
        SleepMs(5);
        bool ok = fd >= 0;
        for (int k = 0; k < 2 && ok; ++k) {
            const std::vector<uint8_t> request = benchsock::Frame(ex[conn * 2 + k].request);
            ok = benchsock::WriteAll(fd, request.data(), request.size()) && benchsock::ReadFrame(fd, buf);
        }
        if (fd >= 0) {
            shutdown(fd, SHUT_RDWR);
            close(fd);
        }
        SleepMs(10);
        return ok;
    };
    for (auto _ : state) {
        bool ok = exchange(0);
        for (const char* text : kTexts) {
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kAreaW, kAreaH);
            cairo_t* cr = cairo_create(s);
            cairo_set_font_face(cr, ff);
            cairo_set_font_options(cr, fo);
            cairo_set_font_size(cr, kFontPixels);
            cairo_set_source_rgb(cr, 1, 0, 0);
            cairo_move_to(cr, 0, 13);
            cairo_show_text(cr, text);
            cairo_surface_flush(s);
            benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
            cairo_destroy(cr);
            cairo_surface_destroy(s);
        }
        ok = ok && exchange(1);
        if (!ok) {
            state.SkipWithError("bare round trips");
            break;
        }
    }
    shutdown(listener, SHUT_RDWR);
    close(listener);
    card.join();
    cairo_font_options_destroy(fo);
    cairo_font_face_destroy(ff);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    zmDual_InitSdk();
    // Registered in this order: each bare run takes the sizes its library run measured.
    benchmark::RegisterBenchmark("GetDataMulti200", GetDataMulti200)->UseRealTime();
    benchmark::RegisterBenchmark("BareMemcpy", BareMemcpy)->UseRealTime();
    benchmark::RegisterBenchmark("EightTextAreas", EightTextAreas)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareTextFloor", BareTextFloor)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchrun::RunRecorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTimeRatios({{"GetDataMulti200/real_time", "BareMemcpy/real_time"},
                              {"EightTextAreas/real_time", "BareTextFloor/real_time"}});
    benchmark::Shutdown();
    zmDual_ReleaseSdk();
    return 0;
}

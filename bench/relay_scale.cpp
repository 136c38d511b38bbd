// Many simulated cards at once (the simulator's relay mode), each with one
// client that sends a small request every second through the relay to its
// echoing card, heartbeats in between: all identified,
// no byte lost or misrouted, memory and threads reported; then everything
// disconnects and the registry must be empty.
//
//   bench_relay_scale [--scale_cards=1000] [--scale_seconds=30]
// (or ZMDUAL_SCALE_CARDS / ZMDUAL_SCALE_SECONDS in the environment)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "relay/RelayServer.h"
#include "cardsim/RelayClient.h"
#include "relay_bench_support.h"

using namespace relaybench;

namespace {

int g_cards = 1000;
int g_seconds = 30;
constexpr size_t kRequest = 16;

std::string Barcode(int i) {
    char b[17];
    std::snprintf(b, sizeof b, "SCALE%05d", i);
    return b;
}

// Request i of card c: card index, sequence, then a pattern of both.
cardsim::Bytes Request(uint32_t card, uint32_t seq) {
    cardsim::Bytes r(kRequest);
    cardsim::put32(r, 0, card);
    cardsim::put32(r, 4, seq);
    for (size_t k = 8; k < kRequest; ++k) r[k] = static_cast<uint8_t>(card * 7 + seq * 13 + k);
    return r;
}

void BM_ThousandCards(benchmark::State& state) {
    RaiseFileLimit();
    for (auto _ : state) {
        int serverPort = FreePort();
        int handle = StartRelayServer(serverPort);
        const int n = g_cards;
        // Half of generation 6, half of generation 5; each echoes what a
        // client sends and sends a heartbeat every 10 s.
        std::vector<std::unique_ptr<cardsim::CardSim>> sims(static_cast<size_t>(n));
        std::vector<std::unique_ptr<cardsim::RelayClient>> cards(static_cast<size_t>(n));
        cardsim::RelayClient::Options o;
        o.port = static_cast<uint16_t>(serverPort);
        o.echo = true;
        o.heartbeatEvery = std::chrono::seconds(10);
        const long threadsBefore = StatusField("Threads:");
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) {
            size_t k = static_cast<size_t>(i);
            sims[k] = std::make_unique<cardsim::CardSim>(
                i % 2 == 0 ? cardsim::Identity::gen6(0x0062, Barcode(i)) : cardsim::Identity::gen5(0x0051, Barcode(i)));
            cards[k] = std::make_unique<cardsim::RelayClient>(*sims[k], o);
            cards[k]->start();
            // The card port's backlog is 5: a few connects in flight at a time.
            if (i % 4 == 3) {
                for (int j = i - 3; j <= i; ++j) cards[static_cast<size_t>(j)]->waitIdentified(std::chrono::seconds(5));
            }
        }
        std::vector<CardListEntry> list(static_cast<size_t>(n) + 16);
        int listed = 0;
        for (int w = 0; w < 60000 && (listed = CopyCardList(list.data())) < n; w += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        double identifySecs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        std::vector<int> clients(static_cast<size_t>(n), -1);
        for (int i = 0; i < n; ++i) clients[static_cast<size_t>(i)] = Connect(LookupCardPort(Barcode(i).c_str()));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));


        long sent = 0, answered = 0, wrong = 0;
        long peakRss = 0, peakThreads = 0;
        std::vector<cardsim::Bytes> got(static_cast<size_t>(n));
        std::vector<pollfd> p(static_cast<size_t>(n));
        uint8_t buf[4096];
        for (int sec = 0; sec < g_seconds; ++sec) {
            auto tick = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            for (int i = 0; i < n; ++i) {
                cardsim::Bytes r = Request(static_cast<uint32_t>(i), static_cast<uint32_t>(sec));
                if (WriteAll(clients[static_cast<size_t>(i)], r.data(), r.size())) ++sent;
            }
            // Collect until the next second; each answer must be this client's own request.
            while (std::chrono::steady_clock::now() < tick) {
                for (int i = 0; i < n; ++i) p[static_cast<size_t>(i)] = {clients[static_cast<size_t>(i)], POLLIN, 0};
                int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                tick - std::chrono::steady_clock::now()).count());
                if (poll(p.data(), p.size(), std::max(left, 0)) <= 0) continue;
                for (int i = 0; i < n; ++i) {
                    if ((p[static_cast<size_t>(i)].revents & POLLIN) == 0) continue;
                    ssize_t k = recv(clients[static_cast<size_t>(i)], buf, sizeof buf, MSG_DONTWAIT);
                    if (k <= 0) continue;
                    cardsim::Bytes& g = got[static_cast<size_t>(i)];
                    g.insert(g.end(), buf, buf + k);
                    while (g.size() >= kRequest) {
                        cardsim::Bytes one(g.begin(), g.begin() + kRequest);
                        g.erase(g.begin(), g.begin() + kRequest);
                        uint32_t seq = cardsim::get32(one, 4);
                        if (one == Request(static_cast<uint32_t>(i), seq) && seq <= static_cast<uint32_t>(sec)) ++answered;
                        else ++wrong;
                    }
                }
            }
            peakRss = std::max(peakRss, StatusField("VmRSS:"));
            peakThreads = std::max(peakThreads, StatusField("Threads:"));
        }
        long leftover = 0;
        for (auto& g : got) leftover += static_cast<long>(g.size());

        for (int& c : clients) close(c);
        long heartbeats = 0;
        for (auto& c : cards) {
            heartbeats += static_cast<long>(c->heartbeatsSent());
            c->stop();
        }
        int after = -1;
        for (int w = 0; w < 30000; w += 10) {
            after = CopyCardList(list.data());
            if (after == 0 && LiveCardSessions() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        StopRelayServer(handle);

        state.counters["cards"] = n;
        state.counters["identified"] = listed;
        state.counters["identify_s"] = identifySecs;
        state.counters["requests"] = static_cast<double>(sent);
        state.counters["echoed"] = static_cast<double>(answered);
        state.counters["lost"] = static_cast<double>(sent - answered);
        state.counters["wrong"] = static_cast<double>(wrong + leftover);
        state.counters["rss_MiB"] = static_cast<double>(peakRss) / 1024.0;
        // The simulated cards run one thread each; the rest is the relay's.
        state.counters["relay_threads"] = static_cast<double>(peakThreads - threadsBefore - n);
        state.counters["heartbeats"] = static_cast<double>(heartbeats);
        state.counters["registry_after"] = after;
        state.counters["sessions_after"] = LiveCardSessions();
        if (listed != n || sent != answered || wrong != 0 || leftover != 0 || after != 0) {
            state.SkipWithError("cards missing, bytes lost or misrouted, or registry not empty");
        }
    }
}

BENCHMARK(BM_ThousandCards)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int IntArg(int& argc, char** argv, const char* flag, const char* env, int fallback) {
    int value = fallback;
    if (const char* e = std::getenv(env)) value = std::atoi(e);
    size_t len = std::strlen(flag);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, len) == 0) {
            value = std::atoi(argv[i] + len);
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    return value > 0 ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    g_cards = IntArg(argc, argv, "--scale_cards=", "ZMDUAL_SCALE_CARDS", 1000);
    g_seconds = IntArg(argc, argv, "--scale_seconds=", "ZMDUAL_SCALE_SECONDS", 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

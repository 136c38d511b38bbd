// Many simulated cards at once, each with one client that sends a small
// request every second through the relay to an echoing card: all identified,
// no byte lost or misrouted, memory and threads reported; then everything
// disconnects and the registry must be empty.
//
//   bench_relay_scale [--scale_cards=1000] [--scale_seconds=30]
// (or ZMDUAL_SCALE_CARDS / ZMDUAL_SCALE_SECONDS in the environment)
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "relay/RelayServer.h"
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

// Every card end: echoes what arrives and sends a heartbeat every 10 s.
void CardSide(std::vector<int>& fds, std::vector<std::unique_ptr<cardsim::CardSim>>& sims,
              std::atomic<bool>& stop) {
    std::vector<pollfd> p(fds.size());
    std::vector<uint8_t> buf(65536);
    auto nextBeat = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!stop) {
        for (size_t i = 0; i < fds.size(); ++i) p[i] = {fds[i], POLLIN, 0};
        if (poll(p.data(), p.size(), 100) > 0) {
            for (size_t i = 0; i < p.size(); ++i) {
                if ((p[i].revents & POLLIN) == 0) continue;
                ssize_t n = recv(fds[i], buf.data(), buf.size(), MSG_DONTWAIT);
                if (n > 0) WriteAll(fds[i], buf.data(), static_cast<size_t>(n));
            }
        }
        if (std::chrono::steady_clock::now() >= nextBeat) {
            for (size_t i = 0; i < fds.size(); ++i) {
                cardsim::Bytes hb = sims[i]->heartbeatFrame();
                WriteAll(fds[i], hb.data(), hb.size());
            }
            nextBeat += std::chrono::seconds(10);
        }
    }
}

void BM_ThousandCards(benchmark::State& state) {
    RaiseFileLimit();
    for (auto _ : state) {
        int serverPort = FreePort();
        int handle = StartRelayServer(serverPort);
        const int n = g_cards;
        std::vector<std::unique_ptr<cardsim::CardSim>> sims(static_cast<size_t>(n));
        std::vector<int> cards(static_cast<size_t>(n), -1);
        for (int i = 0; i < n; ++i) {
            sims[static_cast<size_t>(i)] = std::make_unique<cardsim::CardSim>(
                i % 2 == 0 ? cardsim::Identity::gen6(0x0062, Barcode(i)) : cardsim::Identity::gen5(0x0051, Barcode(i)));
        }
        auto t0 = std::chrono::steady_clock::now();
        std::vector<std::thread> connectors;
        std::atomic<int> next{0};
        for (int t = 0; t < 4; ++t) {  // the card port's backlog is 5
            connectors.emplace_back([&] {
                for (int i; (i = next++) < n;) {
                    cards[static_cast<size_t>(i)] = ConnectSimCard(serverPort, *sims[static_cast<size_t>(i)]);
                }
            });
        }
        for (auto& t : connectors) t.join();
        std::vector<CardListEntry> list(static_cast<size_t>(n) + 16);
        int listed = 0;
        for (int w = 0; w < 60000 && (listed = CopyCardList(list.data())) < n; w += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        double identifySecs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        std::vector<int> clients(static_cast<size_t>(n), -1);
        for (int i = 0; i < n; ++i) clients[static_cast<size_t>(i)] = Connect(LookupCardPort(Barcode(i).c_str()));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));

        std::atomic<bool> stop{false};
        std::thread cardSide(CardSide, std::ref(cards), std::ref(sims), std::ref(stop));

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

        stop = true;
        cardSide.join();
        for (int& c : clients) close(c);
        for (int& c : cards) close(c);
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
        state.counters["threads"] = static_cast<double>(peakThreads);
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

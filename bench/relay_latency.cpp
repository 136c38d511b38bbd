// Round trip of a 64-byte request through the relay to an echoing card,
// median and 99th percentile, beside a plain loopback forwarder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "relay/RelayServer.h"
#include "relay_bench_support.h"

using namespace relaybench;

namespace {

struct Percentiles {
    double p50 = 0, p99 = 0;
};
Percentiles g_relay, g_forwarder;

void Drive(benchmark::State& state, int fd, Percentiles& out) {
    uint8_t req[64], ans[64];
    for (int i = 0; i < 64; ++i) req[i] = static_cast<uint8_t>(i * 3 + 1);
    std::vector<double> us;
    us.reserve(1 << 16);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!WriteAll(fd, req, sizeof req) || !ReadExact(fd, ans, sizeof ans)) {
            state.SkipWithError("round trip failed");
            return;
        }
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    out.p50 = us[us.size() / 2];
    out.p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["p50_us"] = out.p50;
    state.counters["p99_us"] = out.p99;
}

void BM_RelayRoundTrip64(benchmark::State& state) {
    RunThroughRelay(state, "LATENCY", true, [&](int client) { Drive(state, client, g_relay); });
}

void BM_ForwarderRoundTrip64(benchmark::State& state) {
    RunThroughForwarder(true, [&](int client) { Drive(state, client, g_forwarder); });
}

BENCHMARK(BM_RelayRoundTrip64)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(20000);
BENCHMARK(BM_ForwarderRoundTrip64)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(20000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_relay.p50 > 0 && g_forwarder.p50 > 0) {
        std::printf("64-byte round trip: relay p50 %.1f us p99 %.1f us; forwarder p50 %.1f us p99 %.1f us; "
                    "ratio p50 %.2f p99 %.2f\n",
                    g_relay.p50, g_relay.p99, g_forwarder.p50, g_forwarder.p99, g_relay.p50 / g_forwarder.p50,
                    g_relay.p99 / g_forwarder.p99);
    }
    benchmark::Shutdown();
    return 0;
}

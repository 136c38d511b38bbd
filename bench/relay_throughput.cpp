// Bytes per second from a client through one relay channel to a card and back,
// beside the same traffic through a plain loopback forwarder.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "relay/RelayServer.h"
#include "relay_bench_support.h"

using namespace relaybench;

namespace {

constexpr size_t kBlock = 1 << 20;
double g_relayRate = 0;
double g_forwarderRate = 0;

// Sends kBlock bytes and reads them back, both at once.
bool RoundTrip(int fd, const std::vector<uint8_t>& out, std::vector<uint8_t>& in) {
    size_t sent = 0, got = 0;
    while (got < kBlock) {
        pollfd p{fd, static_cast<short>(POLLIN | (sent < kBlock ? POLLOUT : 0)), 0};
        if (poll(&p, 1, 5000) <= 0) return false;
        if ((p.revents & POLLOUT) != 0 && sent < kBlock) {
            ssize_t n = send(fd, out.data() + sent, std::min<size_t>(65536, kBlock - sent),
                             MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) sent += static_cast<size_t>(n);
        }
        if ((p.revents & POLLIN) != 0) {
            ssize_t n = recv(fd, in.data() + got, kBlock - got, MSG_DONTWAIT);
            if (n == 0) return false;
            if (n > 0) got += static_cast<size_t>(n);
        }
    }
    return true;
}

std::vector<uint8_t> Payload() {
    std::vector<uint8_t> b(kBlock);
    for (size_t i = 0; i < kBlock; ++i) b[i] = static_cast<uint8_t>(i * 13 + (i >> 9));
    return b;
}

void Drive(benchmark::State& state, int clientFd, double& rate) {
    std::vector<uint8_t> out = Payload(), in(kBlock);
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!RoundTrip(clientFd, out, in)) {
            state.SkipWithError("round trip failed");
            return;
        }
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBlock));
    rate = secs > 0 ? static_cast<double>(state.iterations()) * kBlock / secs : 0;
    state.counters["MiB_per_s"] = rate / (1 << 20);
}

void BM_RelayChannel(benchmark::State& state) {
    RunThroughRelay(state, "THROUGHPUT", false, [&](int client) { Drive(state, client, g_relayRate); });
}

void BM_PlainForwarder(benchmark::State& state) {
    RunThroughForwarder(false, [&](int client) { Drive(state, client, g_forwarderRate); });
}

BENCHMARK(BM_RelayChannel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlainForwarder)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_relayRate > 0 && g_forwarderRate > 0) {
        std::printf("relay %.1f MiB/s, plain forwarder %.1f MiB/s, ratio relay/forwarder %.3f\n",
                    g_relayRate / (1 << 20), g_forwarderRate / (1 << 20), g_relayRate / g_forwarderRate);
    }
    benchmark::Shutdown();
    return 0;
}

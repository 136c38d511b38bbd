// Throughput of the checksums, frame writing and answer parsing, with zlib's
// crc32 on the same bytes as a reference line.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "link/Crc16.h"
#include "link/Crc32.h"
#include "link/LedKWPacket.h"

namespace {
std::vector<uint8_t> Input(size_t n) {
    std::vector<uint8_t> v(n);
    uint32_t x = 12345;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return v;
}

void BM_Crc16(benchmark::State& state) {
    const auto in = Input(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Crc16(in.data(), in.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Crc32(benchmark::State& state) {
    const auto in = Input(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Crc32(in.data(), in.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_ZlibCrc32(benchmark::State& state) {
    const auto in = Input(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0L, in.data(), static_cast<uInt>(in.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Generation-6 request of range(0) command bytes (the largest a request carries
// is just under 32 KiB); the 64 KiB case uses the bulk-data frame.
void BM_PackG6(benchmark::State& state) {
    const auto in = Input(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> out(LedKWPacket::kWorkBuffer);
    LedKWPacket p;
    p.m_DeviceType = 0x0062;
    for (auto _ : state) {
        size_t len = 0;
        p.PackG6(0xA1, 0x02, in.data(), static_cast<uint16_t>(in.size()), out.data(), out.size(), len);
        benchmark::DoNotOptimize(len);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_PackF0(benchmark::State& state) {
    const auto in = Input(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> out(2 * in.size() + 64);
    LedKWPacket p;
    p.m_DeviceType = 0x0062;
    for (auto _ : state) {
        size_t len = 0;
        p.PackF0(in.data(), in.size(), out.data(), out.size(), len);
        benchmark::DoNotOptimize(len);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// A bulk-data answer of the largest wire length accepted or of about 1 KiB.
void BM_Unpack(benchmark::State& state) {
    const size_t dataLen = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> body(16, 0);
    body[4] = 0xF0;
    const uint8_t head[] = {0x01, 0xA7, 0x80, 0, 0, 0, 0, static_cast<uint8_t>(dataLen),
                            static_cast<uint8_t>(dataLen >> 8)};
    body.insert(body.end(), head, head + sizeof head);
    const auto data = Input(dataLen);
    body.insert(body.end(), data.begin(), data.end());
    LedKWPacket p;
    std::vector<uint8_t> wire(LedKWPacket::EscapedLength(body.data(), body.size()));
    size_t wireLen = 0;
    p.Escape(body.data(), body.size(), wire.data(), wire.size(), wireLen);
    std::vector<uint8_t> out(dataLen);
    for (auto _ : state) {
        int16_t cap = static_cast<int16_t>(out.size());
        benchmark::DoNotOptimize(p.Unpack(wire.data(), wireLen, 0xA7, 0x00, out.data(), cap));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(wireLen));
}

// Unescaping alone also covers the 64 KiB receive room that Unpack refuses.
void BM_Unescape(benchmark::State& state) {
    const auto body = Input(static_cast<size_t>(state.range(0)));
    LedKWPacket p;
    std::vector<uint8_t> wire(LedKWPacket::EscapedLength(body.data(), body.size()));
    size_t wireLen = 0;
    p.Escape(body.data(), body.size(), wire.data(), wire.size(), wireLen);
    std::vector<uint8_t> out(wireLen);
    for (auto _ : state) {
        size_t n = 0;
        p.Unescape(wire.data(), wireLen, out.data(), out.size(), n);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(wireLen));
}
}  // namespace

BENCHMARK(BM_Crc16)->Arg(1024)->Arg(65536);
BENCHMARK(BM_Crc32)->Arg(1024)->Arg(65536);
BENCHMARK(BM_ZlibCrc32)->Arg(1024)->Arg(65536);
BENCHMARK(BM_PackG6)->Arg(1024)->Arg(32000);
BENCHMARK(BM_PackF0)->Arg(1024)->Arg(65536);
BENCHMARK(BM_Unpack)->Arg(1024)->Arg(16000);
BENCHMARK(BM_Unescape)->Arg(1024)->Arg(65536);

BENCHMARK_MAIN();

// Throughput of the checksums, escaping, frame writing and answer parsing, each
// beside a bare baseline on the same bytes in the same run: zlib's crc32 for the
// CRCs, memcpy for escaping, and for the frame writers a memcpy of the frame
// plus the two CRCs over it. The ratios and their goals are printed at the end.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "link/Crc16.h"
#include "link/Crc32.h"
#include "link/LedKWPacket.h"
#include "run_recorder.h"

namespace {
constexpr size_t kCrcBytes = 65536;
constexpr size_t kEscapeBytes = 65536;
constexpr uint16_t kG6Data = 32734;  // the most a generation-6 request carries
constexpr size_t kF0Data = 32768;

std::vector<uint8_t> Random(size_t n) {
    std::vector<uint8_t> v(n);
    uint32_t x = 12345;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return v;
}

// The same length with the four escaped bytes moved out of the way.
std::vector<uint8_t> Plain(size_t n) {
    auto v = Random(n);
    for (auto& b : v) {
        if (b == 0x5A || b == 0x5B || b == 0xA5 || b == 0xA6) b ^= 0x10;
    }
    return v;
}

std::vector<uint8_t> Body(bool plain) { return plain ? Plain(kEscapeBytes) : Random(kEscapeBytes); }

void Bytes(benchmark::State& state, size_t n) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

// ---- checksums ---------------------------------------------------------------

void Crc16Lib(benchmark::State& state) {
    const auto in = Random(kCrcBytes);
    for (auto _ : state) benchmark::DoNotOptimize(Crc16(in.data(), in.size()));
    Bytes(state, in.size());
}

void Crc32Lib(benchmark::State& state) {
    const auto in = Random(kCrcBytes);
    for (auto _ : state) benchmark::DoNotOptimize(Crc32(in.data(), in.size()));
    Bytes(state, in.size());
}

void ZlibCrc32(benchmark::State& state) {
    const auto in = Random(kCrcBytes);
    for (auto _ : state) benchmark::DoNotOptimize(crc32(0L, in.data(), static_cast<uInt>(in.size())));
    Bytes(state, in.size());
}

// ---- escaping ----------------------------------------------------------------

void EscapeBody(benchmark::State& state, bool plain) {
    const auto body = Body(plain);
    std::vector<uint8_t> out(2 * body.size() + 16);
    const LedKWPacket p;
    for (auto _ : state) {
        size_t n = 0;
        p.Escape(body.data(), body.size(), out.data(), out.size(), n);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    Bytes(state, body.size());
}

void UnescapeBody(benchmark::State& state, bool plain) {
    const auto body = Body(plain);
    const LedKWPacket p;
    std::vector<uint8_t> wire(LedKWPacket::EscapedLength(body.data(), body.size()));
    size_t wireLen = 0;
    p.Escape(body.data(), body.size(), wire.data(), wire.size(), wireLen);
    std::vector<uint8_t> out(wireLen);
    for (auto _ : state) {
        size_t n = 0;
        p.Unescape(wire.data(), wireLen, out.data(), out.size(), n);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    Bytes(state, body.size());
}

void MemcpyBody(benchmark::State& state) {
    const auto body = Random(kEscapeBytes);
    std::vector<uint8_t> out(body.size());
    for (auto _ : state) {
        std::memcpy(out.data(), body.data(), body.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Bytes(state, body.size());
}

// ---- frame writers ------------------------------------------------------------

void PackG6(benchmark::State& state) {
    const auto in = Random(kG6Data);
    std::vector<uint8_t> out(LedKWPacket::kWorkBuffer);
    LedKWPacket p;
    p.m_DeviceType = 0x0062;
    for (auto _ : state) {
        size_t len = 0;
        p.PackG6(0xA1, 0x02, in.data(), kG6Data, out.data(), out.size(), len);
        benchmark::DoNotOptimize(len);
        benchmark::ClobberMemory();
    }
    Bytes(state, in.size());
}

void PackF0(benchmark::State& state) {
    const auto in = Random(kF0Data);
    std::vector<uint8_t> out(LedKWPacket::kWorkBuffer + 64);
    LedKWPacket p;
    p.m_DeviceType = 0x0062;
    for (auto _ : state) {
        size_t len = 0;
        p.PackF0(in.data(), in.size(), out.data(), out.size(), len);
        benchmark::DoNotOptimize(len);
        benchmark::ClobberMemory();
    }
    Bytes(state, in.size());
}

// The floor for a frame writer: copy the frame's bytes once and run zlib's
// crc32 and the CRC-16 over them.
void FrameFloor(benchmark::State& state, size_t data) {
    const auto in = Random(data);
    const size_t frame = LedKWPacket::EscapedLength(in.data(), in.size()) + 33;
    std::vector<uint8_t> src(frame, 0x11), out(frame);
    std::memcpy(src.data(), in.data(), in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), src.data(), frame);
        benchmark::DoNotOptimize(Crc16(out.data(), in.size()));
        benchmark::DoNotOptimize(crc32(0L, out.data(), static_cast<uInt>(in.size())));
        benchmark::ClobberMemory();
    }
    Bytes(state, in.size());
}

// ---- answers ------------------------------------------------------------------

// A bulk-data answer of 16000 data bytes.
void Unpack(benchmark::State& state) {
    const size_t dataLen = 16000;
    std::vector<uint8_t> body(16, 0);
    body[4] = 0xF0;
    const uint8_t head[] = {0x01, 0xA7, 0x80, 0, 0, 0, 0, static_cast<uint8_t>(dataLen),
                            static_cast<uint8_t>(dataLen >> 8)};
    body.insert(body.end(), head, head + sizeof head);
    const auto data = Random(dataLen);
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
    Bytes(state, wireLen);
}

class RatioReporter : public benchrun::RunRecorder {
public:
    double rate(const std::string& name) const {
        auto it = m_rates.find(name);
        return it == m_rates.end() ? 0.0 : it->second;
    }
    // Prints one goal line; false when it is missed.
    bool ratio(const char* what, const std::string& lib, const std::string& bare, double goal) const {
        const double a = rate(lib), b = rate(bare);
        if (a <= 0 || b <= 0) return true;  // filtered out
        const double r = a / b;
        if (goal <= 0) {
            std::printf("  %-44s %9.1f MB/s vs %-13s %9.1f MB/s  ratio %.2f\n", what, a / 1e6, bare.c_str(),
                        b / 1e6, r);
            return true;
        }
        std::printf("  %-44s %9.1f MB/s vs %-13s %9.1f MB/s  ratio %.2f (goal %.2f) %s\n", what, a / 1e6,
                    bare.c_str(), b / 1e6, r, goal, r >= goal ? "met" : "MISSED");
        return r >= goal;
    }
    bool speed(const char* what, const std::string& lib, double goalGBs) const {
        const double a = rate(lib);
        if (a <= 0) return true;
        const double gbs = a / 1e9;
        std::printf("  %-44s %9.2f GB/s (goal %.2f GB/s) %s\n", what, gbs, goalGBs,
                    gbs >= goalGBs ? "met" : "MISSED");
        return gbs >= goalGBs;
    }
};
}  // namespace

int main(int argc, char** argv) {
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("ZlibCrc32", ZlibCrc32);
    RegisterBenchmark("Crc16", Crc16Lib);
    RegisterBenchmark("Crc32", Crc32Lib);
    RegisterBenchmark("Memcpy", MemcpyBody);
    RegisterBenchmark("EscapePlain", EscapeBody, true);
    RegisterBenchmark("EscapeRandom", EscapeBody, false);
    RegisterBenchmark("UnescapePlain", UnescapeBody, true);
    RegisterBenchmark("UnescapeRandom", UnescapeBody, false);
    RegisterBenchmark("FrameFloorG6", FrameFloor, size_t{kG6Data});
    RegisterBenchmark("PackG6", PackG6);
    RegisterBenchmark("FrameFloorF0", FrameFloor, kF0Data);
    RegisterBenchmark("PackF0", PackF0);
    RegisterBenchmark("Unpack", Unpack);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nCRCs over 64 KiB against zlib's crc32:\n");
    reporter.ratio("CRC-16/ARC", "Crc16", "ZlibCrc32", 0.5);
    reporter.ratio("CRC-32", "Crc32", "ZlibCrc32", 0.9);
    std::printf("escaping 64 KiB bodies (against memcpy, and absolute):\n");
    for (const char* n : {"EscapePlain", "UnescapePlain"}) {
        reporter.ratio(n, n, "Memcpy", 0.0);
        reporter.speed(n, n, 1.0);
    }
    for (const char* n : {"EscapeRandom", "UnescapeRandom"}) {
        reporter.ratio(n, n, "Memcpy", 0.0);
        reporter.speed(n, n, 0.5);
    }
    std::printf("frame writers, 32 KiB, against a memcpy of the frame plus the two CRCs:\n");
    reporter.ratio("PackG6 (32734 data bytes)", "PackG6", "FrameFloorG6", 0.5);
    reporter.ratio("PackF0 (32768 command bytes)", "PackF0", "FrameFloorF0", 0.5);
    benchmark::Shutdown();
    return 0;
}

// Throughput of a 1 MiB file written into and read back from the `ofs` store of
// a simulated card over loopback, beside a bare loopback request/answer loop
// that moves blocks of the same sizes. The ratio shows what the frames, the
// checks and the per-block exchange cost on top of the bare round trips.
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "cardsim/CardSettings.h"
#include "cardsim/CardSim.h"
#include "cardsim/FileStores.h"
#include "cardsim/TcpServer.h"
#include "loopback_sockets.h"
#include "zm_sdk_dual_server.h"
#include "run_recorder.h"

namespace {

using namespace benchsock;

constexpr size_t kFileSize = 1 << 20;

// ---- bare loopback request/answer loop -------------------------------------

// A peer that answers every request of reqSize bytes with ansSize bytes.
class BareEcho {
public:
    BareEcho(size_t reqSize, size_t ansSize) : m_req(reqSize), m_ans(ansSize) {
        m_listen = Listen(m_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~BareEcho() {
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    void serve() {
        int fd = Accept(m_listen);
        if (fd < 0) {
            return;
        }
        NoDelay(fd);
        std::vector<uint8_t> req(m_req), ans(m_ans, 0x33);
        while (ReadExact(fd, req.data(), req.size()) && WriteAll(fd, ans.data(), ans.size())) {
        }
        ::close(fd);
    }

    size_t m_req, m_ans;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

// Moves kFileSize bytes in blocks: requests of reqSize, answers of ansSize.
void bareLoop(benchmark::State& state, size_t reqSize, size_t ansSize, size_t payloadPerExchange) {
    BareEcho echo(reqSize, ansSize);
    int fd = Connect(echo.port());
    if (fd < 0) {
        state.SkipWithError("connect");
        return;
    }
    NoDelay(fd);
    std::vector<uint8_t> req(reqSize, 0x11), ans(ansSize);
    const size_t exchanges = (kFileSize + payloadPerExchange - 1) / payloadPerExchange;
    for (auto _ : state) {
        for (size_t i = 0; i < exchanges; ++i) {
            if (!WriteAll(fd, req.data(), req.size()) || !ReadExact(fd, ans.data(), ans.size())) {
                state.SkipWithError("bare exchange");
                break;
            }
        }
    }
    ::close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

// Wire sizes of one exchange of the `ofs` transfer with a generation-6 card:
// preamble 8, header 28 (+5 for the request's command head), end byte 1.
constexpr size_t kChunkRequestOverhead = 8 + 33 + 5 + 9 + 1;  // + chunk bytes
constexpr size_t kAckAnswer = 8 + 28 + 9 + 1;
constexpr size_t kReadRequest = 8 + 33 + 5 + 8 + 1;
constexpr size_t kReadBlock = 1015;                         // the simulated card's block
constexpr size_t kReadAnswer = 8 + 28 + 9 + 9 + kReadBlock + 1;
// The exchange refuses frames of 32768 wire bytes or more.
constexpr size_t kMaxFrame = 32767;
constexpr size_t kMaxChunkData = 32734 - 9;

bool needsEscape(uint8_t b) { return b == 0x5A || b == 0x5B || b == 0xA5 || b == 0xA6; }

const std::vector<uint8_t>& benchFile() {
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> f(kFileSize);
        uint32_t x = 0x12345678;
        for (auto& b : f) {
            x = x * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(x >> 24);
        }
        return f;
    }();
    return file;
}

// The largest packet length whose every chunk of the file fits a request frame,
// counting every header byte as escaped.
size_t largestPacketLen() {
    const auto& f = benchFile();
    std::vector<size_t> escapesBefore(f.size() + 1, 0);
    for (size_t i = 0; i < f.size(); ++i) escapesBefore[i + 1] = escapesBefore[i] + needsEscape(f[i]);
    for (size_t p = kMaxChunkData; p > 900; --p) {
        bool fits = true;
        for (size_t off = 0; off < f.size() && fits; off += p) {
            const size_t end = std::min(off + p, f.size());
            fits = 2 * kChunkRequestOverhead + (end - off) + escapesBefore[end] - escapesBefore[off] <= kMaxFrame;
        }
        if (fits) return p;
    }
    return 900;
}

// ---- through the library and the simulated card -----------------------------

struct BenchCard {
    cardsim::CardSim sim{cardsim::Identity::gen6()};
    cardsim::TcpServer server{sim};
    BenchCard() {
        cardsim::installCardState(sim);
        server.start();
    }
};

BenchCard& card() {
    static BenchCard c;
    return c;
}

void OfsWrite(benchmark::State& state) {
    const auto& f = benchFile();
    zmDual_set_packetLen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const int rc = zmDual_cmd_ofsWriteFile("127.0.0.1", card().server.port(), "BNCH", 1,
                                               static_cast<int>(f.size()), 1, f.data());
        if (rc != 0) {
            state.SkipWithError("write failed");
            break;
        }
        card().sim.clearRequests();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void OfsRead(benchmark::State& state) {
    const auto& f = benchFile();
    zmDual_set_packetLen(900);
    if (zmDual_cmd_ofsWriteFile("127.0.0.1", card().server.port(), "BNCH", 1, static_cast<int>(f.size()), 1,
                                f.data()) != 0) {
        state.SkipWithError("write failed");
        return;
    }
    std::vector<uint8_t> back(kFileSize + 4096);
    for (auto _ : state) {
        if (zmDual_cmd_ofsReedFileBlock("127.0.0.1", card().server.port(), "BNCH", back.data()) != 0 ||
            std::memcmp(back.data(), f.data(), kFileSize) != 0) {
            state.SkipWithError("read failed");
            break;
        }
        card().sim.clearRequests();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BareWrite(benchmark::State& state) {
    const size_t p = static_cast<size_t>(state.range(0));
    bareLoop(state, kChunkRequestOverhead + p, kAckAnswer, p);
}

void BareRead(benchmark::State& state) { bareLoop(state, kReadRequest, kReadAnswer, kReadBlock); }

class RatioReporter : public benchrun::RunRecorder {
public:
    void printRatios(const std::vector<std::pair<std::string, std::string>>& pairs) {
        std::printf("\nlibrary / bare loopback loop, same block sizes:\n");
        for (const auto& [lib, bare] : pairs) {
            auto a = m_rates.find(lib), b = m_rates.find(bare);
            if (a == m_rates.end() || b == m_rates.end() || b->second <= 0) continue;
            std::printf("  %-28s %8.2f MB/s  vs %-26s %8.2f MB/s  ratio %.3f\n", lib.c_str(), a->second / 1e6,
                        bare.c_str(), b->second / 1e6, a->second / b->second);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    zmDual_InitSdk();
    const int largest = static_cast<int>(largestPacketLen());
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int p : {900, largest}) {
        if (p == 900 && largest == 900 && !pairs.empty()) break;
        const std::string n = std::to_string(p);
        benchmark::RegisterBenchmark("OfsWrite", OfsWrite)->Arg(p)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BareWrite", BareWrite)->Arg(p)->UseRealTime()->Unit(benchmark::kMillisecond);
        pairs.emplace_back("OfsWrite/" + n + "/real_time", "BareWrite/" + n + "/real_time");
    }
    benchmark::RegisterBenchmark("OfsRead", OfsRead)->Arg(kReadBlock)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareRead", BareRead)->Arg(kReadBlock)->UseRealTime()->Unit(benchmark::kMillisecond);
    pairs.emplace_back("OfsRead/1015/real_time", "BareRead/1015/real_time");

    benchmark::Initialize(&argc, argv);
    std::printf("1 MiB through the ofs store; largest packet length that fits: %d\n", largest);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(pairs);
    benchmark::Shutdown();
    zmDual_ReleaseSdk();
    return 0;
}

// Round trips per second of one command exchange (exec_cmd) on an open TCP
// connection to the card simulator, beside a bare loopback request/answer of
// the same sizes over plain sockets, so the ratio reads off one run.
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "cardsim/CardSim.h"
#include "cardsim/TcpServer.h"
#include "link/TcpPeer.h"
#include "loopback_sockets.h"

namespace {

struct Sizes {
    size_t request = 42;
    size_t answer = 107;
};

// Notes the wire sizes of the exchange it runs, for the bare comparison.
class MeasuredClient : public KW_Client {
public:
    int Send(const uint8_t* bytes, int len) override {
        sent = static_cast<size_t>(len);
        return KW_Client::Send(bytes, len);
    }
    int Recv(uint8_t* buf, int& len, int tries) override {
        const int rc = KW_Client::Recv(buf, len, tries);
        received = static_cast<size_t>(len);
        return rc;
    }
    size_t sent = 0;
    size_t received = 0;
};

// The status query: no request data, 61 answer data bytes.
constexpr uint8_t kGroup = 0xA2;
constexpr uint8_t kCode = 0x0F;

Sizes g_sizes;

}  // namespace

static void ExecCmdRoundTrip(benchmark::State& state) {
    cardsim::CardSim sim(cardsim::Identity::gen6());
    cardsim::TcpServer server(sim);
    MeasuredClient peer;
    if (!server.start() || peer.init("127.0.0.1", server.port()) != 0) {
        state.SkipWithError("simulator");
        return;
    }
    uint8_t out[256];
    for (auto _ : state) {
        int16_t capacity = sizeof out;
        if (peer.exec_cmd(kGroup, kCode, nullptr, 0, out, capacity) != 0) {
            state.SkipWithError("exchange");
            break;
        }
        sim.clearRequests();
    }
    g_sizes.request = peer.sent;
    g_sizes.answer = peer.received;
    state.SetItemsProcessed(state.iterations());
    state.counters["request_bytes"] = static_cast<double>(peer.sent);
    state.counters["answer_bytes"] = static_cast<double>(peer.received);
}

static void BareLoopbackRoundTrip(benchmark::State& state) {
    const Sizes sizes = g_sizes;
    int port = 0;
    const int listener = benchsock::Listen(port);
    if (listener < 0) {
        state.SkipWithError("loopback listener");
        return;
    }
    std::thread card([&] {
        const int c = benchsock::Accept(listener);
        if (c < 0) return;
        std::vector<uint8_t> buf(65536);
        const std::vector<uint8_t> answer = benchsock::Frame(sizes.answer);
        while (benchsock::ReadFrame(c, buf) && benchsock::WriteAll(c, answer.data(), answer.size())) {
        }
        close(c);
    });
    const int fd = benchsock::Connect(port);
    if (fd < 0) {
        state.SkipWithError("connect");
        shutdown(listener, SHUT_RDWR);  // nobody will come: release the accept
    } else {
        const std::vector<uint8_t> request = benchsock::Frame(sizes.request);
        std::vector<uint8_t> buf(65536);
        for (auto _ : state) {
            if (!benchsock::WriteAll(fd, request.data(), request.size()) || !benchsock::ReadFrame(fd, buf)) {
                state.SkipWithError("bare exchange");
                break;
            }
        }
    }
    if (fd >= 0) {
        shutdown(fd, SHUT_RDWR);
        close(fd);
    }
    card.join();
    close(listener);
    state.SetItemsProcessed(state.iterations());
    state.counters["request_bytes"] = static_cast<double>(sizes.request);
    state.counters["answer_bytes"] = static_cast<double>(sizes.answer);
}

// Registered in this order: the bare run takes the sizes the exchange measured.
BENCHMARK(ExecCmdRoundTrip)->UseRealTime();
BENCHMARK(BareLoopbackRoundTrip)->UseRealTime();

BENCHMARK_MAIN();

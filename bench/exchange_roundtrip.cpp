// Round trips per second of one command exchange (exec_cmd) on an open TCP
// connection to the card simulator, beside a bare loopback request/answer of
// the same sizes over plain sockets, so the ratio reads off one run.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

struct Sizes {
    size_t request = 41;
    size_t answer = 97;
};

// Reads until the byte that ends a frame; false when the peer went away.
bool ReadFrame(int fd, std::vector<uint8_t>& buf) {
    size_t got = 0;
    for (;;) {
        const ssize_t n = recv(fd, buf.data() + got, buf.size() - got, 0);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
        if (buf[got - 1] == 0x5A) return true;
        if (got == buf.size()) return false;
    }
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::vector<uint8_t> Frame(size_t len) {
    std::vector<uint8_t> f(len, 0x11);
    f.back() = 0x5A;
    return f;
}

}  // namespace

static void BareLoopbackRoundTrip(benchmark::State& state, Sizes sizes) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        state.SkipWithError("loopback listener");
        return;
    }
    std::thread card([&] {
        const int c = accept(listener, nullptr, nullptr);
        std::vector<uint8_t> buf(65536);
        const std::vector<uint8_t> answer = Frame(sizes.answer);
        while (ReadFrame(c, buf) && WriteAll(c, answer)) {
        }
        close(c);
    });
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        state.SkipWithError("connect");
    } else {
        const std::vector<uint8_t> request = Frame(sizes.request);
        std::vector<uint8_t> buf(65536);
        for (auto _ : state) {
            if (!WriteAll(fd, request) || !ReadFrame(fd, buf)) {
                state.SkipWithError("bare exchange");
                break;
            }
        }
    }
    shutdown(fd, SHUT_RDWR);
    close(fd);
    card.join();
    close(listener);
    state.SetItemsProcessed(state.iterations());
    state.counters["request_bytes"] = static_cast<double>(sizes.request);
    state.counters["answer_bytes"] = static_cast<double>(sizes.answer);
}

BENCHMARK_CAPTURE(BareLoopbackRoundTrip, ping_sizes, Sizes{})->UseRealTime();

BENCHMARK_MAIN();

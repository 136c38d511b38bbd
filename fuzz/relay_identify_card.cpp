// The relay's card identification on one end of a socket pair, with the card's
// end fed records made from the input: search and module answers of every
// frame version and data length, heartbeats ahead of the answer (apart or in
// the same write), "tel" announcements of every length and plain garbage.
// What the card sends after the relay's second request waits for that request.
// A success must carry a barcode of 1 to 16 bytes.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <linux/sockios.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "FuzzInput.h"
#include "cardsim/Codec.h"
#include "relay/CardIdentify.h"

namespace {

using cardsim::Bytes;

using fuzzinput::Input;

// One write of the card; apart: only once the relay has read everything before it.
struct Write {
    Bytes bytes;
    bool apart = false;
    bool afterSecondRequest = false;
};

Bytes AnswerFrame(Input& in, uint8_t group, uint8_t code) {
    const uint8_t shape = in.u8();
    cardsim::AnswerFields f;
    f.layout = (shape & 1) ? cardsim::kVersionG6 : cardsim::kVersionG5;
    if (shape & 2) f.versionByte = in.u8();
    f.typeWord = in.u16();
    f.serial = (shape & 4) ? 4 : 2;
    if (shape & 8) {
        f.scrambled = true;
        f.key = in.u8();
        f.marker = in.u8();
    }
    const Bytes data = in.take(in.u8());
    return cardsim::escapeFrame(cardsim::buildAnswerBody(f, cardsim::makePayload(group, code, 0, data)),
                                1 + (shape >> 4) % 8);
}

Bytes Record(Input& in, uint8_t kind) {
    switch (kind & 0x07) {
        case 0:
        case 1:
            return AnswerFrame(in, 0xA2, 0x80);  // the search answer
        case 2:
            return AnswerFrame(in, 0xA4, 0x82);  // the module answer, or a heartbeat with data
        case 3: {                                // a heartbeat of either layout, no data
            cardsim::AnswerFields f;
            f.layout = (kind & 0x40) ? cardsim::kVersionG6 : cardsim::kVersionG5;
            f.typeWord = in.u16();
            f.serial = in.u16();
            return cardsim::escapeFrame(cardsim::buildAnswerBody(f, cardsim::makePayload(0xA4, 0x82, 0, {})));
        }
        case 4: {
            Bytes tel = {'t', 'e', 'l'};
            const Bytes id = in.take(in.u8() % 24);
            tel.insert(tel.end(), id.begin(), id.end());
            return tel;
        }
        default:
            return in.take(in.u8());  // garbage
    }
}

std::vector<Write> Writes(Input& in) {
    std::vector<Write> writes;
    while (!in.empty() && writes.size() < 16) {
        const uint8_t kind = in.u8();
        Bytes b = Record(in, kind);
        const bool second = (kind & 0x08) != 0;
        // Glued: in the same write as the record before it.
        if ((kind & 0x20) && !writes.empty() && writes.back().afterSecondRequest == second) {
            writes.back().bytes.insert(writes.back().bytes.end(), b.begin(), b.end());
            continue;
        }
        writes.push_back(Write{std::move(b), (kind & 0x10) != 0, second});
    }
    return writes;
}

int Queued(int fd) {
    int queued = 0;
    return ioctl(fd, SIOCOUTQ, &queued) == 0 ? queued : 0;
}

// Reads until an end byte came or the relay closed. With idleMs > 0 it also
// gives up once the relay has taken every byte and sent nothing for that long:
// it waits for more of the answer, not to ask again.
bool ReadRequest(int fd, int idleMs) {
    uint8_t buf[512];
    int idle = 0;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int rc = poll(&p, 1, idleMs > 0 ? 1 : 1000);
        if (rc < 0) return false;
        if (rc == 0) {
            idle = Queued(fd) == 0 ? idle + 1 : 0;
            if (idleMs <= 0 || idle >= idleMs) return false;
            continue;
        }
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        if (buf[n - 1] == 0x5A) return true;
    }
}

void WaitTaken(int fd, const std::atomic<bool>& done) {
    while (!done.load() && Queued(fd) > 0) {
        std::this_thread::yield();
    }
}

void Feed(int fd, const std::vector<Write>& writes, const std::atomic<bool>& done) {
    if (ReadRequest(fd, 0)) {
        bool second = false;
        for (const Write& w : writes) {
            if (w.afterSecondRequest && !second) {
                // The relay asks again only after an answer it took for a generation-5 card.
                if (!ReadRequest(fd, 3)) break;
                second = true;
            }
            if (w.apart) WaitTaken(fd, done);
            if (send(fd, w.bytes.data(), w.bytes.size(), MSG_NOSIGNAL) < 0) break;
        }
    }
    shutdown(fd, SHUT_WR);  // the relay's next read ends instead of waiting its 4 s
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const std::vector<Write> writes = Writes(in);
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return 0;
    fcntl(sv[0], F_SETFL, fcntl(sv[0], F_GETFL) | O_NONBLOCK);  // as accepted card sockets are
    std::atomic<bool> done{false};
    std::thread card(Feed, sv[1], std::cref(writes), std::cref(done));

    int relaySide = sv[0];
    int generation = -1;
    std::string barcode;
    const int rc = IdentifyCard(relaySide, generation, barcode);
    if (rc == 0 && (barcode.empty() || barcode.size() > 16)) __builtin_trap();
    done = true;
    if (relaySide >= 0) close(relaySide);
    card.join();
    close(sv[1]);
    return 0;
}

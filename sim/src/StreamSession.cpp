/*
 * Serves one descriptor's byte stream against the simulated card. run() waits for input, a timer
 * or the stop signal, cuts the bytes into frames and hands them to the simulator, whose reply goes
 * back on the same descriptor. A failed reply or an onTimer() that returns false ends the loop.
 * The descriptor is left open for the owner to close.
 */
#include "cardsim/StreamSession.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace cardsim {

StreamSession::StreamSession(int fd, CardSim& sim, const StopSignal& stop, Options o)
    : fd_(fd), sim_(sim), stop_(stop), opt_(o) {}

bool StreamSession::send(const Bytes& b) {
    std::lock_guard<std::mutex> lk(writeMutex_);
    return writeAll(fd_, b.data(), b.size(), opt_.socket, stop_);
}

bool StreamSession::onFrame(const Bytes& frame) {
    Reply reply = sim_.process(frame);
    // Taken only after process() returns, so a slow simulator step does not hold up send(); it
    // keeps the two kinds of output from mixing.
    std::lock_guard<std::mutex> lk(writeMutex_);
    return writeReply(fd_, reply, opt_.socket, stop_);
}

void StreamSession::run() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastByte = Clock::now();
    uint8_t buf[65536];
    for (;;) {
        if (auto t = untilTimer(); t && t->count() <= 0 && !onTimer()) return;
        int timeout = -1;
        if (!frames_.empty()) {
            // Time left before bytes without a complete frame are flushed as they are: with
            // rawFlush 50 ms and the last byte 20 ms ago, poll waits 30 ms.
            auto left = std::chrono::duration_cast<Millis>(lastByte + opt_.rawFlush - Clock::now()).count();
            timeout = left < 0 ? 0 : static_cast<int>(left);
        }
        if (auto t = untilTimer()) {
            int tm = t->count() < 0 ? 0 : static_cast<int>(t->count());
            if (timeout < 0 || tm < timeout) timeout = tm;
        }
        pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_.fd(), POLLIN, 0}};
        int r = poll(fds, 2, timeout);
        if (r < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents & POLLIN) return;
        if (r == 0 || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            if (!frames_.empty() && Clock::now() - lastByte >= opt_.rawFlush) {
                if (auto chunk = frames_.flush(); chunk && !onFrame(*chunk)) return;
            }
            continue;
        }
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        lastByte = Clock::now();
        // True means onBytes() has dealt with the bytes, so they never reach the frame splitter.
        if (onBytes(buf, static_cast<size_t>(n))) continue;
        frames_.feed(buf, static_cast<size_t>(n));
        while (auto frame = frames_.next()) {
            if (!onFrame(*frame)) return;
        }
    }
}

}  // namespace cardsim

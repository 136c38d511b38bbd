/*
 * Writes replies to a file descriptor with the pauses, splits and closes a reply asks for, while
 * staying ready to stop at once. The waits poll the StopSignal's descriptor, so raising it from
 * elsewhere ends a pause or a blocked write early. writeReply sequences the steps and relies on
 * pauseUnlessStopped and writeAll, which both report a stop as false.
 */
#include "cardsim/Io.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cardsim {

// One eventfd, never read: once written it stays readable for every poller.
StopSignal::StopSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopSignal::~StopSignal() {
    if (fd_ >= 0) close(fd_);
}

void StopSignal::raise() {
    if (fd_ < 0) return;
    const uint64_t one = 1;
    ssize_t n = write(fd_, &one, sizeof one);
    (void)n;
}

void StopSignal::reset() {
    uint64_t v;
    // The first read takes the counter back to 0; the next one fails because the descriptor is
    // non-blocking, which ends the loop.
    while (fd_ >= 0 && read(fd_, &v, sizeof v) > 0) {
    }
}

bool StopSignal::raised() const {
    // If the eventfd could not be created, poll ignores the negative descriptor and this reports
    // false.
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

bool pauseUnlessStopped(const StopSignal& stop, Millis d) {
    auto end = std::chrono::steady_clock::now() + d;
    for (;;) {
        // Recomputed from a fixed end, so an interrupted poll does not lengthen the pause.
        auto left = std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) return !stop.raised();
        pollfd p{stop.fd(), POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left));
        if (r > 0) return false;
        if (r < 0 && errno != EINTR) return false;
    }
}

bool writeAll(int fd, const uint8_t* p, size_t n, bool socket, const StopSignal& stop) {
    size_t done = 0;
    while (done < n) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {stop.fd(), POLLIN, 0}};
        // The 5 seconds apply to each wait, not to the whole write; a peer that keeps draining
        // slowly can take longer.
        int r = poll(fds, 2, 5000);
        if (r < 0 && errno == EINTR) continue;
        // A stop wins even when the descriptor is writable, so the data may be left partly sent.
        if (r <= 0 || (fds[1].revents & POLLIN)) return false;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; send works on
        // sockets alone, hence the flag.
        ssize_t w = socket ? send(fd, p + done, n - done, MSG_NOSIGNAL) : write(fd, p + done, n - done);
        if (w < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

// False covers a failed write, a stop and a close the reply asked for, so the caller cannot tell
// them apart.
bool writeReply(int fd, const Reply& r, bool socket, const StopSignal& stop) {
    if (r.delay.count() > 0 && !pauseUnlessStopped(stop, r.delay)) return false;
    if (r.closeBefore) return false;
    if (!r.leading.empty() && r.leadingPause.count() == 0 && r.splitAt == 0) {
        // no pause asked for: leading bytes and answer in one write
        Bytes all = r.leading;
        all.insert(all.end(), r.bytes.begin(), r.bytes.end());
        return writeAll(fd, all.data(), all.size(), socket, stop) && !r.closeAfter;
    }
    if (!r.leading.empty()) {
        if (!writeAll(fd, r.leading.data(), r.leading.size(), socket, stop)) return false;
        if (r.leadingPause.count() > 0 && !pauseUnlessStopped(stop, r.leadingPause)) return false;
    }
    if (!r.bytes.empty()) {
        // With 10 bytes, splitAt 4 sends 4, pauses, then sends 6; splitAt 0 or 10 sends them all
        // together.
        size_t first = r.splitAt > 0 && r.splitAt < r.bytes.size() ? r.splitAt : r.bytes.size();
        if (!writeAll(fd, r.bytes.data(), first, socket, stop)) return false;
        if (first < r.bytes.size()) {
            if (!pauseUnlessStopped(stop, r.splitPause)) return false;
            if (!writeAll(fd, r.bytes.data() + first, r.bytes.size() - first, socket, stop)) return false;
        }
    }
    return !r.closeAfter;
}

}  // namespace cardsim

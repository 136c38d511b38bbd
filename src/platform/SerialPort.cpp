#include "platform/SerialPort.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/Poll.h"

namespace platform {
namespace {

struct RateCode {
    unsigned baud;
    speed_t code;
};

// Every rate a terminal can report: a port left at another rate than ours
// still has a readable rate, and the pause after a write depends on it.
constexpr RateCode kRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

}  // namespace

int SerialOpenExclusive(const char* path) {
    if (path == nullptr) return -1;
    // Non-blocking, so that a line without carrier does not hold the open.
    const int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SerialIsTerminal(int fd) {
    termios tio{};
    return tcgetattr(fd, &tio) == 0;
}

bool SerialSetLine(int fd, unsigned baud) {
    speed_t code = B0;
    for (const RateCode& r : kRates) {
        if (r.baud == baud) code = r.code;
    }
    termios tio{};
    if (code == B0 || tcgetattr(fd, &tio) != 0) return false;
    // Frames are binary: no line editing, echo, signals, CR/LF mapping or XON/XOFF
    // (0x11 and 0x13 occur in frames).
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                          IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ECHOE | ECHOK | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, code);
    cfsetospeed(&tio, code);
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

unsigned SerialGetRate(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return 0;
    const speed_t code = cfgetospeed(&tio);
    for (const RateCode& r : kRates) {
        if (r.code == code) return r.baud;
    }
    return 0;
}

bool SerialHandleValid(int fd) { return fd >= 0 && fcntl(fd, F_GETFL) != -1; }

void SerialFlushInput(int fd) { tcflush(fd, TCIFLUSH); }

void SerialFlushBoth(int fd) { tcflush(fd, TCIOFLUSH); }

long SerialReadFor(int fd, uint8_t* buf, size_t room, int ms) {
    Deadline deadline(ms);
    size_t got = 0;
    while (got < room) {
        const ssize_t n = read(fd, buf + got, room - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return got > 0 ? static_cast<long>(got) : -1;
        }
        if (deadline.expired()) break;
        short revents = 0;
        if (WaitFd(fd, POLLIN, deadline.remainingMs(), revents) < 0) break;
        // A hung-up line reads as end of file: stop instead of spinning.
        if (n == 0 && (revents & POLLHUP) != 0) {
            SleepMs(static_cast<unsigned>(deadline.remainingMs()));
            break;
        }
    }
    return static_cast<long>(got);
}

size_t SerialWriteFor(int fd, const uint8_t* bytes, size_t len, int ms) {
    Deadline deadline(ms);
    size_t done = 0;
    while (done < len) {
        const ssize_t n = write(fd, bytes + done, len - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
        if (deadline.expired()) break;
        short revents = 0;
        if (WaitFd(fd, POLLOUT, deadline.remainingMs(), revents) <= 0) break;
        if ((revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) break;
    }
    return done;
}

void SerialDrain(int fd, int ms) {
    Deadline deadline(ms);
    int queued = 0;
    while (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && !deadline.expired()) {
        SleepMs(1);
    }
}

void SerialClose(int fd) {
    if (fd >= 0) close(fd);
}

}  // namespace platform

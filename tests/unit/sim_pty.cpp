// The simulator's serial side: a pseudo-terminal opened the way the library
// opens a serial port (raw mode, 8N1), driven with termios in the test.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "FrameRead.h"
#include "cardsim/Codec.h"
#include "cardsim/PtyEndpoint.h"

using namespace cardsim;
using namespace std::chrono_literals;

namespace {

int openLine(const std::string& path, speed_t speed) {
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    tcsetattr(fd, TCSANOW, &t);
    return fd;
}

TEST(SimPty, RoundTripThroughTheSlave) {
    CardSim sim(Identity::gen5(0x0051, "G5CARD000001"));
    // data with bytes a cooked line would alter
    sim.setAnswer(0xA2, 0x0A, Answer::data(fromHex("03 04 0A 0D 11 13 7F 00")));
    PtyEndpoint pty(sim);
    ASSERT_TRUE(pty.start()) << pty.error();
    ASSERT_EQ(pty.slavePath().rfind("/dev/pts/", 0), 0u) << pty.slavePath();

    int fd = openLine(pty.slavePath(), B57600);
    ASSERT_GE(fd, 0);
    termios seen{};
    ASSERT_TRUE(pty.lineSettings(seen));
    EXPECT_EQ(cfgetospeed(&seen), static_cast<speed_t>(B57600));
    EXPECT_EQ(seen.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(seen.c_cflag & (PARENB | CSTOPB), 0u);

    Bytes search = encodeSearchRequest(2);
    ASSERT_EQ(write(fd, search.data(), search.size()), static_cast<ssize_t>(search.size()));
    EXPECT_EQ(ReadFrame(fd, 3000), sim.searchAnswerFrame(2));

    RequestFields f;
    f.typeWord = 0x0051;
    f.serial = 4;
    Bytes req = encodeRequest(5, f, 0xA2, 0x0A, fromHex("0A 0D 11 13"));
    ASSERT_EQ(write(fd, req.data(), req.size()), static_cast<ssize_t>(req.size()));
    Bytes body = unescapeFrame(ReadFrame(fd, 3000));
    ASSERT_EQ(body.size(), 27u + 9 + 8);
    EXPECT_EQ(hex(Bytes(body.begin() + 36, body.end())), "03 04 0A 0D 11 13 7F 00");
    ASSERT_TRUE(sim.waitForRequests(2, 5s));
    EXPECT_EQ(sim.requests()[1].wire, req);
    EXPECT_EQ(hex(sim.requests()[1].data), "0A 0D 11 13");
    close(fd);
}

TEST(SimPty, ServesAgainAfterTheLineIsReopened) {
    CardSim sim(Identity::gen6());
    PtyEndpoint pty(sim);
    ASSERT_TRUE(pty.start());
    for (speed_t speed : {B9600, B57600}) {
        int fd = openLine(pty.slavePath(), speed);
        ASSERT_GE(fd, 0);
        Bytes search = encodeSearchRequest(2);
        ASSERT_EQ(write(fd, search.data(), search.size()), static_cast<ssize_t>(search.size()));
        EXPECT_FALSE(ReadFrame(fd, 3000).empty());
        close(fd);
    }
    // a close fault on a line only drops that answer
    sim.injectFault(Match::any(), Fault::close());
    int fd = openLine(pty.slavePath(), B9600);
    Bytes search = encodeSearchRequest(2);
    ASSERT_EQ(write(fd, search.data(), search.size()), static_cast<ssize_t>(search.size()));
    EXPECT_TRUE(ReadFrame(fd, 500).empty());
    ASSERT_EQ(write(fd, search.data(), search.size()), static_cast<ssize_t>(search.size()));
    EXPECT_FALSE(ReadFrame(fd, 3000).empty());
    close(fd);
    EXPECT_EQ(sim.requests().size(), 4u);
}

TEST(SimPty, SplitAnswerAndTrailingBytes) {
    CardSim sim(Identity::gen6());
    PtyEndpoint pty(sim);
    ASSERT_TRUE(pty.start());
    int fd = openLine(pty.slavePath(), B57600);
    Fault f = Fault::split(5, 300ms);
    f.trailing = fromHex("77");
    sim.injectFault(Match::any(), f);
    Bytes search = encodeSearchRequest(2);
    ASSERT_EQ(write(fd, search.data(), search.size()), static_cast<ssize_t>(search.size()));
    Bytes got;
    uint8_t buf[1024];
    auto end = std::chrono::steady_clock::now() + 3s;
    Bytes expect = sim.searchAnswerFrame(2);
    expect.push_back(0x77);
    while (got.size() < expect.size() && std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            ssize_t n = read(fd, buf, sizeof buf);
            if (n > 0) got.insert(got.end(), buf, buf + n);
        }
    }
    EXPECT_EQ(got, expect);
    close(fd);
}

}  // namespace

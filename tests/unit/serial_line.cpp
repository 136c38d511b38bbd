// The serial line as the transport sets it up and paces it, seen from the far
// end of a pseudo-terminal (no card answers here, so init ends with -1 and
// leaves the port open).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PtyPair.h"
#include "link/SerialPortPeer.h"
#include "platform/SerialPort.h"

namespace {

using Clock = std::chrono::steady_clock;

// Collects everything that reaches the master side.
class FarEnd {
public:
    // Members are initialised in the order they are declared, and m_thread is declared last. The
    // stop flag, mutex and buffer therefore exist before Run starts using them; moving the thread
    // up would break that.
    explicit FarEnd(int master) : m_fd(master), m_thread([this] { Run(); }) {}
    ~FarEnd() {
        m_stop = true;
        // Run looks at the flag at least every 20 ms, when its poll times out, so the join is
        // short. The thread has to end before the members it uses are destroyed.
        m_thread.join();
    }
    // Waits until atLeast bytes are there or ms have passed, then hands over everything collected,
    // which may be more or fewer than asked. Callers compare the size, so surplus bytes are
    // noticed too. With atLeast 0 it returns at once.
    std::vector<uint8_t> Take(size_t atLeast, int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            {
                // Held only for the check and the swap. The inner block ends before the sleep, so
                // Run can add bytes meanwhile.
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_bytes.size() >= atLeast || Clock::now() > end) {
                    std::vector<uint8_t> out;
                    out.swap(m_bytes);
                    return out;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    void Run() {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            // The timeout keeps the loop responsive to m_stop on a silent line, where a plain read
            // would block.
            if (poll(&p, 1, 20) <= 0 || (p.revents & POLLIN) == 0) continue;
            uint8_t buf[4096];
            const ssize_t n = read(m_fd, buf, sizeof buf);
            if (n <= 0) continue;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bytes.insert(m_bytes.end(), buf, buf + n);
        }
    }
    int m_fd;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<uint8_t> m_bytes;
    std::thread m_thread;
};

// An opened port on which identification found no card.
struct OpenLine {
    // Destroyed in reverse order: the port first, then the reader thread, then the
    // pseudo-terminal, so the master descriptor outlives the thread that polls it.
    PtyPair pty;
    FarEnd far{pty.master};
    KW_serialPort port;
    explicit OpenLine(uint8_t baudIndex) {
        EXPECT_EQ(port.init(pty.path.c_str(), baudIndex), -1);
        // Takes the 28-byte search off the far end, so a test afterwards sees only the bytes it
        // sent itself.
        const std::vector<uint8_t> search = far.Take(28, 1000);
        EXPECT_EQ(search.size(), 28u);
    }
    // Sends length bytes of 0x11; the time Send took, in ms.
    double TimedSend(int length) {
        const std::vector<uint8_t> bytes(static_cast<size_t>(length), 0x11);
        const auto t0 = Clock::now();
        EXPECT_EQ(port.Send(bytes.data(), length), 0);
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
};

}  // namespace

TEST(SerialLine, RawEightNoneOneAtTheChosenRate) {
    for (auto [index, speed] : {std::pair<uint8_t, speed_t>{1, B9600}, {2, B57600}}) {
        OpenLine line(index);
        termios tio{};
        ASSERT_EQ(tcgetattr(line.pty.slave, &tio), 0);
        EXPECT_EQ(cfgetospeed(&tio), speed);
        EXPECT_EQ(cfgetispeed(&tio), speed);
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u);
        // CLOCAL ignores the modem control lines and CREAD enables the receiver.
        EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
        EXPECT_NE(tio.c_cflag & CREAD, 0u);
        // With these left on, input would be held back until a line is complete, echoed to the
        // sender, or turned into signals.
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
        EXPECT_EQ(tio.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP), 0u);
    }
}

TEST(SerialLine, BytesCrossUnchanged) {
    OpenLine line(2);
    // Mostly bytes that a terminal in its normal mode would act on: 0x03 interrupts, 0x04 ends
    // input, 0x0A and 0x0D are line ends that may be translated, 0x11 and 0x13 are flow control,
    // 0x1A suspends.
    const std::vector<uint8_t> bytes = {0x03, 0x04, 0x0A, 0x0D, 0x11, 0x13, 0x7F, 0x00, 0xFF, 0x1A, 0x5A};
    EXPECT_EQ(line.port.Send(bytes.data(), static_cast<int>(bytes.size())), 0);
    EXPECT_EQ(line.far.Take(bytes.size(), 1000), bytes);
}

TEST(SerialLine, PauseAfterEveryWrite) {
    // (length + 100) ms at 9600 baud, divided by 6 at 57600.
    struct Case {
        uint8_t index;
        int length;
        double atLeastMs;
        double belowMs;
    };
    // 900 bytes take 900 + 100 = 1000 ms at 9600 and 1000 / 6 = 166.7 ms at 57600. An empty send
    // still pauses for 100 ms. The upper bounds are wide to allow for a busy machine.
    const Case cases[] = {{1, 900, 1000, 2500}, {2, 900, 166, 1200}, {1, 0, 100, 1000}};
    for (const Case& c : cases) {
        OpenLine line(c.index);
        const double ms = line.TimedSend(c.length);
        EXPECT_GE(ms, c.atLeastMs) << int(c.index) << " " << c.length;
        EXPECT_LT(ms, c.belowMs) << int(c.index) << " " << c.length;
        EXPECT_EQ(line.far.Take(c.length, 1000).size(), static_cast<size_t>(c.length));
    }
}

TEST(SerialLine, PauseAtARateLeftByAnotherProgram) {
    // The rate can be read, so the pause follows it: below 9600 the 9600 pause
    // (length + 100 ms), above it divided by rate / 9600; never the 500 ms of a
    // port whose settings cannot be read.
    struct Case {
        speed_t speed;
        unsigned rate;
        int length;
        double atLeastMs;
    };
    // 300 and 1800 baud are not scaled: 0 + 100 = 100 and 50 + 100 = 150 ms. At 460800 the divisor
    // is 48, so 1000 / 48 gives about 20.8 ms.
    const Case cases[] = {{B300, 300, 0, 100}, {B1800, 1800, 50, 150}, {B460800, 460800, 900, 20}};
    for (const Case& c : cases) {
        OpenLine line(1);
        termios tio{};
        // The settings belong to the terminal, not to a descriptor, so a change made through the
        // slave side also applies to the port that is already open.
        ASSERT_EQ(tcgetattr(line.pty.slave, &tio), 0);
        cfsetispeed(&tio, c.speed);
        cfsetospeed(&tio, c.speed);
        ASSERT_EQ(tcsetattr(line.pty.slave, TCSANOW, &tio), 0);
        EXPECT_EQ(platform::SerialGetRate(line.pty.slave), c.rate);

        const double ms = line.TimedSend(c.length);
        EXPECT_GE(ms, c.atLeastMs) << c.rate;
        // Stays below the 500 ms fallback, so a pause that ignored the readable rate would fail
        // here.
        EXPECT_LT(ms, 450) << c.rate;
    }
}

TEST(SerialLine, SilenceEndsTheWindowAndClosedPortsFail) {
    OpenLine line(2);
    uint8_t buf[64];
    int len = sizeof buf;
    const auto t0 = Clock::now();
    EXPECT_EQ(line.port.Recv(buf, len, 4), -1);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // The window is about 2 s; the bound sits a little lower to leave room for timer inaccuracy.
    EXPECT_GE(ms, 1900);
    EXPECT_LT(ms, 4000);
    // Recv takes the length by reference and may have changed it, so the room is set again before
    // the next call.
    len = sizeof buf;
    EXPECT_EQ(line.port.Recv(buf, len, 0), -1);

    line.port.Close();
    testing::internal::CaptureStdout();
    EXPECT_EQ(line.port.Send(buf, 1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ClearCommError error return ===== 0 \n");
}

TEST(SerialLine, ReadsAreCutAtTheFirstEndByte) {
    OpenLine line(2);
    struct Case {
        const char* name;
        std::vector<uint8_t> arriving;
        int room;
        int expected;
        int length;
    };
    // In the first case the end byte 0x5A stands sixth, so the read succeeds with 6 bytes although
    // 12 arrived. The other two never meet an end byte, once because 4 bytes of room run out and
    // once because the window closes. Their -100 means that the length is not checked.
    const Case cases[] = {
        {"end byte sixth of twelve", {0xA5, 1, 2, 3, 4, 0x5A, 6, 7, 8, 9, 10, 0x5A}, 64, 0, 6},
        {"room full before an end byte", {0xA5, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 4, -1, -100},
        {"no end byte in the window", {0xA5, 1, 2, 3}, 64, -1, -100},
    };
    for (const Case& c : cases) {
        // All bytes are on the line before Recv starts, so the cut is made by Recv and not by the
        // timing of arrival.
        ASSERT_EQ(write(line.pty.master, c.arriving.data(), c.arriving.size()),
                  static_cast<ssize_t>(c.arriving.size()));
        std::vector<uint8_t> buf(static_cast<size_t>(c.room));
        int len = c.room;
        EXPECT_EQ(line.port.Recv(buf.data(), len, 4), c.expected) << c.name;
        if (c.length != -100) {
            EXPECT_EQ(len, c.length) << c.name;
            EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + len),
                      std::vector<uint8_t>(c.arriving.begin(), c.arriving.begin() + c.length));
        }
        // Drop what the cut left on the line before the next case.
        tcflush(line.pty.slave, TCIFLUSH);
    }
}

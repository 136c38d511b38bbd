// What the serial transport refuses before a frame goes out: paths that are no
// terminal, unknown rates and a port that another transport holds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "PtyPair.h"
#include "link/SerialPortPeer.h"

namespace {

struct Pty : PtyPair {
    Pty() : PtyPair(true) {}
    // Bytes the library wrote, waiting up to ms for the first.
    std::string Drain(int ms) {
        std::string got;
        pollfd p{master, POLLIN, 0};
        while (poll(&p, 1, ms) > 0 && (p.revents & POLLIN) != 0) {
            char buf[256];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
            ms = 50;
        }
        return got;
    }
};

std::string FileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(SerialOpen, PathsThatAreNoTerminal) {
    {
        std::ofstream("plain.bin") << "keep";
        KW_serialPort port;
        EXPECT_EQ(port.init("plain.bin", 1), -1);
        EXPECT_EQ(FileText("plain.bin"), "keep");
    }
    {
        ASSERT_EQ(mkfifo("line.fifo", 0600), 0);
        const int reader = open("line.fifo", O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        KW_serialPort port;
        EXPECT_EQ(port.init("line.fifo", 1), -1);
        char c = 0;
        EXPECT_LE(read(reader, &c, 1), 0);  // nothing was written into it
        close(reader);
    }
    for (const char* path : {"/dev/null", "no-such-port", ""}) {
        KW_serialPort port;
        EXPECT_EQ(port.init(path, 1), -1) << path;
    }
    KW_serialPort port;
    EXPECT_EQ(port.init(nullptr, 1), -1);
}

TEST(SerialOpen, UnknownRateIndexSendsNothing) {
    Pty pty;
    for (uint8_t index : {0, 3, 255}) {
        KW_serialPort port;
        EXPECT_EQ(port.init(pty.path.c_str(), index), -1) << int(index);
    }
    EXPECT_EQ(pty.Drain(100), "");
}

TEST(SerialOpen, PortHeldByAnotherTransportIsRefused) {
    Pty pty;
    KW_serialPort first;
    // Index 0 fails after the open and keeps the port until Close.
    EXPECT_EQ(first.init(pty.path.c_str(), 0), -1);
    KW_serialPort second;
    EXPECT_EQ(second.init(pty.path.c_str(), 1), -1);
    EXPECT_EQ(pty.Drain(100), "");

    first.Close();
    EXPECT_EQ(second.init(pty.path.c_str(), 0), -1);
    // init closes what is open before it opens again.
    EXPECT_EQ(second.init(pty.path.c_str(), 0), -1);
    KW_serialPort third;
    EXPECT_EQ(third.init(pty.path.c_str(), 1), -1);
    EXPECT_EQ(pty.Drain(100), "");
}

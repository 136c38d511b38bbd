#pragma once
// A bare pseudo-terminal pair: the transport opens the slave by its path and
// the test plays the far end on the master.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

struct PtyPair {
    int master = -1;
    int slave = -1;
    std::string path;
    // raw: the line starts in raw mode, so that the master reads a written
    // frame unchanged even where the transport never set the line up.
    explicit PtyPair(bool raw = false) {
        char name[128] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) ADD_FAILURE() << "openpty";
        path = name;
        if (raw) {
            termios tio{};
            tcgetattr(slave, &tio);
            cfmakeraw(&tio);
            tcsetattr(slave, TCSANOW, &tio);
        }
    }
    ~PtyPair() {
        close(slave);
        close(master);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
};

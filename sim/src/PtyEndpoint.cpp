/*
 * Offers the simulated card on a pseudo-terminal, so a program can open slavePath_ as if it were a
 * serial port. start() opens both ends and runs stream sessions on the master in a thread; stop()
 * raises the stop signal, joins the thread and closes both ends, after which start() may be called
 * again.
 */
#include "cardsim/PtyEndpoint.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "cardsim/StreamSession.h"

namespace cardsim {

PtyEndpoint::PtyEndpoint(CardSim& sim, Millis rawFlush) : sim_(sim), rawFlush_(rawFlush) {}

PtyEndpoint::~PtyEndpoint() { stop(); }

bool PtyEndpoint::start() {
    if (master_ >= 0) return true;
    // stop() leaves the signal raised, and the new thread would end at once without this reset.
    stop_.reset();
    int m = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m < 0 || grantpt(m) != 0 || unlockpt(m) != 0) {
        error_ = std::string("posix_openpt: ") + std::strerror(errno);
        if (m >= 0) close(m);
        return false;
    }
    char name[128];
    if (ptsname_r(m, name, sizeof name) != 0) {
        error_ = std::string("ptsname: ") + std::strerror(errno);
        close(m);
        return false;
    }
    int s = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (s < 0) {
        error_ = std::string("open slave: ") + std::strerror(errno);
        close(m);
        return false;
    }
    // Raw from the start, so nothing is echoed or translated before the
    // library sets the line up itself.
    termios t{};
    if (tcgetattr(s, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(s, TCSANOW, &t);
    }
    master_ = m;
    // Holding the slave open keeps reads on the master from failing with EIO while no client has
    // it open. lineSettings also reads the client's settings through it.
    slaveHold_ = s;
    slavePath_ = name;
    thread_ = std::thread([this] {
        StreamSession::Options o;
        o.socket = false;
        o.rawFlush = rawFlush_;
        // A "close" fault cannot hang up a pty: the session just starts over.
        while (!stop_.raised()) {
            StreamSession session(master_, sim_, stop_, o);
            session.run();
            pauseUnlessStopped(stop_, Millis{10});
        }
    });
    return true;
}

void PtyEndpoint::stop() {
    if (master_ < 0) return;
    stop_.raise();
    // The thread uses master_, so it must have ended before the descriptors are closed.
    if (thread_.joinable()) thread_.join();
    close(slaveHold_);
    close(master_);
    slaveHold_ = master_ = -1;
}

bool PtyEndpoint::lineSettings(termios& t) const {
    return slaveHold_ >= 0 && tcgetattr(slaveHold_, &t) == 0;
}

}  // namespace cardsim

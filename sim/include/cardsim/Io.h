#pragma once
// Small POSIX helpers shared by the simulator's transports.
#include <cstddef>
#include <cstdint>

#include "cardsim/CardSim.h"

namespace cardsim {

// A one-way stop flag that poll can wait on: once raised, its fd stays readable.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;
    int fd() const { return fd_; }
    void raise();
    bool raised() const;
    void reset();  // lowers the flag again (before a restart)

private:
    int fd_ = -1;
};

// Sleeps d unless stop is raised first; false when stopped.
bool pauseUnlessStopped(const StopSignal& stop, Millis d);
// Writes every byte (send with MSG_NOSIGNAL on sockets, write otherwise);
// false on an error, a stop, or no progress within 5 s.
bool writeAll(int fd, const uint8_t* p, size_t n, bool socket, const StopSignal& stop);
// Carries out a reply; false when the connection is to be closed afterwards.
bool writeReply(int fd, const Reply& r, bool socket, const StopSignal& stop);

}  // namespace cardsim

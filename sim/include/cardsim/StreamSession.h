#pragma once
// Serves one byte-stream connection (a TCP socket, a pty master, a relay
// link): reads, cuts frames, lets the card answer and writes the replies.
#include <mutex>
#include <optional>

#include "cardsim/CardSim.h"
#include "cardsim/FrameAssembler.h"
#include "cardsim/Io.h"

namespace cardsim {

class StreamSession {
public:
    struct Options {
        bool socket = true;       // send() with MSG_NOSIGNAL; else write()
        Millis rawFlush{250};     // bytes without an end byte are taken as one frame after this idle time
    };
    StreamSession(int fd, CardSim& sim, const StopSignal& stop, Options o);
    virtual ~StreamSession() = default;

    // Until the peer closes, a reply closes the connection, or stop. The fd
    // is left open for the owner to close.
    void run();
    // Writes bytes of the card's own (serialised with the replies).
    bool send(const Bytes& b);

protected:
    // One frame as cut from the stream; false ends the session.
    virtual bool onFrame(const Bytes& frame);
    // Raw bytes as read, before framing; true when consumed here.
    virtual bool onBytes(const uint8_t*, size_t) { return false; }
    // Time until onTimer should run, if ever.
    virtual std::optional<Millis> untilTimer() { return std::nullopt; }
    virtual bool onTimer() { return true; }

    int fd_;
    CardSim& sim_;
    const StopSignal& stop_;
    Options opt_;

private:
    std::mutex writeMutex_;
    FrameAssembler frames_;
};

}  // namespace cardsim

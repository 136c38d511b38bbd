/*
 * Connects the simulated card out to a relay server over TCP and serves requests on that
 * connection from a background thread. start() connects, may send a "tel" announcement, and
 * launches a RelaySession, which adds identification, heartbeats and echo to the plain
 * StreamSession. The session and its owner share identified_, closed_ and session_, with m_ and
 * cv_ serving the callers that wait or send from other threads. stop() must run before start() can
 * connect again, even if the peer has closed the link.
 */
#include "cardsim/RelayClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "cardsim/Codec.h"
#include "cardsim/StreamSession.h"

namespace cardsim {

using Clock = std::chrono::steady_clock;

class RelaySession : public StreamSession {
public:
    RelaySession(RelayClient& owner, int fd, Options o)
        : StreamSession(fd, owner.sim_, owner.stop_, o), owner_(owner) {
        if (owner_.opt_.heartbeatEvery.count() > 0) nextBeat_ = Clock::now() + owner_.opt_.heartbeatEvery;
    }

    bool heartbeat() {
        if (!send(owner_.sim_.heartbeatFrame(owner_.opt_.heartbeatData))) return false;
        ++owner_.heartbeats_;
        return true;
    }

protected:
    // Until the card is identified, a search request is answered with the tel message when a telId
    // is set, and the base class never sees it. It is therefore recorded here by hand. Once
    // identified, searches take the normal path.
    bool onFrame(const Bytes& frame) override {
        Request r = decodeRequest(frame);
        const bool search = r.valid() && r.group == 0xA2 && r.code == 0x00;
        if (search && !owner_.identified() && !owner_.opt_.telId.empty()) {
            Bytes tel = owner_.telMessage();
            r.answer = tel;
            sim_.recorder().add(r);
            if (!send(tel)) return false;
            owner_.markIdentified();
            return true;
        }
        if (!StreamSession::onFrame(frame)) return false;
        if (!owner_.identified() && r.valid()) {
            const bool g6 = sim_.identity().generation6();
            // Without that exchange, the card counts as identified once the base class has handled
            // a search on a generation-6 card, or request A4 02 on either generation.
            if ((search && g6) || (r.group == 0xA4 && r.code == 0x02)) owner_.markIdentified();
        }
        return true;
    }

    bool onBytes(const uint8_t* p, size_t n) override {
        if (!owner_.opt_.echo || !owner_.identified()) return false;
        send(Bytes(p, p + n));  // a failed write shows as a closed link on the next read
        return true;
    }

    std::optional<Millis> untilTimer() override {
        if (owner_.opt_.heartbeatEvery.count() <= 0) return std::nullopt;
        // May be negative when a beat is overdue.
        return std::chrono::duration_cast<Millis>(nextBeat_ - Clock::now());
    }

    bool onTimer() override {
        // Counted from now and not from the missed due time, so a delay does not cause a burst of
        // beats.
        nextBeat_ = Clock::now() + owner_.opt_.heartbeatEvery;
        return heartbeat();
    }

private:
    RelayClient& owner_;
    Clock::time_point nextBeat_{};
};

RelayClient::RelayClient(CardSim& sim, Options o) : sim_(sim), opt_(std::move(o)) {}

RelayClient::~RelayClient() { stop(); }

Bytes RelayClient::telMessage() const {
    Bytes b = bytesOf("tel");
    // The id fills exactly 11 bytes, making the message 14 long: "12345" is followed by six zero
    // bytes, and a longer id is cut.
    for (size_t i = 0; i < 11; ++i) b.push_back(i < opt_.telId.size() ? static_cast<uint8_t>(opt_.telId[i]) : 0);
    return b;
}

bool RelayClient::start() {
    if (fd_ >= 0) return true;
    stop_.reset();
    identified_ = false;
    closed_ = false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    std::string port = std::to_string(opt_.port);
    if (getaddrinfo(opt_.host.c_str(), port.c_str(), &hints, &res) != 0 || !res) {
        error_ = "cannot resolve " + opt_.host;
        return false;
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int rc = fd < 0 ? -1 : connect(fd, res->ai_addr, res->ai_addrlen);
    freeaddrinfo(res);
    if (rc != 0) {
        error_ = std::string("connect: ") + std::strerror(errno);
        if (fd >= 0) close(fd);
        return false;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fd_ = fd;
    if (!opt_.telId.empty() && opt_.telOnConnect) {
        Bytes tel = telMessage();
        // Sent before the thread exists, so the announcement is the first thing on the link and
        // nothing else writes at the same time.
        if (!writeAll(fd_, tel.data(), tel.size(), true, stop_)) {
            error_ = "announcement not sent";
            close(fd_);
            fd_ = -1;
            return false;
        }
        markIdentified();
    }
    thread_ = std::thread([this] {
        StreamSession::Options so;
        so.socket = true;
        so.rawFlush = opt_.rawFlush;
        RelaySession session(*this, fd_, so);
        {
            std::lock_guard<std::mutex> lk(m_);
            // The session lives on this thread's stack. Publishing and clearing the pointer under
            // m_ means send() and sendHeartbeat() cannot use it after it is destroyed.
            session_ = &session;
        }
        session.run();
        {
            std::lock_guard<std::mutex> lk(m_);
            session_ = nullptr;
            closed_ = true;
        }
        // Tells the peer the link is over, while the descriptor stays open until stop() has joined
        // the thread and closes it.
        shutdown(fd_, SHUT_RDWR);
        cv_.notify_all();
    });
    return true;
}

void RelayClient::stop() {
    if (fd_ < 0) return;
    stop_.raise();
    if (thread_.joinable()) thread_.join();
    close(fd_);
    fd_ = -1;
}

void RelayClient::markIdentified() {
    std::lock_guard<std::mutex> lk(m_);
    // Set under m_ so that a waiter cannot miss the notification between testing the flag and
    // going to sleep.
    identified_ = true;
    cv_.notify_all();
}

bool RelayClient::waitIdentified(Millis timeout) const {
    std::unique_lock<std::mutex> lk(m_);
    return cv_.wait_for(lk, timeout, [&] { return identified_.load(); });
}

bool RelayClient::waitClosed(Millis timeout) const {
    std::unique_lock<std::mutex> lk(m_);
    return cv_.wait_for(lk, timeout, [&] { return closed_.load(); });
}

// Returns false before the session has started and after it has ended.
bool RelayClient::send(const Bytes& b) {
    std::lock_guard<std::mutex> lk(m_);
    return session_ && session_->send(b);
}

bool RelayClient::sendHeartbeat() {
    // An extra beat; the schedule of the timed ones is not moved.
    std::lock_guard<std::mutex> lk(m_);
    return session_ && session_->heartbeat();
}

}  // namespace cardsim

/*
 * Listens on an IPv4 address and serves its connections against one shared simulator. start()
 * binds and launches an accept thread, which gives each connection its own stop signal and a
 * thread running a StreamSession. That thread closes its descriptor and marks itself done, and the
 * accept loop joins it on a later pass. stop() ends the accept thread first, then the connections,
 * then the listening socket. m_ guards the connection list and the accept delay.
 */
#include "cardsim/TcpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "cardsim/StreamSession.h"

namespace cardsim {

TcpServer::TcpServer(CardSim& sim) : TcpServer(sim, Options{}) {}

TcpServer::TcpServer(CardSim& sim, Options o) : sim_(sim), opt_(std::move(o)) {}

TcpServer::~TcpServer() { stop(); }

bool TcpServer::start() {
    if (started_) return true;
    stop_.reset();
    auto fail = [this](std::string why) {
        error_ = std::move(why);
        if (listenFd_ >= 0) close(listenFd_);
        listenFd_ = -1;
        return false;
    };
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return fail(std::string("socket: ") + std::strerror(errno));
    int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(opt_.port);
    if (inet_pton(AF_INET, opt_.address.c_str(), &a.sin_addr) != 1) return fail("bad address " + opt_.address);
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(listenFd_, opt_.backlog) != 0) {
        return fail(std::string("bind/listen: ") + std::strerror(errno));
    }
    // With port 0 the system picks one, so the real number is read back from the socket.
    socklen_t len = sizeof a;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    started_ = true;
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void TcpServer::stop() {
    if (!started_) return;
    started_ = false;
    stop_.raise();
    // Joined first, so no connection can be added once dropConnections() has walked the list.
    if (acceptThread_.joinable()) acceptThread_.join();
    dropConnections();
    reap(true);
    if (listenFd_ >= 0) close(listenFd_);
    listenFd_ = -1;
}

void TcpServer::delayAccepts(Millis d, int count) {
    std::lock_guard<std::mutex> lk(m_);
    acceptDelay_ = d;
    acceptDelayCount_ = count;
}

// Only signals the sessions; their own threads close the sockets, and reap() joins them later.
void TcpServer::dropConnections() {
    std::lock_guard<std::mutex> lk(m_);
    for (auto& c : conns_) c->stop->raise();
}

size_t TcpServer::openConnections() const {
    std::lock_guard<std::mutex> lk(m_);
    size_t n = 0;
    for (auto& c : conns_) n += c->done ? 0 : 1;
    return n;
}

void TcpServer::reap(bool all) {
    std::list<std::unique_ptr<Conn>> finished;
    {
        std::lock_guard<std::mutex> lk(m_);
        for (auto it = conns_.begin(); it != conns_.end();) {
            if (all || (*it)->done) {
                finished.push_back(std::move(*it));
                it = conns_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Joined outside the lock, so a thread still winding down does not block openConnections() or
    // delayAccepts().
    for (auto& c : finished)
        if (c->thread.joinable()) c->thread.join();
}

void TcpServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stop_.fd(), POLLIN, 0}};
        // The 500 ms timeout lets finished threads be reaped even when no client connects.
        int r = poll(fds, 2, 500);
        if (r < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN) return;
        reap(false);
        if (r <= 0 || !(fds[0].revents & POLLIN)) continue;
        Millis delay{0};
        {
            std::lock_guard<std::mutex> lk(m_);
            if (acceptDelayCount_ > 0) {
                delay = acceptDelay_;
                --acceptDelayCount_;
            }
        }
        // The kernel completes the handshake by itself, so during this pause the client sees an
        // open connection that nobody serves yet.
        if (delay.count() > 0 && !pauseUnlessStopped(stop_, delay)) return;
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ++accepted_;
        auto c = std::make_unique<Conn>();
        c->fd = fd;
        c->stop = std::make_unique<StopSignal>();
        // Stays valid after the move below, since the Conn keeps its place on the heap until
        // reap() has joined its thread.
        Conn* raw = c.get();
        StreamSession::Options so;
        so.socket = true;
        so.rawFlush = opt_.rawFlush;
        {
            std::lock_guard<std::mutex> lk(m_);
            conns_.push_back(std::move(c));
        }
        // Assigned without the lock: reap() is the one reader of this member, and it runs on this
        // thread or after stop() has joined it.
        raw->thread = std::thread([this, raw, so] {
            StreamSession s(raw->fd, sim_, *raw->stop, so);
            s.run();
            shutdown(raw->fd, SHUT_RDWR);
            close(raw->fd);
            // Set last, so that reap(false) joins a thread with nothing left to do but return.
            raw->done = true;
        });
    }
}

}  // namespace cardsim

/*
 * Answers UDP datagrams on a background thread. start opens one socket for listening and one for
 * sending, then runs loop, which passes each received datagram to the handler and sends back what
 * it returns after the requested delay. stop raises a signal that loop polls beside the socket,
 * joins the thread and closes both sockets.
 */
#include "cardsim/DatagramService.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cardsim {

int openDatagramSocket(const std::string& address, uint16_t port, std::string& error) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    int one = 1;
    // Both sockets bind the same port, one of them to the wildcard address; without this option
    // the second bind would fail.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        error = "bind " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

bool sendDatagram(int fd, const Bytes& bytes, const std::string& address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) return false;
    ssize_t n = sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a),
                       sizeof a);
    return n == static_cast<ssize_t>(bytes.size());
}

DatagramService::DatagramService(Options o, Handler h) : opt_(std::move(o)), handler_(std::move(h)) {}

DatagramService::~DatagramService() { stop(); }

bool DatagramService::start() {
    if (started_) return true;
    // On Linux a socket bound to one address does not receive limited broadcasts, so listening
    // uses the wildcard. Replies leave through the second socket and carry opt_.address as their
    // source.
    inFd_ = openDatagramSocket("0.0.0.0", opt_.port, error_);
    if (inFd_ < 0) return false;
    outFd_ = openDatagramSocket(opt_.address, opt_.port, error_);
    if (outFd_ < 0) {
        // started_ is still false here, so stop would not close this descriptor.
        close(inFd_);
        inFd_ = -1;
        return false;
    }
    started_ = true;
    thread_ = std::thread([this] { loop(); });
    return true;
}

void DatagramService::stop() {
    if (!started_) return;
    started_ = false;
    stop_.raise();
    // The descriptors may be closed only after the join, since loop uses them until it returns.
    // The handler runs on that thread and must not call stop, which would join itself.
    if (thread_.joinable()) thread_.join();
    close(inFd_);
    close(outFd_);
    inFd_ = outFd_ = -1;
}

void DatagramService::loop() {
    // Larger than any UDP payload, so datagrams are not cut.
    Bytes buf(65536);
    for (;;) {
        pollfd p[2] = {{inFd_, POLLIN, 0}, {stop_.fd(), POLLIN, 0}};
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Checked first, so stopping wins over a waiting datagram.
        if (p[1].revents != 0) return;
        if ((p[0].revents & POLLIN) == 0) continue;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = recvfrom(inFd_, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) continue;
        // Runs on the receiving thread: later datagrams queue in the socket until the handler and
        // its delay are done.
        const std::optional<Outgoing> out = handler_(Bytes(buf.begin(), buf.begin() + n));
        if (!out) continue;
        if (!pauseUnlessStopped(stop_, out->delay)) return;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        // A broadcast reply still goes to the sender's port.
        const std::string to = out->broadcast ? "255.255.255.255" : text;
        for (int i = 0; i < opt_.copies; ++i) {
            sendDatagram(outFd_, out->bytes, to, ntohs(from.sin_port));
        }
    }
}

}  // namespace cardsim

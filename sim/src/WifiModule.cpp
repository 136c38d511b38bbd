#include "cardsim/WifiModule.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "cardsim/UdpCard.h"

namespace cardsim {

WifiModule::WifiModule(Options o)
    : opt_(std::move(o)), responder_([](const std::string&) { return std::optional<std::string>("+ok"); }) {}

WifiModule::~WifiModule() { stop(); }

void WifiModule::setResponder(Responder r) {
    std::lock_guard<std::mutex> lk(m_);
    responder_ = std::move(r);
}

bool WifiModule::start() {
    if (started_) return true;
    inFd_ = openDatagramSocket("0.0.0.0", opt_.port, error_);
    if (inFd_ < 0) return false;
    outFd_ = openDatagramSocket(opt_.address, opt_.port, error_);
    if (outFd_ < 0) {
        close(inFd_);
        inFd_ = -1;
        return false;
    }
    started_ = true;
    thread_ = std::thread([this] { loop(); });
    return true;
}

void WifiModule::stop() {
    if (!started_) return;
    started_ = false;
    stop_.raise();
    if (thread_.joinable()) thread_.join();
    close(inFd_);
    close(outFd_);
    inFd_ = outFd_ = -1;
}

std::vector<std::string> WifiModule::texts() const {
    std::lock_guard<std::mutex> lk(m_);
    return texts_;
}

void WifiModule::clearTexts() {
    std::lock_guard<std::mutex> lk(m_);
    texts_.clear();
}

void WifiModule::loop() {
    Bytes buf(65536);
    for (;;) {
        pollfd p[2] = {{inFd_, POLLIN, 0}, {stop_.fd(), POLLIN, 0}};
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[1].revents != 0) return;
        if ((p[0].revents & POLLIN) == 0) continue;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = recvfrom(inFd_, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) continue;
        const std::string text(buf.begin(), buf.begin() + n);
        std::optional<std::string> answer;
        {
            std::lock_guard<std::mutex> lk(m_);
            texts_.push_back(text);
            answer = responder_(text);
        }
        if (!answer) continue;
        char to[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, to, sizeof to);
        for (int i = 0; i < opt_.copies; ++i) {
            sendDatagram(outFd_, bytesOf(*answer), to, ntohs(from.sin_port));
        }
    }
}

}  // namespace cardsim

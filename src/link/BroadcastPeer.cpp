#include "link/BroadcastPeer.h"

#include "link/SearchExchange.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/LocalAdapters.h"
#include "platform/UdpSocket.h"

namespace {

constexpr char kLimitedBroadcast[] = "255.255.255.255";
constexpr size_t kMaxPolled = 64;
constexpr int kTryMs = 1000;
// Shorter datagrams are noise unless they carry an "OK".
constexpr long kMinAnswer = 15;

bool ContainsOk(const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i + 1 < n; ++i) {
        if ((bytes[i] == 'O' && bytes[i + 1] == 'K') || (bytes[i] == 'o' && bytes[i + 1] == 'k')) {
            return true;
        }
    }
    return false;
}

void Pause10ms() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

}  // namespace

BroadcastPeer::~BroadcastPeer() { CloseAll(); }

int BroadcastPeer::GetLocalAdapters() { return ListLocalAdapterAddresses(m_adapters); }

int BroadcastPeer::Open(const char* destIp, uint16_t destPort, uint16_t localPort) {
    CloseAll();
    m_adapters.clear();
    int rc = GetLocalAdapters();
    m_destIp = destIp != nullptr ? destIp : "";
    m_destPort = destPort;
    m_localPort = localPort;
    if (rc != 0) {
        return rc;
    }
    for (const std::string& address : m_adapters) {
        int fd = -1;
        rc = udp::Create(fd);
        if (rc != 0) {
            return rc;
        }
        udp::SetBroadcast(fd, true);
        udp::SetReuseAddress(fd, true);
        udp::Bind(fd, address.c_str(), localPort);
        m_sockets.push_back(fd);
    }
    if (!m_sockets.empty()) {
        int fd = -1;
        rc = udp::Create(fd);
        if (rc != 0) {
            return rc;
        }
        udp::SetReuseAddress(fd, true);
        udp::Bind(fd, "0.0.0.0", localPort);
        m_wildcardSocket = fd;
    }
    return 0;
}

int BroadcastPeer::Send(const uint8_t* bytes, int len) {
    if (bytes == nullptr || len < 0) {
        return -1;
    }
    // A late second reply to the previous datagram must not pass for the answer to this one.
    for (int fd : m_sockets) {
        udp::Drain(fd);
    }
    if (m_wildcardSocket >= 0) {
        udp::Drain(m_wildcardSocket);
    }
    if (len == 0) {
        return 0;
    }
    for (int fd : m_sockets) {
        udp::SendTo(fd, bytes, static_cast<size_t>(len), m_destIp.c_str(), m_destPort);
    }
    return 0;
}

int BroadcastPeer::Recv(uint8_t* buf, int& len, int tries) {
    m_sender.clear();
    std::vector<int> polled;
    const size_t adapters = m_wildcardSocket >= 0 ? kMaxPolled - 1 : kMaxPolled;
    for (size_t i = 0; i < m_sockets.size() && i < adapters; ++i) {
        polled.push_back(m_sockets[i]);
    }
    if (m_wildcardSocket >= 0) {
        polled.push_back(m_wildcardSocket);
    }
    if (polled.empty()) {
        return 0;  // nothing to listen on: no answer, length unchanged
    }
    if (buf == nullptr || len < 0) {
        return -1;
    }
    std::vector<bool> ready;
    for (int t = 0; t < tries; ++t) {
        int n = udp::WaitReadable(polled, kTryMs, ready);
        if (n < 0) {
            return -1;
        }
        for (size_t i = 0; i < polled.size(); ++i) {
            if (!ready[i]) {
                continue;
            }
            std::string sender;
            long got = udp::ReceiveFrom(polled[i], buf, static_cast<size_t>(len), sender);
            if (got == -2) {
                continue;
            }
            if (got < 0) {
                return -1;
            }
            if (got < kMinAnswer && !ContainsOk(buf, static_cast<size_t>(got))) {
                return -1;
            }
            m_sender = sender;
            len = static_cast<int>(got);
            return 0;
        }
    }
    return 0;
}

void BroadcastPeer::CloseAll() {
    for (int fd : m_sockets) {
        udp::Close(fd);
        Pause10ms();
    }
    m_sockets.clear();
    if (m_wildcardSocket >= 0) {
        udp::Close(m_wildcardSocket);
        m_wildcardSocket = -1;
        Pause10ms();
    }
}

int BroadcastPeer::ProbeWifiModule() {
    int rc = Open(kLimitedBroadcast, kWifiPort, kWifiLocalPort);
    if (rc != 0) {
        return rc;
    }
    static const uint8_t kProbe[2] = {'A', 'T'};
    Send(kProbe, sizeof kProbe);
    std::vector<uint8_t> buf(kWorkBuffer, 0);
    int len = static_cast<int>(buf.size());
    rc = Recv(buf.data(), len, 4);
    // Silence is no module: nothing more may go out, the password least of all.
    return rc == 0 && m_sender.empty() ? -1 : rc;
}

int BroadcastPeer::ProbeController() {
    int rc = Open(kLimitedBroadcast, kCardPort, kCardLocalPort);
    if (rc != 0) {
        return rc;
    }
    return ExchangeSearch(*this);
}

int BroadcastPeer::cmd_AT(const char* text, int len) {
    if (text == nullptr || len < 0) {
        return -1;
    }
    Send(reinterpret_cast<const uint8_t*>(text), len);
    std::vector<uint8_t> buf(kWorkBuffer, 0);
    int n = static_cast<int>(buf.size());
    int rc = Recv(buf.data(), n, 4);
    if (rc != 0 || m_sender.empty()) {
        return -1;
    }
    return ContainsOk(buf.data(), static_cast<size_t>(n)) ? 0 : -1;
}

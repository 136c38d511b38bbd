#pragma once
// UDP broadcast transport: one socket per local adapter, first reply wins.
// Linux does not hand a broadcast reply to a socket bound to an adapter address, so
// one more socket bound to 0.0.0.0 on the same local port listens; it never sends.
#include <cstdint>
#include <string>
#include <vector>

#include "link/KS_command.h"

class BroadcastPeer : public KS_command {
public:
    BroadcastPeer() = default;
    ~BroadcastPeer() override;
    BroadcastPeer(const BroadcastPeer&) = delete;
    BroadcastPeer& operator=(const BroadcastPeer&) = delete;

    int GetLocalAdapters();
    int Open(const char* destIp, uint16_t destPort, uint16_t localPort);
    int Send(const uint8_t* bytes, int len) override;
    // tries = one-second waits.
    int Recv(uint8_t* buf, int& len, int tries) override;
    void CloseAll();
    // "AT" to the module; -1 when nothing answered it in the four tries.
    int ProbeWifiModule();
    int ProbeController();
    int cmd_AT(const char* text, int len);

    // Fixed endpoints of the card and the Wi-Fi module.
    static constexpr uint16_t kCardPort = 5007;
    static constexpr uint16_t kCardLocalPort = 5009;
    static constexpr uint16_t kWifiPort = 13769;
    static constexpr uint16_t kWifiLocalPort = 14769;

    // Dotted address of the sender of the last datagram taken; empty when none.
    const std::string& senderAddress() const { return m_sender; }

protected:
    std::string m_sender;
    std::string m_destIp;
    uint16_t m_destPort = 0;
    uint16_t m_localPort = 0;
    std::vector<int> m_sockets;
    int m_wildcardSocket = -1;
    std::vector<std::string> m_adapters;
};

class KW_Broadcast : public BroadcastPeer {};

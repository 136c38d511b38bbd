#pragma once
// TCP transport: non-blocking connect with time-out, identification, one exchange at a time.
#include <cstdint>

#include "link/KS_command.h"

class TcpPeer : public KS_command {
public:
    TcpPeer() = default;
    ~TcpPeer() override;
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;

    // Connect and identify: 0, -1 or -4.
    int init(const char* ip, uint16_t port);
    int ConnectSocket(const char* ip, uint16_t port);
    int Send(const uint8_t* bytes, int len) override;
    // tries = seconds to wait for the answer.
    int Recv(uint8_t* buf, int& len, int tries) override;
    void Close();

protected:
    int m_socket = -1;
};

class KW_Client : public TcpPeer {};

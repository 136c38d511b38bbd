#pragma once
// Serial transport on a POSIX terminal device.
#include <cstdint>

#include "link/KS_command.h"

class SerialPortPeer : public KS_command {
public:
    SerialPortPeer() = default;
    ~SerialPortPeer() override;
    SerialPortPeer(const SerialPortPeer&) = delete;
    SerialPortPeer& operator=(const SerialPortPeer&) = delete;

    // Opens name (a device path such as /dev/ttyUSB0) at baud index 1 (9600) or
    // 2 (57600) and identifies the card: 0, -1 or -4. Closes an open port first.
    // The port is locked (flock) while open; a path that is not a terminal, or a
    // port locked by another transport, gives -1 before anything is written.
    int init(const char* name, uint8_t baudIndex);
    // Drops stale input, writes every byte, then pauses for the card to take them.
    int Send(const uint8_t* bytes, int len) override;
    // Gathers reads up to the first end byte; tries = windows of 500 ms.
    int Recv(uint8_t* buf, int& len, int tries) override;
    void Close();

protected:
    int m_fd = -1;
    unsigned m_baud = 0;
};

class KW_serialPort : public SerialPortPeer {};

// Network information, IP settings and MAC address of a card.
#include <cstring>

#include "commands/NetworkRecord.h"
#include "link/BroadcastPeer.h"
#include "link/SerialPortPeer.h"
#include "link/TcpPeer.h"
#include "zm_sdk_dual_server.h"

namespace {

constexpr uint8_t kNetworkGroup = 0xA4;
constexpr uint8_t kSetMac = 0x00;
constexpr uint8_t kSetIp = 0x01;
constexpr uint8_t kNetworkInfoG5 = 0x02;
constexpr uint8_t kNetworkInfoG6 = 0x03;
constexpr int16_t kInfoG5Size = 64;
constexpr int16_t kInfoG6Size = 342;
constexpr int16_t kInfoWebSize = 595;
constexpr int16_t kDroppedRoom = 1024;
constexpr int kSerialAttempts = 3;

int ExecDropped(KS_command& peer, uint8_t code, const uint8_t* data, uint16_t len) {
    uint8_t answer[kDroppedRoom] = {};
    int16_t capacity = kDroppedRoom;
    return peer.exec_cmd(kNetworkGroup, code, data, len, answer, capacity);
}

int BroadcastNetworkInfo(uint8_t code, uint8_t* out, int16_t size) {
    if (out == nullptr) {
        return -1;
    }
    KW_Broadcast peer;
    int rc = peer.ProbeController();
    if (rc != 0) {
        return rc;
    }
    int16_t capacity = size;
    return peer.exec_cmd(kNetworkGroup, code, nullptr, 0, out, capacity);
}

int TcpNetworkInfoG6(const char* ip, int port, uint8_t* out, int16_t size) {
    if (ip == nullptr || out == nullptr) {
        return -1;
    }
    KW_Client peer;
    int rc = peer.init(ip, static_cast<uint16_t>(port));
    if (rc != 0) {
        return rc;
    }
    int16_t capacity = size;
    return peer.exec_cmd(kNetworkGroup, kNetworkInfoG6, nullptr, 0, out, capacity);
}

int SerialNetworkInfoG6(uint8_t* out, const char* portName, int baudIndex, int16_t size) {
    if (out == nullptr || portName == nullptr) {
        return -1;
    }
    KW_serialPort peer;
    int rc = -1;
    for (int attempt = 0; attempt < kSerialAttempts; ++attempt) {
        rc = peer.init(portName, static_cast<uint8_t>(baudIndex & 0xFF));
        if (rc == 0) {
            int16_t capacity = size;
            rc = peer.exec_cmd(kNetworkGroup, kNetworkInfoG6, nullptr, 0, out, capacity);
            if (rc == 0) {
                return 0;
            }
        }
        peer.Close();
    }
    return rc;
}

int SetIpByBroadcast(const NetworkSettings& settings) {
    uint8_t record[kNetworkRecordSize];
    if (!BuildNetworkRecord(settings, record)) {
        return -1;
    }
    KW_Broadcast peer;
    int rc = peer.ProbeController();
    if (rc != 0) {
        return rc;
    }
    return peer.cmd_udpSetIP(record);
}

int SetMacByBroadcast(const char* text) {
    uint8_t mac[kMacSize];
    if (!ParseMacText(text, mac)) {
        return -1;
    }
    KW_Broadcast peer;
    int rc = peer.ProbeController();
    if (rc != 0) {
        return rc;
    }
    return peer.cmd_udpSetMac(mac);
}

}  // namespace

int KS_command::cmd_udpSetIP(const uint8_t record[51]) {
    return ExecDropped(*this, kSetIp, record, kNetworkRecordSize);
}

int KS_command::cmd_udpSetMac(const uint8_t mac[6]) {
    return ExecDropped(*this, kSetMac, mac, kMacSize);
}

extern "C" ZMDUAL_API int zmDual_cmd_udpNetworkSearch(uint8_t* out64) {
    return BroadcastNetworkInfo(kNetworkInfoG5, out64, kInfoG5Size);
}

extern "C" ZMDUAL_API int zmDual_cmd_udpNetworkSearch_6G(uint8_t* out342) {
    return BroadcastNetworkInfo(kNetworkInfoG6, out342, kInfoG6Size);
}

extern "C" ZMDUAL_API int zmDual_cmd_udpNetworkSearch_6G_Web(uint8_t* out595) {
    return BroadcastNetworkInfo(kNetworkInfoG6, out595, kInfoWebSize);
}

extern "C" ZMDUAL_API int zmDual_cmd_tcpNetworkSearch_6G_Web(const char* ip, int port, uint8_t* out595) {
    return TcpNetworkInfoG6(ip, port, out595, kInfoWebSize);
}

extern "C" ZMDUAL_API int zmDual_cmd_uart_search_Net_6G(uint8_t* out342, const char* portName, int baudIndex) {
    return SerialNetworkInfoG6(out342, portName, baudIndex, kInfoG6Size);
}

extern "C" ZMDUAL_API int zmDual_cmd_uart_search_Net_6G_Web(uint8_t* out595, const char* portName,
                                                            int baudIndex) {
    return SerialNetworkInfoG6(out595, portName, baudIndex, kInfoWebSize);
}

extern "C" ZMDUAL_API int zmDual_cmd_udpSetIP(int mode, const char* ip, const char* address2,
                                              const char* address3, int value13, int value15,
                                              const char* address4, int value20, const uint8_t* block8,
                                              int value30, const uint8_t* block12) {
    NetworkSettings s;
    s.mode = mode;
    s.ip = ip;
    s.address2 = address2;
    s.address3 = address3;
    s.value13 = value13;
    s.value15 = value15;
    s.address4 = address4;
    s.value20 = value20;
    s.block8 = block8;
    s.value30 = value30;
    s.block12 = block12;
    return SetIpByBroadcast(s);
}

extern "C" ZMDUAL_API int zmDual_cmd_udpSetMac(const char* mac) { return SetMacByBroadcast(mac); }

// Finding a card: through its Wi-Fi module, at the module's access-point address, by
// broadcast, or on a serial port.
#include <cstring>
#include <string>

#include "link/BroadcastPeer.h"
#include "link/SerialPortPeer.h"
#include "link/TcpPeer.h"
#include "zm_sdk_dual_server.h"

namespace {

constexpr uint8_t kControlGroup = 0xA2;
constexpr uint8_t kSearchCode = 0x00;
constexpr int16_t kAnswerRoom = 1024;
constexpr size_t kRecordSize = sizeof(ControllerInfo);
constexpr size_t kAddressAt = ZMDUAL_CONTROLLER_INFO_ADDRESS_OFFSET;
constexpr size_t kAddressRoom = kRecordSize - kAddressAt;  // 20 bytes, text and zero padding
constexpr uint16_t kModuleTcpPort = 5005;
constexpr char kAccessPointAddress[] = "192.168.100.1";
constexpr int kPasses = 3;

// Search command on an identified transport; the answer buffer is cleared first so
// that nothing of an earlier exchange can be taken for this answer.
int SearchExchange(KS_command& peer, uint8_t (&answer)[kAnswerRoom]) {
    std::memset(answer, 0, sizeof answer);
    int16_t capacity = kAnswerRoom;
    return peer.exec_cmd(kControlGroup, kSearchCode, nullptr, 0, answer, capacity);
}

void FillRecord(uint8_t* record, const uint8_t* answer, const std::string& address) {
    std::memset(record, 0, kRecordSize);
    std::memcpy(record, answer, kAddressAt);
    const size_t n = address.size() < kAddressRoom - 1 ? address.size() : kAddressRoom - 1;
    std::memcpy(record + kAddressAt, address.data(), n);
}

int TcpSearch(const char* address, uint8_t (&answer)[kAnswerRoom]) {
    KW_Client client;
    int rc = client.init(address, kModuleTcpPort);
    if (rc != 0) {
        return rc;
    }
    return SearchExchange(client, answer);
}

int SearchController(uint8_t* record) {
    std::memset(record, 0, kRecordSize);
    uint8_t answer[kAnswerRoom];
    int rc = -1;
    for (int pass = 0; pass < kPasses; ++pass) {
        KW_Broadcast peer;

        // The module answers "AT" from its own address; its TCP server carries the card.
        if (peer.ProbeWifiModule() == 0 && !peer.senderAddress().empty()) {
            const std::string module = peer.senderAddress();
            if (TcpSearch(module.c_str(), answer) == 0) {
                FillRecord(record, answer, module);
                return 0;
            }
        }
        peer.CloseAll();

        if (TcpSearch(kAccessPointAddress, answer) == 0) {
            FillRecord(record, answer, kAccessPointAddress);
            return 0;
        }

        rc = peer.ProbeController();
        if (rc == 0) {
            rc = SearchExchange(peer, answer);
            if (rc == 0) {
                FillRecord(record, answer, peer.senderAddress());
                return 0;
            }
        }
        peer.CloseAll();
    }
    return rc;
}

int UdpPing(uint8_t* record) {
    KW_Broadcast peer;
    int rc = peer.ProbeController();
    if (rc != 0) {
        return rc;
    }
    uint8_t answer[kAnswerRoom];
    rc = SearchExchange(peer, answer);
    if (rc == 0) {
        FillRecord(record, answer, peer.senderAddress());
    }
    return rc;
}

int SerialSearch(uint8_t* record, const char* portName) {
    std::memset(record, 0, kRecordSize);
    uint8_t answer[kAnswerRoom];
    KW_serialPort peer;
    int rc = -1;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (uint8_t baudIndex : {uint8_t{1}, uint8_t{2}}) {
            rc = peer.init(portName, baudIndex);
            if (rc == 0) {
                rc = SearchExchange(peer, answer);
                if (rc == 0) {
                    std::memcpy(record, answer, kRecordSize);
                    return 0;
                }
            }
            peer.Close();
        }
    }
    return rc;
}

}  // namespace

extern "C" ZMDUAL_API int zmDual_cmd_searchController(ControllerInfo* info) {
    if (info == nullptr) {
        return -1;
    }
    return SearchController(reinterpret_cast<uint8_t*>(info));
}

extern "C" ZMDUAL_API int zmDual_cmd_udpPing(ControllerInfo* info) {
    if (info == nullptr) {
        return -1;
    }
    return UdpPing(reinterpret_cast<uint8_t*>(info));
}

extern "C" ZMDUAL_API int zmDual_cmd_uart_searchController(ControllerInfo* info, const char* portName) {
    if (info == nullptr || portName == nullptr) {
        return -1;
    }
    return SerialSearch(reinterpret_cast<uint8_t*>(info), portName);
}

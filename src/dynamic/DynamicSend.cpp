#include "dynamic/DynamicSend.h"

#include "core/SdkGlobals.h"
#include "link/SerialPortPeer.h"
#include "link/TcpPeer.h"

int SendDynamicPayload(KS_command& peer, const ByteBlock& payload) {
    // The answer is never copied: with no room only an acknowledgement passes.
    int16_t capacity = 0;
    uint8_t unused = 0;
    int rc;
    if (payload.m_nDataLen <= kDynamicOneFrameMax) {
        rc = peer.send_recv_cmd(payload.data(), static_cast<uint16_t>(payload.m_nDataLen), &unused, capacity);
    } else {
        rc = peer.send_recv_cmd_1K(payload.data(), payload.m_nDataLen, &unused, capacity);
    }
    return static_cast<int16_t>(rc);
}

int SendDynamicPayloadInPieces(KS_command& peer, const ByteBlock& payload) {
    int16_t capacity = 0;
    uint8_t unused = 0;
    return static_cast<int16_t>(peer.send_recv_cmd_1K(payload.data(), payload.m_nDataLen, &unused, capacity));
}

int dynamicArea_SendCmd(const char* address, int port, const ByteBlock& payload, DynamicTransport kind) {
    g_screenNum.store(0xFFFE, std::memory_order_relaxed);
    if (kind == DynamicTransport::Serial) {
        KW_serialPort peer;
        const int rc = peer.init(address, static_cast<uint8_t>(port));
        if (rc != 0) return static_cast<int16_t>(rc);
        return SendDynamicPayload(peer, payload);  // the port closes with peer
    }
    KW_Client peer;
    const int rc = peer.init(address, static_cast<uint16_t>(port));
    if (rc != 0) return static_cast<int16_t>(rc);
    const int result = SendDynamicPayload(peer, payload);
    peer.Close();
    return result;
}

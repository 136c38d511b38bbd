/*
 * Carries an add call from start to finish: it learns which controller type answers, has the
 * content step render a payload for that type, and sends it. The TCP path pings first and opens
 * its sending client after rendering, while the serial path keeps one port object from
 * identification to the end of the send. A failed ping or port start returns before the content
 * step, so nothing is rendered for a card that did not answer.
 */
#include "dynamic/DynamicAddCall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "core/SdkGlobals.h"
#include "dynamic/DynamicLog.h"
#include "link/SerialPortPeer.h"
#include "link/TcpPeer.h"
#include "zm_sdk_dual_server.h"

namespace {

int SendOverTcp(const DynamicTarget& target, uint16_t controllerType, const ByteBlock& payload) {
    g_screenNum.store(0xFFFE, std::memory_order_relaxed);
    KW_Client client;
    client.init(target.address, static_cast<uint16_t>(target.port));  // a failure fails the send
    // The type from the ping wins, because the payload was rendered for it.
    if (client.m_DeviceType != controllerType) {
        std::printf("oClient.m_DeviceType != retdata.ControllerType \n");
        client.m_DeviceType = controllerType;
    }
    const int rc = SendDynamicPayload(client, payload);
    client.Close();
    return rc;
}

}  // namespace

bool IsFontFilePath(const char* fontName) {
    if (fontName == nullptr) return false;
    std::string lower(fontName);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');  // GBK bytes stay as they are
    }
    // The match may sit anywhere in the name, so "A.TTF.bak" counts as well as "A.TTF".
    return lower.find(".ttf") != std::string::npos || lower.find(".ttc") != std::string::npos;
}

bool OpensForReading(const char* path) {
    if (path == nullptr) return false;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // On Linux a directory also opens with O_RDONLY, so the mode has to be checked too.
    const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return ok;
}

int RunDynamicAddCall(const DynamicTarget& target, const DynamicAddOptions& options,
                      const DynamicContentStep& content) {
    uint16_t controllerType = 0;
    // Stays null for TCP, which is how the send below picks its path. It is declared here so that
    // the open port outlives the branch that opened it.
    std::unique_ptr<KW_serialPort> serial;
    if (target.kind == DynamicTransport::Tcp) {
        ControllerInfo info{};
        const int rc = zmDual_cmd_tcpPing(target.address, target.port, &info);
        if (rc != 0) {
            std::printf("cmd_tcpPing run error...");
            return rc;
        }
        controllerType = info.ControllerType;
        if (options.printPingLines) {
            std::printf("retdata.ControllerType == 0x%x \n", controllerType);
            std::printf("ret =====cmd_tcpPing===== %d \n", 0);
        }
    } else {
        serial = std::make_unique<KW_serialPort>();
        const int rc = serial->init(target.address, static_cast<uint8_t>(target.port));
        if (rc != 0) {
            std::lock_guard<std::recursive_mutex> lock(g_sdkLock);
            DynamicLog(DynamicLogLevel::Error, "oSerialClient.init error! pSerialName=%s, %s=%d, err=%d",
                       target.address, options.speedIndexName, target.port, rc);
            return -1;
        }
        controllerType = serial->m_DeviceType;
    }

    try {
        const ByteBlock payload = content(controllerType);
        // Tested before SendOverTcp, so an empty block opens no sending connection.
        if (payload.m_nDataLen == 0) return -1;
        if (serial) return SendDynamicPayload(*serial, payload);  // the port closes with serial
        return SendOverTcp(target, controllerType, payload);
    } catch (...) {
        // Whatever lock the content step held, its guard has released it.
        std::printf("%s", options.catchLine);
        return -1;
    }
}

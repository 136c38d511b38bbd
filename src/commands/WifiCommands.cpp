// The card's Wi-Fi module, driven by AT texts over UDP broadcast. The texts carry the
// access-point password, so neither they nor the module's answers are ever printed.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "commands/WifiAnswer.h"
#include "link/BroadcastPeer.h"
#include "zm_sdk_dual_server.h"

namespace {

constexpr int kReadRoom = 512;
constexpr int kShortestAnswer = 38;

void Pause100ms() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

int SendAt(BroadcastPeer& peer, const std::string& text) {
    return peer.cmd_AT(text.data(), static_cast<int>(text.size()));
}

int SetWifi(const char* ssid, const char* password) {
    if (!IsSafeWifiText(ssid) || !IsSafeWifiText(password)) {
        return -1;
    }
    KW_Broadcast peer;
    int rc = peer.ProbeWifiModule();
    if (rc != 0) {
        return rc;
    }
    const std::string steps[] = {
        BuildAccessPointCommand(ssid, password),
        "AT+AP_IP=192.168.100.1",
        "AT+SOCKET=TCPS,0.0.0.0,0,5005",
        "AT+WMODE=2",
    };
    for (const std::string& text : steps) {
        Pause100ms();
        if (SendAt(peer, text) != 0) {
            return -1;
        }
    }
    Pause100ms();
    SendAt(peer, "AT+WMODE=2");  // repeated once; its answer does not matter
    return 0;
}

// Probe, one query text and its answer: 0 with the answer, 2 when it is too short,
// -1 when none came (after printing errLine), or the probe's result.
int ReadModule(const char* query, const char* errLine, std::vector<uint8_t>& answer, int& n) {
    KW_Broadcast peer;
    int rc = peer.ProbeWifiModule();
    if (rc != 0) {
        return rc;
    }
    peer.Send(reinterpret_cast<const uint8_t*>(query), static_cast<int>(std::strlen(query)));
    answer.assign(kReadRoom, 0);
    n = kReadRoom;
    rc = peer.Recv(answer.data(), n, 4);
    if (rc != 0 || n == kReadRoom || peer.senderAddress().empty()) {
        std::printf("%s", errLine);
        return -1;
    }
    return n < kShortestAnswer ? 2 : 0;
}

}  // namespace

extern "C" ZMDUAL_API int zmDual_cmd_AT_setWifiSsidPwd(const char* ssid, const char* password) {
    return SetWifi(ssid, password);
}

extern "C" ZMDUAL_API int zmDual_cmd_AT_getWifiSsidPwd(char* ssid, char* password) {
    std::vector<uint8_t> answer;
    int n = 0;
    int rc = ReadModule("AT+INQUIRY", "cmd_AT_getWifiSsidPwd return data err\n", answer, n);
    if (rc == 0) {
        TakeSsidPassword(answer.data(), static_cast<size_t>(n), ssid, password);
    }
    return rc;
}

extern "C" ZMDUAL_API int zmDual_cmd_AT_getWifiSsidPwdNew(char* out1, char* out2, char* out3, char* out4,
                                                          char* out5, char* out6, char* out7, char* out8,
                                                          char* out9, char* out10, char* out11) {
    std::vector<uint8_t> answer;
    int n = 0;
    int rc = ReadModule("AT+CHECKPAR", "zmDual_cmd_AT_getWifiSsidPwdNew return data err\n", answer, n);
    if (rc == 0) {
        char* const outs[kWifiOutputs] = {out1, out2, out3, out4, out5, out6,
                                          out7, out8, out9, out10, out11};
        TakeModuleParameters(answer.data(), static_cast<size_t>(n), outs);
    }
    return rc;
}

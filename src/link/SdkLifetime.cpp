#include "link/SdkLifetime.h"

#include <cstdio>

#include "core/SdkGlobals.h"
#include "platform/SocketStartup.h"
#include "zm_sdk_dual_server.h"

namespace {
constexpr uint8_t kSocketsStarted = 127;
}

int SdkInit() {
    std::printf("Kestrum SDK Client Version:2021-06-01 1410;\r\n");
    if (g_wsaStarted.load(std::memory_order_relaxed) == 0) {
        g_wsaStarted.store(kSocketsStarted, std::memory_order_relaxed);
        if (SocketLayerStart() != 0) {
            return -1;
        }
    }
    // g_sdkLock is static, so the count is only the balance of the calls.
    g_sdkInitCount.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

void SdkRelease() {
    if (g_wsaStarted.load(std::memory_order_relaxed) == kSocketsStarted) {
        SocketLayerCleanup();
        g_wsaStarted.store(0, std::memory_order_relaxed);
    }
    int n = g_sdkInitCount.load(std::memory_order_relaxed);
    while (n > 0 && !g_sdkInitCount.compare_exchange_weak(n, n - 1, std::memory_order_relaxed)) {
    }
}

int SdkSetScreenNum(int value) {
    g_screenNum.store(static_cast<uint16_t>(value), std::memory_order_relaxed);
    return 0;
}

int SdkSetPacketLen(int value) {
    const uint16_t len = static_cast<uint16_t>(value);
    // A chunk length of 0 would make the file write loop forever.
    if (len == 0) {
        return -1;
    }
    g_packetLen.store(len, std::memory_order_relaxed);
    return 0;
}

extern "C" ZMDUAL_API int zmDual_InitSdk(void) { return SdkInit(); }
extern "C" ZMDUAL_API void zmDual_ReleaseSdk(void) { SdkRelease(); }
extern "C" ZMDUAL_API int zmDual_set_screenNum_G56(int screenNum) { return SdkSetScreenNum(screenNum); }
extern "C" ZMDUAL_API int zmDual_set_packetLen(int packetLen) { return SdkSetPacketLen(packetLen); }

#pragma once
// Process-wide settings and the SDK lock.
#include <atomic>
#include <cstdint>
#include <mutex>

// Lives from load to unload; recursive because the dynamic-area bodies log while holding it.
extern std::recursive_mutex g_sdkLock;
extern std::atomic<int> g_sdkInitCount;
extern std::atomic<uint8_t> g_wsaStarted;
extern std::atomic<uint16_t> g_screenNum;
extern std::atomic<uint16_t> g_packetLen;
extern std::atomic<uint16_t> g_lastTcpPort;

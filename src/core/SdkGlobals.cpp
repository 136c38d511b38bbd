#include "core/SdkGlobals.h"

std::recursive_mutex g_sdkLock;
std::atomic<int> g_sdkInitCount{0};
std::atomic<uint8_t> g_wsaStarted{0};
std::atomic<uint16_t> g_screenNum{0xFFFE};
std::atomic<uint16_t> g_packetLen{900};
std::atomic<uint16_t> g_lastTcpPort{5005};

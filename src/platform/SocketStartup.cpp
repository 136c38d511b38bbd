#include "platform/SocketStartup.h"

#include <atomic>

namespace {
std::atomic<int> g_socketUsers{0};
}

int SocketLayerStart() {
    g_socketUsers.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

void SocketLayerCleanup() {
    int n = g_socketUsers.load(std::memory_order_relaxed);
    while (n > 0 && !g_socketUsers.compare_exchange_weak(n, n - 1, std::memory_order_relaxed)) {
    }
}

int SocketLayerUsers() { return g_socketUsers.load(std::memory_order_relaxed); }

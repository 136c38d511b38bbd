#include "relay/CardRegistry.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {
constexpr std::chrono::milliseconds kCardTimeout = std::chrono::seconds(60);
std::atomic<int64_t> g_cardTimeoutMs{kCardTimeout.count()};
}  // namespace

void SetCardTimeout(std::chrono::milliseconds limit) { g_cardTimeoutMs.store(limit.count()); }

std::chrono::milliseconds CardTimeout() { return std::chrono::milliseconds(g_cardTimeoutMs.load()); }

CardRegistry& TheCardRegistry() {
    static CardRegistry registry;
    return registry;
}

void TouchCardHeartbeat(uint64_t session, int port, RelayTime now) {
    CardRegistry& r = TheCardRegistry();
    boost::unique_lock<boost::mutex> lock(r.mutex);
    auto it = r.heartbeatBySession.find(session);
    if (it == r.heartbeatBySession.end()) {
        r.heartbeatBySession.emplace(session, CardHeartbeat{now, port});
    } else {
        it->second.lastData = now;
    }
}

void EraseCardHeartbeat(uint64_t session) {
    CardRegistry& r = TheCardRegistry();
    boost::unique_lock<boost::mutex> lock(r.mutex);
    r.heartbeatBySession.erase(session);
}

bool IsCardTimedOut(uint64_t session) {
    RelayTime now = RelayNow();
    CardRegistry& r = TheCardRegistry();
    boost::unique_lock<boost::mutex> lock(r.mutex);
    auto it = r.heartbeatBySession.find(session);
    if (it == r.heartbeatBySession.end()) {
        return false;
    }
    return now - it->second.lastData > CardTimeout();
}

void PublishCardPort(const std::string& barcode, int port) {
    CardRegistry& r = TheCardRegistry();
    boost::unique_lock<boost::mutex> lock(r.mutex);
    r.portByBarcode[barcode] = port;
}

void WithdrawCardPort(const std::string& barcode, int port) {
    CardRegistry& r = TheCardRegistry();
    boost::unique_lock<boost::mutex> lock(r.mutex);
    auto it = r.portByBarcode.find(barcode);
    if (it != r.portByBarcode.end() && it->second == port) {
        r.portByBarcode.erase(it);
    }
}

int LookupCardPort(const char* barcode) {
    if (barcode == nullptr) {
        return -1;
    }
    CardRegistry& r = TheCardRegistry();
    boost::unique_lock<boost::mutex> lock(r.mutex);
    auto it = r.portByBarcode.find(barcode);
    return it == r.portByBarcode.end() ? -1 : it->second;
}

int CopyCardList(CardListEntry* out) {
    CardRegistry& r = TheCardRegistry();
    boost::unique_lock<boost::mutex> lock(r.mutex);
    if (out == nullptr) {
        // The array has no capacity: a NULL one asks how many to make room for.
        return static_cast<int>(r.portByBarcode.size());
    }
    int n = 0;
    for (const auto& [barcode, port] : r.portByBarcode) {
        CardListEntry& e = out[n++];
        // The terminating zero only where it fits: 16 characters fill the field.
        std::memcpy(e.barcode, barcode.c_str(), std::min(barcode.size() + 1, sizeof e.barcode));
        int32_t p = port;
        std::memcpy(reinterpret_cast<uint8_t*>(&e) + 16, &p, sizeof p);
    }
    return n;
}

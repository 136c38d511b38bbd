// The eight delete exports. Only the generation-6 TCP forms check the port.
#include "zm_sdk_dual_server.h"

#include "dynamic/DynamicDelete.h"
#include "dynamic/DynamicGlobals.h"

namespace {

bool PortRefused(int port) { return static_cast<uint32_t>(port) < 1024; }
bool SpeedRefused(int speedIndex) {
    const uint8_t low = static_cast<uint8_t>(speedIndex);
    return low != 1 && low != 2;
}

// g_transportSelector reads 2 while a serial delete runs.
class SerialDeleteScope {
public:
    SerialDeleteScope() { g_transportSelector.store(2, std::memory_order_relaxed); }
    ~SerialDeleteScope() { g_transportSelector.store(1, std::memory_order_relaxed); }
};

int SerialDelArea(const char* name, int speedIndex, uint8_t id) {
    if (name == nullptr || SpeedRefused(speedIndex)) return -1;
    SerialDeleteScope scope;
    return dynamicArea_DelArea(name, speedIndex, id, DynamicTransport::Serial);
}

int SerialDelAreas(const char* name, int speedIndex, int count, const uint8_t* ids) {
    if (name == nullptr || ids == nullptr || SpeedRefused(speedIndex)) return -1;
    SerialDeleteScope scope;
    return dynamicArea_DelAreas(name, speedIndex, count, ids, DynamicTransport::Serial);
}

}  // namespace

extern "C" ZMDUAL_API int zmDual_dynamicArea_DelArea_6G(const char* pIP, int nPort, uint8_t areaId) {
    if (pIP == nullptr || PortRefused(nPort)) return -1;
    return dynamicArea_DelArea(pIP, nPort, areaId, DynamicTransport::Tcp);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_DelAreas_6G(const char* pIP, int nPort, int count,
                                                         const uint8_t* areaIds) {
    if (pIP == nullptr || areaIds == nullptr || PortRefused(nPort)) return -1;
    return dynamicArea_DelAreas(pIP, nPort, count, areaIds, DynamicTransport::Tcp);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_DelArea_6G_Serial(const char* pSerialName, int nSpeedIndex,
                                                               uint8_t areaId) {
    return SerialDelArea(pSerialName, nSpeedIndex, areaId);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_DelAreas_6G_Serial(const char* pSerialName, int nSpeedIndex,
                                                                int count, const uint8_t* areaIds) {
    return SerialDelAreas(pSerialName, nSpeedIndex, count, areaIds);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_DelArea_5G(const char* pIP, int nPort, uint8_t areaId) {
    if (pIP == nullptr) return -1;
    return dynamicArea_DelArea(pIP, nPort, areaId, DynamicTransport::Tcp);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_DelAreaS_5G(const char* pIP, int nPort, int count,
                                                         const uint8_t* areaIds) {
    if (pIP == nullptr || areaIds == nullptr) return -1;
    return dynamicArea_DelAreas(pIP, nPort, count, areaIds, DynamicTransport::Tcp);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_DelArea_G5_Serial(const char* pSerialName, int nSpeedIndex,
                                                               uint8_t areaId) {
    return SerialDelArea(pSerialName, nSpeedIndex, areaId);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_DelAreaS_G5_Serial(const char* pSerialName, int nSpeedIndex,
                                                                int count, const uint8_t* areaIds) {
    return SerialDelAreas(pSerialName, nSpeedIndex, count, areaIds);
}

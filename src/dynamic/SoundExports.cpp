// The two independent-sound exports of generation 6.
#include "zm_sdk_dual_server.h"

#include "dynamic/DynamicAreaObj_G6.h"

namespace {

bool Refused(const char* pIP, int nPort) { return pIP == nullptr || static_cast<uint32_t>(nPort) < 1024; }

}  // namespace

extern "C" ZMDUAL_API int zmDual_dynamicArea_InsertSoundIndepend(const char* pIP, int nPort,
                                                                 const SoundIndependInfo* info, uint8_t fourth,
                                                                 uint8_t fifth) {
    if (Refused(pIP, nPort)) return -1;
    DynamicAreaObj_G6 obj;
    return obj.InsertSoundIndepend(pIP, nPort, info, fourth, fifth);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_UpdateSoundIndepend(const char* pIP, int nPort,
                                                                 const SoundIndependInfo* infos, int count,
                                                                 uint8_t value) {
    if (Refused(pIP, nPort)) return -1;
    DynamicAreaObj_G6 obj;
    return obj.UpdateSoundIndepend(pIP, nPort, infos, count, value);
}

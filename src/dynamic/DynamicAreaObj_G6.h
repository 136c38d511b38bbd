#pragma once
// What a generation-6 dynamic-area export builds on its stack for one call:
// the area list of the add/update command and the sound commands.
#include <cstdint>

#include "dynamic/DynamicAreaListG6.h"
#include "dynamic/SoundIndepend.h"
#include "zm_sdk_dual_server.h"

class DynamicAreaObj_G6 {
public:
    DynamicAreaListG6 m_areaList;

    // The export has checked address and port. -1 before connecting for a NULL
    // info or text, T = 0, or a text too long; else the exchange's result.
    int InsertSoundIndepend(const char* pIP, int nPort, const SoundIndependInfo* info, uint8_t fourth,
                            uint8_t fifth);
    // -1 before connecting for NULL infos, a count of 0 or above 255 (low 16
    // bits), or an item that does not fit; else the exchange's result.
    int UpdateSoundIndepend(const char* pIP, int nPort, const SoundIndependInfo* infos, int count, uint8_t value);

    SoundIndepend_Update_6G m_update;
    SoundIndepend_Insert_6G m_insert;
};

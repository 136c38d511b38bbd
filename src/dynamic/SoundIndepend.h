#pragma once
// The independent sound commands of generation 6: insert one item (code 0x07)
// and replace the item list (code 0x02).
#include <cstdint>
#include <vector>

#include "areas/SoundRecord.h"
#include "dynamic/DynamicCmdHead.h"

// One item of the update: item byte, u32 DataLen (the record's size), the record.
struct SoundIndependItem {
    uint8_t m_cItem = 0;
    uint32_t m_nDataLen = 0;
    SoundRecord m_sound;

    uint32_t GetSize() const { return 5 + m_sound.GetSize(); }
    // Sets DataLen; an empty block when the record does not fit.
    ByteBlock GetData();
};

struct SoundIndepend_Insert_6G {
    DynamicCmdHead m_head{kSoundInsert};
    uint8_t m_cFirst = 0;
    uint8_t m_cSecond = 0;
    uint16_t m_nWord = 0;
    uint8_t m_cByte = 0;
    uint32_t m_nDataLen = 0;
    SoundRecord m_sound;

    // From the first byte on: 9 bytes, DataLen (set here), the record. Empty when it does not fit.
    ByteBlock GetBodyData();
    // Head and body: T + 34 bytes.
    ByteBlock GetData();
};

struct SoundIndepend_Update_6G {
    DynamicCmdHead m_head{kSoundUpdate};
    uint8_t m_cValue = 0;
    uint8_t m_cCount = 0;
    std::vector<SoundIndependItem> m_items;

    // Head, value, count, then every item. Empty when an item does not fit.
    ByteBlock GetData();
};

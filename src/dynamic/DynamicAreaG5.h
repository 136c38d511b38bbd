#pragma once
// The generation-5 add/update-areas command: one dynamic area with its pages,
// command head included. Pure serialisation.
#include <cstdint>
#include <vector>

#include "areas/PageRecordsG5.h"
#include "dynamic/DynamicCmdHead.h"
#include "zm_sdk_dual_server.h"

// The record arguments every generation-5 add export takes.
struct DynamicRecordArgsG5 {
    uint8_t areaId = 0;
    uint8_t optionByte = 0;
    uint16_t optionWord = 5;
    uint8_t noProgramList = 1;
    uint16_t programCount = 0;
    const uint16_t* programIds = nullptr;
    uint8_t optionByte2 = 0;
    uint16_t x = 0, y = 0, width = 64, height = 32;
    DynamicFrameG5 frame{0, {1, 1, 0, 0, 0, 0}};
};

// The display bytes of a page: effect, bytes 2 and 3, word 4-5, byte 6
// (bytes 1-6 of a DynamicAreaInfo).
struct DynamicDisplayG5 {
    uint8_t effect = 0;
    uint8_t display2 = 0;
    uint8_t display3 = 0;
    uint16_t displayWord = 0;
    uint8_t display6 = 0;

    static DynamicDisplayG5 of(const DynamicAreaInfo& info);
    // {0, effect, 2, 3, word, 6, width, 0 0 0 0}
    PageParamsG5 params(uint16_t width) const;
};

// The pages of one area information as rendered.
struct DynamicInfoPages {
    std::vector<ByteBlock> pages;
    uint16_t lastPageWidth = 0;
};

class DynamicAreaG5 {
public:
    // The record's page count is 16 bits.
    static constexpr size_t kMaxPages = 65535;

    // Each builder fills the record and serialises it into out; out stays
    // empty (false) for a program count without ids or more than kMaxPages pages.
    bool Build(ByteBlock& out, const DynamicRecordArgsG5& args, const DynamicDisplayG5& display,
               const std::vector<ByteBlock>& pages, uint16_t lastPageWidth);
    bool BuildInfos(ByteBlock& out, const DynamicRecordArgsG5& args, const DynamicAreaInfo* const* infos,
                    const std::vector<DynamicInfoPages>& pages);
    bool BuildInfosPoint(ByteBlock& out, const DynamicRecordArgsG5& args, const DynamicAreaInfo* infos,
                         const std::vector<DynamicInfoPages>& pages);

    // Sets DataLen and the frame flag (0); the payload size, DataLen + 9.
    uint32_t GetSize();
    ByteBlock GetData();
    void Clear();

    DynamicCmdHead m_head{kDynamicAddAreas};
    uint32_t m_nDataLen = 0;
    uint8_t m_cAreaId = 0;
    uint8_t m_cOptionByte = 0;
    uint16_t m_nOptionWord = 5;
    uint8_t m_cNoProgramList = 1;
    uint16_t m_nProgramCount = 0;
    std::vector<uint16_t> m_programIds;
    uint8_t m_cOptionByte2 = 0;
    uint32_t m_nReserved = 0;
    uint8_t m_areaHeader[9] = {16, 0, 0, 0, 0, 64, 0, 32, 0};
    uint8_t m_cFrameFlag = 0;
    uint8_t m_frameBytes[6] = {0, 1, 1, 0, 0, 0};
    uint16_t m_nPageCount = 0;
    std::vector<PageHeaderG5> m_pageHeaders;
    std::vector<ByteBlock> m_pages;

private:
    bool SetArea(const DynamicRecordArgsG5& args);
    // Appends the pages of one rendered area in sending order.
    void AddPages(const DynamicDisplayG5& display, const std::vector<ByteBlock>& pages, uint16_t lastPageWidth);
    bool Finish(ByteBlock& out);
};

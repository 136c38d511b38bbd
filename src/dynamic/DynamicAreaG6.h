#pragma once
// One generation-6 dynamic area as the card receives it inside an add/update
// command: id, options, program list, area header, optional frame and sound,
// page headers, then the page data. Pure serialisation.
#include <cstdint>
#include <vector>

#include "areas/PageRecordsG6.h"
#include "areas/SoundRecord.h"
#include "link/ByteBlock.h"
#include "zm_sdk_dual_server.h"

// Frame bytes, eight zero bytes, the packed frame pixels (borrowed).
struct DynamicAreaFrameG6 {
    // The card sizes the frame record in 16 bits.
    static constexpr uint32_t kMaxPixels = 65522;

    uint8_t m_frameBytes[5] = {0, 1, 1, 0, 1};
    const uint8_t* m_pPixels = nullptr;
    uint32_t m_nPixelLen = 0;

    uint32_t GetSize() const { return 13 + m_nPixelLen; }
    ByteBlock GetData() const;
    void Write(uint8_t* out) const;
};

// One rendered content item: its pages in rendering order and the last-page
// width page generation left.
struct PagedContent {
    std::vector<ByteBlock> pages;
    uint16_t LastPageWidth = 0;
};

// The area fields of SetInfos.
struct DynamicInfosArgsG6 {
    uint8_t areaId = 0;
    uint8_t optionByte = 0;
    uint16_t optionWord = 5;
    uint8_t noProgramList = 1;
    uint16_t programCount = 0;
    const uint16_t* programIds = nullptr;
    uint8_t optionByte2 = 1;
    uint16_t x = 0, y = 0, width = 64, height = 32;
    const DynamicFrameInfoG6* frame = nullptr;  // must be present
    const uint8_t* framePixels = nullptr;
    uint32_t framePixelLen = 0;
    const AreaSoundInfo* sound = nullptr;  // none when null
};

class DynamicAreaG6 {
public:
    static constexpr uint32_t kBaseDataLen = 33;
    static constexpr uint32_t kMaxPages = 65535;  // the page count is 16 bits

    DynamicAreaG6();

    void Clear();
    void UpdateDataLen();
    uint32_t GetSize();
    uint32_t GetHeadSize();
    uint32_t GetPageDataLen() const;
    ByteBlock GetPageData() const;
    ByteBlock GetData();
    ByteBlock GetHeadData();

    // Appends one page: its header {26, params bytes 0-8, nine zero bytes,
    // offset, length} and a copy of its bytes. False (nothing added) past
    // kMaxPages pages.
    bool AppendPage(const PageParamsG6& params, uint32_t dataOffset, const uint8_t* bytes, uint32_t length);

    // Sound settings, length and text of an AreaSoundInfo whose enable byte is 1.
    void TakeSound(const AreaSoundInfo& sound);

    // Fills this new object from rendered content items and returns its full
    // record. Empty (false), with the object as it was, for a program count
    // without ids, a frame too large to size, a sound that does not fit or
    // more than kMaxPages pages. contents[i] belongs to items[i].
    bool SetInfos(ByteBlock& out, const DynamicInfosArgsG6& args, const std::vector<const DynamicAreaInfo*>& items,
                  const std::vector<PagedContent>& contents);

    // False when a frame, sound or page count cannot be sized by the card.
    bool Fits() const;

    // The head record (GetHeadSize bytes) and the page data (GetPageDataLen
    // bytes) written straight into a payload.
    void WriteHeadAt(uint8_t* out);
    void WritePagesAt(uint8_t* out) const;

    uint32_t m_nDataLen = 0;
    uint8_t m_cAreaId = 0;
    uint8_t m_cOptionByte = 0;
    uint16_t m_nOptionWord = 5;
    uint8_t m_cNoProgramList = 1;
    uint16_t m_nProgramCount = 0;
    std::vector<uint16_t> m_programIds;  // only when they are sent
    uint8_t m_cOptionByte2 = 1;
    uint32_t m_nReserved = 0;
    uint8_t m_areaHeader[9] = {16, 0, 0, 0, 0, 64, 0, 32, 0};
    uint8_t m_cFrameFlag = 0;
    DynamicAreaFrameG6 m_frame;
    uint8_t m_areaBytes[3] = {0, 0, 0};
    uint8_t m_cSoundFlag = 0;
    SoundRecord m_sound;
    uint16_t m_nPageCount = 0;
    std::vector<PageHeaderG6> m_pageHeaders;
    std::vector<ByteBlock> m_pages;

private:
    uint32_t programBytes() const;
    // The record up to and including the page headers at out.
    void WriteHead(uint8_t* out) const;
};

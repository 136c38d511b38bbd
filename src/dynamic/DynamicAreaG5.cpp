/*
 * Builds the add-areas command for one area in a single buffer, command head first and each page's
 * data right behind its own header. The builders share one path: SetArea resets the object and
 * takes the fields, AddPages queues headers and pages in sending order, and Finish checks the
 * limits and calls GetData. GetData in turn depends on GetSize, which settles the data length and
 * frame flag that are then written.
 */
#include "dynamic/DynamicAreaG5.h"

#include <cstring>

// Reads the information by byte offset, low byte of the word first: bytes 4 and 5 of 0x2C and 0x01
// give 0x012C, or 300.
DynamicDisplayG5 DynamicDisplayG5::of(const DynamicAreaInfo& info) {
    DynamicDisplayG5 d;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&info);
    d.effect = b[1];
    d.display2 = b[2];
    d.display3 = b[3];
    d.displayWord = static_cast<uint16_t>(b[4] | b[5] << 8);
    d.display6 = b[6];
    return d;
}

PageParamsG5 DynamicDisplayG5::params(uint16_t width) const {
    PageParamsG5 p{};
    p.display0 = 0;
    p.effect = effect;
    p.display[0] = display2;
    p.display[1] = display3;
    p.display[2] = static_cast<uint8_t>(displayWord);
    p.display[3] = static_cast<uint8_t>(displayWord >> 8);
    p.display[4] = display6;
    p.pageWidth = width;
    p.reserved = 0;
    return p;
}

// The check comes before Clear, so a refused call leaves the object as it was. Clear keeps the
// single-value fields, which is why they are all assigned again here.
bool DynamicAreaG5::SetArea(const DynamicRecordArgsG5& args) {
    if (args.programCount != 0 && args.programIds == nullptr) return false;
    Clear();
    m_cAreaId = args.areaId;
    m_cOptionByte = args.optionByte;
    m_nOptionWord = args.optionWord;
    m_cNoProgramList = args.noProgramList;
    // The count is kept even when the list is switched off; GetData then writes the count with no
    // ids behind it.
    m_nProgramCount = args.programCount;
    // Ids that do not go on the wire are never read.
    if (args.noProgramList == 0) {
        m_programIds.resize(args.programCount);
        if (args.programCount != 0) std::memcpy(m_programIds.data(), args.programIds, 2u * args.programCount);
    }
    m_cOptionByte2 = args.optionByte2;
    m_nReserved = 0;
    m_areaHeader[0] = 16;
    writeLe16(m_areaHeader + 1, args.x);
    writeLe16(m_areaHeader + 3, args.y);
    writeLe16(m_areaHeader + 5, args.width);
    writeLe16(m_areaHeader + 7, args.height);
    m_cFrameFlag = args.frame.flag;
    if (m_cFrameFlag != 0) std::memcpy(m_frameBytes, args.frame.bytes, sizeof m_frameBytes);
    return true;
}

// Three pages with effect 38 go out as 2, 1, 0. The narrower width belongs to the page sent last,
// here page 0, and is used when it is below the area width; the others carry the area width.
void DynamicAreaG5::AddPages(const DynamicDisplayG5& display, const std::vector<ByteBlock>& pages,
                             uint16_t lastPageWidth) {
    const uint16_t w = static_cast<uint16_t>(m_areaHeader[5] | m_areaHeader[6] << 8);
    const size_t count = pages.size();
    // Only effect 38 goes last page first.
    const bool reversed = display.effect == 38;
    for (size_t i = 0; i < count; ++i) {
        const size_t k = reversed ? count - 1 - i : i;
        const bool sentLast = i + 1 == count;
        PageHeaderG5 header{};
        header.params = display.params(sentLast && lastPageWidth < w ? lastPageWidth : w);
        // The length covers the 13 parameter bytes and the data but not its own four bytes: a page
        // of 100 bytes stores 113 and takes 117 in the record.
        header.length = 13 + pages[k].m_nDataLen;
        m_pageHeaders.push_back(header);
        m_pages.push_back(pages[k]);
    }
}

bool DynamicAreaG5::Finish(ByteBlock& out) {
    // DataLen is 32 bits: a record it cannot describe is not sent.
    uint64_t total = 33 + 2u * static_cast<uint64_t>(m_programIds.size());
    for (const ByteBlock& page : m_pages) total += 17 + static_cast<uint64_t>(page.m_nDataLen);
    if (m_pages.size() > kMaxPages || total > UINT32_MAX) {
        Clear();
        return false;
    }
    m_nPageCount = static_cast<uint16_t>(m_pages.size());
    out = GetData();
    return true;
}

bool DynamicAreaG5::Build(ByteBlock& out, const DynamicRecordArgsG5& args, const DynamicDisplayG5& display,
                          const std::vector<ByteBlock>& pages, uint16_t lastPageWidth) {
    out = ByteBlock();
    if (!SetArea(args)) return false;
    AddPages(display, pages, lastPageWidth);
    return Finish(out);
}

// Element i of infos describes element i of pages. A null entry ends the build with out empty;
// pages queued until then stay in the object until the next SetArea or Clear.
bool DynamicAreaG5::BuildInfos(ByteBlock& out, const DynamicRecordArgsG5& args, const DynamicAreaInfo* const* infos,
                               const std::vector<DynamicInfoPages>& pages) {
    out = ByteBlock();
    if (infos == nullptr && !pages.empty()) return false;
    if (!SetArea(args)) return false;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (infos[i] == nullptr) return false;
        AddPages(DynamicDisplayG5::of(*infos[i]), pages[i].pages, pages[i].lastPageWidth);
    }
    return Finish(out);
}

bool DynamicAreaG5::BuildInfosPoint(ByteBlock& out, const DynamicRecordArgsG5& args, const DynamicAreaInfo* infos,
                                    const std::vector<DynamicInfoPages>& pages) {
    // A null array is passed on as null, so BuildInfos accepts it just when there are no pages.
    std::vector<const DynamicAreaInfo*> pointers;
    if (infos != nullptr) {
        for (size_t i = 0; i < pages.size(); ++i) pointers.push_back(infos + i);
    }
    return BuildInfos(out, args, infos != nullptr ? pointers.data() : nullptr, pages);
}

// The length counts from the area id on. Two ids and one page of 100 bytes give 24 + 4 + 117 =
// 145, and the 9 bytes of head and length field make 154.
uint32_t DynamicAreaG5::GetSize() {
    size_t len = 24;
    if (m_cNoProgramList == 0 && m_nProgramCount != 0) len += 2u * m_nProgramCount;
    m_cFrameFlag = 0;  // a generation-5 dynamic area is sent without its frame
    for (size_t k = 0; k < m_nPageCount && k < m_pages.size(); ++k) len += 17 + m_pages[k].m_nDataLen;
    m_nDataLen = static_cast<uint32_t>(len);
    return m_nDataLen + 9;
}

ByteBlock DynamicAreaG5::GetData() {
    const uint32_t size = GetSize();
    std::vector<uint8_t> bytes(size, 0);
    uint8_t* p = bytes.data();
    m_head.Write(p);
    writeLe32(p + 5, m_nDataLen);
    p[9] = m_cAreaId;
    p[10] = m_cOptionByte;
    writeLe16(p + 11, m_nOptionWord);
    p[13] = m_cNoProgramList;
    writeLe16(p + 14, m_nProgramCount);
    size_t at = 16;
    if (m_cNoProgramList == 0 && m_nProgramCount != 0) {
        // This writes the ids in the vector, while GetSize counted m_nProgramCount; the two must
        // agree, as SetArea makes sure.
        for (uint16_t id : m_programIds) {
            writeLe16(p + at, id);
            at += 2;
        }
    }
    p[at] = m_cOptionByte2;
    writeLe32(p + at + 1, m_nReserved);
    at += 5;
    std::memcpy(p + at, m_areaHeader, sizeof m_areaHeader);
    at += sizeof m_areaHeader;
    p[at] = m_cFrameFlag;
    writeLe16(p + at + 1, m_nPageCount);
    at += 3;
    for (size_t k = 0; k < m_nPageCount; ++k) {
        writePageHeaderG5(p + at, m_pages[k].m_nDataLen, m_pageHeaders[k].params);
        at += 17;
        if (m_pages[k].m_nDataLen != 0) std::memcpy(p + at, m_pages[k].data(), m_pages[k].m_nDataLen);
        at += m_pages[k].m_nDataLen;
    }
    return ByteBlock(std::move(bytes));
}

void DynamicAreaG5::Clear() {
    m_nPageCount = 0;
    m_programIds.clear();
    m_pageHeaders.clear();
    m_pages.clear();
}

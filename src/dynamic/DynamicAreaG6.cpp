/*
 * Serialises one area as two blocks, a head that ends with the page headers and the page data they
 * point into, so that a caller can place the blocks together or apart. SetInfos fills a new object
 * in one go, while TakeSound and AppendPage let a list build it step by step. The stored length
 * depends on the flags, counts and sound text, so the public size and write methods refresh it
 * before WriteHead copies it out. Page data is not part of that length.
 */
#include "dynamic/DynamicAreaG6.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kDynamicKind = 16;

}  // namespace

// Needs GetSize bytes at out: 5 frame bytes, 8 zeros, then the pixels. The pixels are borrowed, so
// their buffer must live until the last write.
void DynamicAreaFrameG6::Write(uint8_t* out) const {
    std::memcpy(out, m_frameBytes, sizeof m_frameBytes);
    std::memset(out + 5, 0, 8);
    if (m_nPixelLen > 0) std::memcpy(out + 13, m_pPixels, m_nPixelLen);
}

ByteBlock DynamicAreaFrameG6::GetData() const {
    ByteBlock block(std::vector<uint8_t>(GetSize(), 0));
    Write(block.data());
    return block;
}

// Gives a new object its length of 33 at once, so the field is valid before the first size call.
DynamicAreaG6::DynamicAreaG6() { UpdateDataLen(); }

void DynamicAreaG6::Clear() {
    m_nPageCount = 0;
    m_programIds.clear();
    m_pageHeaders.clear();
    m_pages.clear();
}

// The count sets the size, not the vector; WriteHead fills ids that are absent with zeros, so both
// stay in step.
uint32_t DynamicAreaG6::programBytes() const {
    return m_cNoProgramList == 0 ? 2u * m_nProgramCount : 0u;
}

// Must mirror WriteHead condition by condition, or the block is sized wrongly. With a frame of 10
// pixel bytes, no sound, two pages and two ids it gives 33 + 23 + 60 + 4 = 120.
void DynamicAreaG6::UpdateDataLen() {
    uint32_t len = kBaseDataLen;
    if (m_cFrameFlag == 1) len += m_frame.GetSize();
    if (m_cSoundFlag != 0) len += SoundRecord::kFixedSize + m_sound.m_nTextLen;
    len += 30u * m_nPageCount;
    len += programBytes();
    m_nDataLen = len;
}

// Also checks that ids, headers and pages match their counts, since the writers go by the counts.
bool DynamicAreaG6::Fits() const {
    if (m_cFrameFlag == 1 && m_frame.m_nPixelLen > DynamicAreaFrameG6::kMaxPixels) return false;
    if (m_cSoundFlag != 0 && !m_sound.Fits()) return false;
    if (m_cNoProgramList == 0 && m_programIds.size() != m_nProgramCount) return false;
    return m_pageHeaders.size() == m_nPageCount && m_pages.size() == m_nPageCount;
}

uint32_t DynamicAreaG6::GetSize() {
    UpdateDataLen();
    // The 4 is the length field, which does not count itself.
    return m_nDataLen + 4 + GetPageDataLen();
}

uint32_t DynamicAreaG6::GetHeadSize() {
    UpdateDataLen();
    return m_nDataLen + 4;
}

uint32_t DynamicAreaG6::GetPageDataLen() const {
    uint32_t sum = 0;
    for (size_t k = 0; k < m_nPageCount && k < m_pages.size(); ++k) sum += m_pages[k].m_nDataLen;
    return sum;
}

ByteBlock DynamicAreaG6::GetPageData() const {
    std::vector<uint8_t> out;
    out.reserve(GetPageDataLen());
    for (size_t k = 0; k < m_nPageCount && k < m_pages.size(); ++k)
        out.insert(out.end(), m_pages[k].m_data.begin(), m_pages[k].m_data.begin() + m_pages[k].m_nDataLen);
    return ByteBlock(std::move(out));
}

// Writes m_nDataLen as it stands, so the length must have been refreshed since the last change;
// out must hold that length plus 4 bytes.
void DynamicAreaG6::WriteHead(uint8_t* out) const {
    // 32-bit positions throughout: a head above 65535 bytes stays whole.
    uint32_t at = 0;
    writeLe32(out + at, m_nDataLen);
    at += 4;
    out[at++] = m_cAreaId;
    out[at++] = m_cOptionByte;
    writeLe16(out + at, m_nOptionWord);
    at += 2;
    out[at++] = m_cNoProgramList;
    writeLe16(out + at, m_nProgramCount);
    at += 2;
    if (m_cNoProgramList == 0) {
        for (size_t i = 0; i < m_nProgramCount; ++i) {
            writeLe16(out + at, i < m_programIds.size() ? m_programIds[i] : 0);
            at += 2;
        }
    }
    out[at++] = m_cOptionByte2;
    writeLe32(out + at, m_nReserved);
    at += 4;
    std::memcpy(out + at, m_areaHeader, sizeof m_areaHeader);
    at += sizeof m_areaHeader;
    out[at++] = m_cFrameFlag;
    // The pixels and frame bytes follow a flag of exactly 1; another value goes out as the flag
    // byte alone, as UpdateDataLen assumes.
    if (m_cFrameFlag == 1) {
        m_frame.Write(out + at);
        at += m_frame.GetSize();
    }
    std::memcpy(out + at, m_areaBytes, sizeof m_areaBytes);
    at += sizeof m_areaBytes;
    out[at++] = m_cSoundFlag;
    if (m_cSoundFlag != 0) {
        m_sound.Write(out + at);
        at += SoundRecord::kFixedSize + m_sound.m_nTextLen;
    }
    std::memset(out + at, 0, 5);
    at += 5;
    writeLe16(out + at, m_nPageCount);
    at += 2;
    for (size_t k = 0; k < m_nPageCount && k < m_pageHeaders.size(); ++k) {
        const PageHeaderG6& h = m_pageHeaders[k];
        // Each header takes 30 bytes: a 4-byte length, 18 parameter bytes, the offset and the data
        // length.
        writePageHeaderG6(out + at, h.params, h.dataOffset, h.dataLength);
        at += 30;
    }
}

void DynamicAreaG6::WriteHeadAt(uint8_t* out) {
    UpdateDataLen();
    WriteHead(out);
}

// Pages lie back to back in the order they were appended, which is the order the header offsets
// must have been counted in.
void DynamicAreaG6::WritePagesAt(uint8_t* out) const {
    uint32_t at = 0;
    for (size_t k = 0; k < m_nPageCount && k < m_pages.size(); ++k) {
        const ByteBlock& page = m_pages[k];
        if (page.m_nDataLen > 0) std::memcpy(out + at, page.data(), page.m_nDataLen);
        at += page.m_nDataLen;
    }
}

ByteBlock DynamicAreaG6::GetHeadData() {
    ByteBlock block(std::vector<uint8_t>(GetHeadSize(), 0));
    WriteHead(block.data());
    return block;
}

ByteBlock DynamicAreaG6::GetData() {
    ByteBlock block(std::vector<uint8_t>(GetSize(), 0));
    WriteHead(block.data());
    // The head ends m_nDataLen + 4 bytes in; GetSize above has just refreshed that length.
    WritePagesAt(block.data() + m_nDataLen + 4);
    return block;
}

// The offset is stored as given, so the caller has to keep the running sum. Header, page and count
// grow together, which Fits later relies on.
bool DynamicAreaG6::AppendPage(const PageParamsG6& params, uint32_t dataOffset, const uint8_t* bytes,
                               uint32_t length) {
    if (m_nPageCount >= kMaxPages) return false;
    PageHeaderG6 h{};
    h.length = kPageHeaderG6Follows;
    std::memcpy(&h.params, &params, 9);  // bytes 9-17 stay zero
    h.dataOffset = dataOffset;
    h.dataLength = length;
    m_pageHeaders.push_back(h);
    m_pages.emplace_back(std::vector<uint8_t>(bytes, bytes + length));
    ++m_nPageCount;
    return true;
}

// Sets the flag without looking at the enable byte; callers test that first.
void DynamicAreaG6::TakeSound(const AreaSoundInfo& sound) {
    m_cSoundFlag = 1;
    m_sound.SetFromAreaSound(reinterpret_cast<const uint8_t*>(&sound));
}

// Every check runs before the first assignment, which is what leaves the object untouched on
// failure. The object must be new, because old pages are not cleared and offsets start at 0. The
// pointers in items must be valid.
bool DynamicAreaG6::SetInfos(ByteBlock& out, const DynamicInfosArgsG6& a,
                             const std::vector<const DynamicAreaInfo*>& items,
                             const std::vector<PagedContent>& contents) {
    out = ByteBlock();
    if (a.programCount != 0 && a.programIds == nullptr) return false;
    if (a.frame == nullptr || items.size() != contents.size()) return false;
    size_t total = 0;
    for (const PagedContent& c : contents) total += c.pages.size();
    if (total > kMaxPages) return false;
    if (a.frame->type == 1 && a.framePixelLen > DynamicAreaFrameG6::kMaxPixels) return false;
    if (a.sound != nullptr && a.sound->enable == 1) {
        // The sound is tried in a separate record so that m_sound does not change if it is
        // refused.
        SoundRecord probe;
        probe.SetFromAreaSound(reinterpret_cast<const uint8_t*>(a.sound));
        if (!probe.Fits()) return false;
    }

    m_cAreaId = a.areaId;
    m_cOptionByte = a.optionByte;
    m_nOptionWord = a.optionWord;
    m_cNoProgramList = a.noProgramList;
    m_nProgramCount = a.programCount;
    // Ids are read only when they are sent.
    if (a.noProgramList == 0) m_programIds.assign(a.programIds, a.programIds + a.programCount);
    m_cOptionByte2 = a.optionByte2;
    m_nReserved = 0;
    m_areaHeader[0] = kDynamicKind;
    writeLe16(m_areaHeader + 1, a.x);
    writeLe16(m_areaHeader + 3, a.y);
    writeLe16(m_areaHeader + 5, a.width);
    writeLe16(m_areaHeader + 7, a.height);
    m_cFrameFlag = a.frame->type;
    if (m_cFrameFlag == 1) {
        std::memcpy(m_frame.m_frameBytes, a.frame->bytes, 5);
        m_frame.m_pPixels = a.framePixels;
        m_frame.m_nPixelLen = a.framePixelLen;
    }
    std::memset(m_areaBytes, 0, sizeof m_areaBytes);
    m_cSoundFlag = 0;
    if (a.sound != nullptr && a.sound->enable == 1) TakeSound(*a.sound);

    const uint16_t W = a.width;
    // Runs on across items, not per item: pages of 100 and 50 bytes get offsets 0 and 100, and the
    // next item starts at 150.
    uint32_t running = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const DynamicAreaInfo& info = *items[i];
        const std::vector<ByteBlock>& pages = contents[i].pages;
        const size_t k = pages.size();
        const bool reverse = info.effect == 38;
        for (size_t n = 0; n < k; ++n) {
            const size_t idx = reverse ? k - 1 - n : n;
            PageParamsG6 params{};
            params.display0 = 0;
            params.effect = info.effect;
            params.display[0] = info.display2;
            params.display[1] = info.display3;
            params.display[2] = static_cast<uint8_t>(info.displayWord & 0xFF);
            params.display[3] = static_cast<uint8_t>(info.displayWord >> 8);
            params.display[4] = info.display6;
            // Capped at the area width: with W = 64 a last width of 40 stays 40 and 80 becomes 64.
            // It goes to the page sent last in each item, also when the order is reversed.
            params.pageWidth = n + 1 == k ? std::min<uint16_t>(contents[i].LastPageWidth, W) : W;
            const ByteBlock& page = pages[idx];
            // The total was checked against kMaxPages above, so a new object has room for each
            // page.
            AppendPage(params, running, page.data(), page.m_nDataLen);
            running += page.m_nDataLen;
        }
    }
    out = GetData();
    return true;
}

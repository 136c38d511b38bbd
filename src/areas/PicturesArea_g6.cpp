/*
 * Builds the generation-6 form of a text and picture area on top of the generation-5 base class.
 * Each display block is kept twice: whole in this class, and reduced through toTemplateG5 for the
 * base, which does the layout and rendering. Picture records run parallel to the base's name list,
 * position by position. After content is set, GeneratePageDataG6 must run before WriteAreaData,
 * which turns the packed pages into an area record plus a separate block of page bytes, linked by
 * a running offset.
 */
#include "areas/PicturesArea_g6.h"

#include "platform/FileCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The zero byte written in place of an absent frame or sound is counted in the fixed size, so the
// two extras hold only what a present block adds beyond it.
constexpr uint32_t kFixedRecordSize = 21;
constexpr uint32_t kFrameExtra = 13;
constexpr uint32_t kSoundExtra = 20;

}  // namespace

PicturesArea_g6::PicturesArea_g6() = default;
PicturesArea_g6::~PicturesArea_g6() = default;

void PicturesArea_g6::rebuildTemplate() { m_pageTemplate = m_displayBlock.toTemplateG5(); }

void PicturesArea_g6::setDisplayBlock(const PageParamsG6& display) {
    m_displayBlock = display;
    rebuildTemplate();
}

void PicturesArea_g6::AddTxt(const std::string& textGbk, const std::string& familyGbk,
                             const TextStyle& style, const PageParamsG6& display) {
    m_displayBlock = display;
    PicturesArea::AddTxt(textGbk, familyGbk, style, display.toTemplateG5());
}

void PicturesArea_g6::AddTxtFontPath(const std::string& textGbk, const std::string& fontPathGbk,
                                     const TextStyle& style, const PageParamsG6& display) {
    m_displayBlock = display;
    PicturesArea::AddTxtFontPath(textGbk, fontPathGbk, style, display.toTemplateG5());
}

void PicturesArea_g6::ChangeTxt(const std::string& textGbk, const TextStyle& style,
                                const PageParamsG6& display) {
    m_displayBlock = display;
    PicturesArea::ChangeTxt(textGbk, style, display.toTemplateG5());
}

// Keeps the generation-6 list as long as the name list by inserting an empty slot at the same
// clamped position. With 2 pictures, index 9 becomes 2, an append.
void PicturesArea_g6::AddPic(uint16_t index, const std::string& fileName,
                             const PageParamsG5& params) {
    const size_t at = std::min<size_t>(index, m_pictureRecordsG6.size());
    PicturesArea::AddPic(index, fileName, params);
    m_pictureRecordsG6.insert(m_pictureRecordsG6.begin() + static_cast<ptrdiff_t>(at),
                              std::nullopt);
}

void PicturesArea_g6::AddPic(uint16_t index, const std::string& fileName,
                             const PageParamsG6& display) {
    // Taken before the insertion, since the list then grows: index 9 with 2 records must give slot
    // 2, while clamping afterwards would give 3, one past the end.
    const size_t at = std::min<size_t>(index, m_pictureRecordsG6.size());
    // The base keeps the name list; the template stays the display block's.
    AddPic(index, fileName, display.toTemplateG5());
    rebuildTemplate();
    m_pictureRecordsG6[at] = display;
}

int PicturesArea_g6::ChangePic(uint16_t index, const std::string& fileName,
                               const PageParamsG6& display) {
    // Checked before any of the three parallel lists is touched, so -1 leaves them all unchanged.
    if (index >= m_PageList.size() || index >= m_pictureRecordsG6.size()) return -1;
    m_PageList[index] = fileName;
    m_pictureRecords[index].params = display.toTemplateG5();
    m_pictureRecordsG6[index] = display;
    return 0;
}

// Loads the PNG into a local object first, so a failed load leaves the area as it was. A frame
// already present is kept and 0 returned.
int PicturesArea_g6::AddFrameG6(const uint8_t frameBytes[7], const std::string& pngPath) {
    if (hasFrame()) return 0;
    auto frame = std::make_unique<FramePicture>();
    if (frame->LoadPng(pngPath) == nullptr) {
        std::printf("Error:PicturesArea_g6 Can't create_from_png. file:%s \n", pngPath.c_str());
        return -1;  // no frame picture is kept
    }
    m_frame = std::move(frame);
    std::memcpy(m_frameBlock, frameBytes, 7);
    m_frameBlock[0] = 1;
    // Clears the bytes beyond the seven supplied. The leading 1 copied next is what WriteAreaData
    // tests before falling back to the generation-5 block.
    std::memset(m_frameBlockG6, 0, sizeof m_frameBlockG6);
    std::memcpy(m_frameBlockG6, m_frameBlock, 7);
    m_framePresent = 1;
    // Comes last because the layout depends on the frame just set.
    ArrangeText();
    return 0;
}

void PicturesArea_g6::SetSound(const uint8_t settings[kSoundSettingsSize], const std::string& textGbk) {
    m_soundBlock[0] = 1;
    std::memcpy(m_soundBlock + 1, settings, kSoundSettingsSize);
    m_soundText = textGbk;
    // Length in bytes, not characters: a two-byte GBK character counts as 2.
    m_soundTextLength = static_cast<uint32_t>(textGbk.size());
    m_soundPresent = 1;
}

void PicturesArea_g6::ClearSound() {
    std::memset(m_soundBlock, 0, sizeof m_soundBlock);
    m_soundText.clear();
    m_soundTextLength = 0;
    m_soundPresent = 0;
}

// Keeps one entry per picture whose file opens, so entries pair with picture pages by order. If
// the second of three files is missing, entries 0 and 2 remain. An empty slot is still pushed, or
// later records would shift onto the wrong page.
void PicturesArea_g6::collectPagePictureRecords() {
    m_pagePictureRecordsG6.clear();
    for (size_t i = 0; i < m_PageList.size(); ++i) {
        if (!fileOpensForReading(m_PageList[i])) continue;  // makes no page, drops its record
        m_pagePictureRecordsG6.push_back(i < m_pictureRecordsG6.size() ? m_pictureRecordsG6[i]
                                                                        : std::nullopt);
    }
}

void PicturesArea_g6::GeneratePageDataG6() {
    // Page generation and the writer see the effect the card will be told.
    m_pageTemplate.effect = m_displayBlock.effect;
    collectPagePictureRecords();
    PicturesArea::GeneratePageData();
}

// Counts the record only, not the page bytes. Two pages without frame or sound give 21 + 60 = 81.
uint32_t PicturesArea_g6::RecordLengthG6() const {
    uint32_t length = kFixedRecordSize + 30u * pageCount();
    if (hasFrame()) length += kFrameExtra + static_cast<uint32_t>(packedFrame().size());
    if (hasSound()) length += kSoundExtra + static_cast<uint32_t>(m_soundText.size());
    return length;
}

// Assembles everything in local buffers and appends at the end; the -1 return comes before any
// output or the offset changes. The caller passes the same runningOffset on from area to area to
// keep offsets continuous.
int PicturesArea_g6::WriteAreaData(std::vector<uint8_t>& record, std::vector<uint8_t>& data,
                                   uint32_t& runningOffset) {
    const uint32_t pages = pageCount();
    if (pages > kMaxPages || pages != m_pageList.size()) return -1;
    const uint32_t textPages = static_cast<uint32_t>(std::max(0, textPageCount()));
    const uint16_t drawWidth = static_cast<uint16_t>(m_drawWidth);
    const uint8_t effect = m_pageTemplate.effect;

    std::vector<uint8_t> out;
    out.reserve(RecordLengthG6());
    out.insert(out.end(), m_rawHeader, m_rawHeader + kRawHeaderSize);
    if (hasFrame()) {
        uint8_t block[kFrameBlockSize] = {};
        std::memcpy(block, m_frameBlockG6, kFrameBlockSize);
        if (block[0] == 0) {
            // Set by the generation-5 form: its six bytes in the generation-6 block.
            std::memcpy(block + 1, m_frameBlock + 1, 6);
        }
        block[0] = 1;
        out.insert(out.end(), block, block + kFrameBlockSize);
        out.insert(out.end(), packedFrame().begin(), packedFrame().end());
    } else {
        out.push_back(0);
    }
    out.insert(out.end(), m_areaBytes, m_areaBytes + 3);
    if (hasSound()) {
        out.insert(out.end(), m_soundBlock, m_soundBlock + kSoundBlockSize);
        uint8_t len[4];
        writeLe32(len, static_cast<uint32_t>(m_soundText.size()));
        out.insert(out.end(), len, len + 4);
        out.insert(out.end(), m_soundText.begin(), m_soundText.end());
    } else {
        out.push_back(0);
    }
    out.insert(out.end(), 5, 0);
    uint8_t count[2];
    writeLe16(count, static_cast<uint16_t>(pages));
    out.insert(out.end(), count, count + 2);

    std::vector<uint8_t> pageBytes;
    size_t nextPicture = 0;
    // Writes one page header and queues its pixels. The header takes the offset before it
    // advances: at 100 with a 64-byte page, it stores 100 and the next page gets 164.
    auto emit = [&](uint32_t pageIndex, bool text, uint16_t width) {
        PageParamsG6 params = m_displayBlock;
        params.pageWidth = width;
        // A picture without its own generation-6 record keeps the area's display block and the
        // width passed in.
        if (!text && nextPicture < m_pagePictureRecordsG6.size()) {
            // A picture's own record, its width bytes as the caller gave them.
            if (m_pagePictureRecordsG6[nextPicture]) params = *m_pagePictureRecordsG6[nextPicture];
            ++nextPicture;
        }
        const ByteBlock& block = m_pageList[pageIndex];
        uint8_t header[sizeof(PageHeaderG6)];
        writePageHeaderG6(header, params, runningOffset, block.m_nDataLen);
        out.insert(out.end(), header, header + sizeof header);
        pageBytes.insert(pageBytes.end(), block.m_data.begin(),
                         block.m_data.begin() + block.m_nDataLen);
        runningOffset += block.m_nDataLen;
    };

    // Text pages precede picture pages in the page list, so this is also the index of the first
    // picture page.
    const uint32_t texts = std::min(textPages, pages);
    // These two effects store text pages backwards. Three pages go out as 2, 1, 0, and page 0,
    // written last, carries lastPageWidth. Testing before the decrement lets zero text pages skip
    // the loop.
    if (effect == 38 || effect == 40) {
        for (uint32_t k = texts; k-- > 0;) emit(k, true, k == 0 ? lastPageWidth() : drawWidth);
    } else {
        for (uint32_t k = 0; k < texts; ++k) {
            // Under effect 4 only the final text page takes the narrower width; other effects give
            // every text page the full drawing width.
            const bool partial = effect == 4 && k + 1 == texts;
            emit(k, true, partial ? lastPageWidth() : drawWidth);
        }
    }
    for (uint32_t k = texts; k < pages; ++k) emit(k, false, drawWidth);

    record.insert(record.end(), out.begin(), out.end());
    data.insert(data.end(), pageBytes.begin(), pageBytes.end());
    return 0;
}

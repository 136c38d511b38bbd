#include "areas/ZmProtocolG6_BackGroundGradient.h"

#include <cstdio>

#include "areas/LittleEndian.h"
#include "platform/FileCheck.h"
#include "text/PixelPacker.h"
#include "text/ScreenSettings.h"
#include "text/TextCanvas.h"

ZmProtocolG6_BackGroundGradient::ZmProtocolG6_BackGroundGradient() { m_ownKind = 8; }

ZmProtocolG6_BackGroundGradient::~ZmProtocolG6_BackGroundGradient() = default;

std::unique_ptr<ZmProtocolG6_BackGroundGradient::ZmPageDataInfo>
ZmProtocolG6_BackGroundGradient::makePage(const std::string& pngPath) const {
    auto page = std::make_unique<ZmPageDataInfo>();
    page->params[7] = static_cast<uint8_t>(m_ownWidth);
    page->params[8] = static_cast<uint8_t>(m_ownWidth >> 8);
    TextCanvas canvas(m_ownWidth, m_ownHeight);
    page->picture = canvas.LoadPngScaled(pngPath);
    return page;
}

int ZmProtocolG6_BackGroundGradient::SetBGAttribs(const std::string& pngPath) {
    if (!fileOpensForReading(pngPath)) return -1;
    // The new page is complete before the old ones go, so a failure keeps them.
    std::unique_ptr<ZmPageDataInfo> page = makePage(pngPath);
    m_pages.clear();
    m_pages.push_back(std::move(page));
    m_picturePath = pngPath;
    return 0;
}

void ZmProtocolG6_BackGroundGradient::SetPageAttribs(uint8_t a, uint8_t b, uint16_t c) {
    for (auto& page : m_pages) {
        page->params[1] = a;
        page->params[3] = b;
        page->params[4] = static_cast<uint8_t>(c);
        page->params[5] = static_cast<uint8_t>(c >> 8);
    }
}

void ZmProtocolG6_BackGroundGradient::relayout() {
    ZmProtocolArea::relayout();
    if (m_pages.empty() || m_picturePath.empty()) return;
    std::unique_ptr<ZmPageDataInfo> page = makePage(m_picturePath);
    const ZmPageDataInfo& old = *m_pages.front();
    page->params[1] = old.params[1];
    page->params[3] = old.params[3];
    page->params[4] = old.params[4];
    page->params[5] = old.params[5];
    m_pages.clear();
    m_pages.push_back(std::move(page));
}

void ZmProtocolG6_BackGroundGradient::appendRecordTail(std::vector<uint8_t>& record,
                                                       uint32_t& runningOffset) {
    record.push_back(m_attribute);
    record.push_back(m_byte1);
    appendU32(record, m_u32);
    appendU16(record, m_u16);
    record.push_back(m_byte2);
    appendU16(record, pageCount());
    for (const auto& page : m_pages) {
        appendU32(record, page->head);
        record.insert(record.end(), page->params, page->params + ZmPageDataInfo::kParamSize);
        page->dataOffset = runningOffset;
        appendU32(record, page->dataOffset);
        appendU32(record, static_cast<uint32_t>(page->pixels.size()));
        runningOffset += static_cast<uint32_t>(page->pixels.size());
    }
}

int ZmProtocolG6_BackGroundGradient::BuildAreaRecord(std::vector<uint8_t>& record,
                                                     uint32_t& runningOffset) {
    if (!record.empty()) return -1;
    const int colorMode = g_screenColorMode.load(std::memory_order_relaxed);
    const ScreenParams sp = currentScreenParams();
    const std::array<int, 6> key = {colorMode, sp.pixelMode, sp.dualPixel, m_ownX, m_ownWidth, m_ownHeight};
    for (auto& page : m_pages) {
        if (page->packed && page->packedFor == key) continue;
        const size_t capacity = packedSizeForScreen(colorMode, m_ownX, m_ownWidth, m_ownHeight);
        std::vector<uint8_t> packed(capacity);
        uint32_t length = 0;
        if (page->picture.size() ==
            static_cast<size_t>(m_ownWidth) * static_cast<size_t>(m_ownHeight) * 4) {
            packPixels(*this, page->picture.data(), packed.data(), packed.size(), &length, m_ownX,
                       m_ownWidth, m_ownHeight, colorMode);
        }
        packed.resize(length);
        page->pixels = std::move(packed);
        page->packedFor = key;
        page->packed = true;
    }
    record.reserve(RecordLength());
    appendOwnHeader(record);
    record.insert(record.end(), m_frameBlock.begin(), m_frameBlock.end());
    appendRecordTail(record, runningOffset);
    return 0;
}

void ZmProtocolG6_BackGroundGradient::GetPageData(std::vector<uint8_t>& out) const {
    for (const auto& page : m_pages) out.insert(out.end(), page->pixels.begin(), page->pixels.end());
}

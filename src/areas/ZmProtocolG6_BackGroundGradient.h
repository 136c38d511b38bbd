#pragma once
// Generation-6 background of kinds 7 and 8: pages made from a picture, written
// as a record that points into the program's data file.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "areas/ZmProtocolArea.h"

class ZmProtocolG6_BackGroundGradient : public ZmProtocolArea {
public:
    // One background page: its parameters, the picture scaled to the area
    // (packed only when the program is written, with that write's screen
    // settings) and the packed bytes of the last write.
    struct ZmPageDataInfo {
        static constexpr size_t kParamSize = 18;
        uint32_t head = 0;
        uint8_t params[kParamSize] = {0x00, 0x01, 0x00, 0x06, 20, 0, 0x00, 0, 0, 0x00};
        uint32_t dataOffset = 0;
        std::vector<uint8_t> picture;  // width x height x 4, ARGB32
        std::vector<uint8_t> pixels;   // packed
        // What pixels were packed for (colour mode, pixel mode, dual pixel,
        // x, width, height): a write with the same settings reuses them.
        std::array<int, 6> packedFor{};
        bool packed = false;
    };

    static constexpr uint8_t kGradientAttribute = 102;
    static constexpr size_t kFixedRecordSize = 20;
    static constexpr size_t kPageEntrySize = 30;

    ZmProtocolG6_BackGroundGradient();
    ~ZmProtocolG6_BackGroundGradient() override;

    // Replaces every page by one made from the picture at the area's size.
    // -1 when the file does not open for reading (nothing changed), else 0.
    int SetBGAttribs(const std::string& pngPath);
    // Page parameter byte 1 := a, byte 3 := b, bytes 4-5 := c, on every page.
    void SetPageAttribs(uint8_t a, uint8_t b, uint16_t c);

    // A moved background re-makes its page from its picture at the new size.
    void relayout() override;

    // Packs every page with the screen settings now in force and writes the
    // record into `record` (which must be empty: -1 otherwise); every page's
    // data offset is the running offset, which grows by the page's length.
    // Throws what the packer throws.
    virtual int BuildAreaRecord(std::vector<uint8_t>& record, uint32_t& runningOffset);
    // The packed bytes of every page, in page order, as the last record announced.
    void GetPageData(std::vector<uint8_t>& out) const;

    uint32_t RecordLength() const {
        return static_cast<uint32_t>(kFixedRecordSize + m_frameBlock.size() +
                                     kPageEntrySize * m_pages.size());
    }
    uint16_t pageCount() const { return static_cast<uint16_t>(m_pages.size()); }
    const std::vector<std::unique_ptr<ZmPageDataInfo>>& pages() const { return m_pages; }

    uint8_t m_attribute = kGradientAttribute;
    uint8_t m_byte1 = 0;
    uint32_t m_u32 = 0;
    uint16_t m_u16 = 0;
    uint8_t m_byte2 = 0;

protected:
    void appendRecordTail(std::vector<uint8_t>& record, uint32_t& runningOffset);

private:
    std::unique_ptr<ZmPageDataInfo> makePage(const std::string& pngPath) const;

    std::vector<std::unique_ptr<ZmPageDataInfo>> m_pages;
    std::string m_picturePath;
};

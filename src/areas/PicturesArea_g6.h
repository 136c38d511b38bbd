#pragma once
// The generation-6 text and picture area (kind 0): the text and picture area
// with an 18-byte display block, 18-byte picture records that travel with
// their pictures, three area bytes, an optional sound and a 14-byte frame
// block. Its record goes to the program file, its pages to the data file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "areas/PageRecordsG6.h"
#include "areas/PicturesArea.h"

class PicturesArea_g6 : public PicturesArea {
public:
    static constexpr size_t kSoundBlockSize = 17;
    static constexpr size_t kFrameBlockSize = 14;
    static constexpr size_t kSoundSettingsSize = 16;

    PicturesArea_g6();
    ~PicturesArea_g6() override;

    void AddTxt(const std::string& textGbk, const std::string& familyGbk, const TextStyle& style,
                const PageParamsG6& display);
    void AddTxtFontPath(const std::string& textGbk, const std::string& fontPathGbk,
                        const TextStyle& style, const PageParamsG6& display);
    void ChangeTxt(const std::string& textGbk, const TextStyle& style, const PageParamsG6& display);

    // Inserts name and record before position `index` (appends past the end).
    void AddPic(uint16_t index, const std::string& fileName, const PageParamsG6& display);
    // A picture added by the generation-5 form has no 18-byte record: its page
    // takes the display block.
    void AddPic(uint16_t index, const std::string& fileName, const PageParamsG5& params) override;
    // Replaces name and record at position `index`; -1 (nothing changed)
    // when there is no such position.
    int ChangePic(uint16_t index, const std::string& fileName, const PageParamsG6& display);

    // frameBytes: {1, the six frame bytes}. 0 when the frame is set or one is
    // already present; -1 when the PNG has no pixels (its line printed,
    // nothing kept).
    int AddFrameG6(const uint8_t frameBytes[7], const std::string& pngPath);

    // The sound block {1, settings} and its GBK text.
    void SetSound(const uint8_t settings[kSoundSettingsSize], const std::string& textGbk);
    void ClearSound();
    bool hasSound() const { return m_soundPresent != 0; }

    // Renders and packs the pages, the frame too, with the settings in force;
    // the display block's effect decides, as the card will see it.
    virtual void GeneratePageDataG6();

    // Appends the record to `record` and the page bytes to `data`, stamping
    // the running offset into each page header and advancing it. -1 (nothing
    // appended) for more than 65535 pages.
    int WriteAreaData(std::vector<uint8_t>& record, std::vector<uint8_t>& data,
                      uint32_t& runningOffset);
    // 21 + 30P, plus 13 + F with a frame, plus 20 + S with sound.
    uint32_t RecordLengthG6() const;

    PageParamsG6& displayBlock() { return m_displayBlock; }
    const PageParamsG6& displayBlock() const { return m_displayBlock; }
    void setDisplayBlock(const PageParamsG6& display);
    uint8_t* areaBytes() { return m_areaBytes; }
    const uint8_t* frameBlockG6() const { return m_frameBlockG6; }
    const uint8_t* soundBlock() const { return m_soundBlock; }
    const std::vector<std::optional<PageParamsG6>>& pictureRecordsG6() const {
        return m_pictureRecordsG6;
    }

protected:
    // Rebuilds the generation-5 page template from the display block.
    void rebuildTemplate();
    // Records of the pictures that made pages, in page order.
    std::vector<std::optional<PageParamsG6>> m_pagePictureRecordsG6;
    void collectPagePictureRecords();

    PageParamsG6 m_displayBlock{};
    uint8_t m_areaBytes[3] = {};
    std::vector<std::optional<PageParamsG6>> m_pictureRecordsG6;  // parallel to the names
    uint8_t m_soundBlock[kSoundBlockSize] = {};
    uint8_t m_frameBlockG6[kFrameBlockSize] = {};
};

#pragma once
// The text and picture area (kind 0) of both card generations: one text with
// its font and style, an ordered list of picture files, an optional frame,
// and the pages made from them.
//
// Use: AddTxt / AddTxtFontPath / AddPic / AddFrame, then GeneratePageData
// (with the screen settings of the write in force), then the record writer
// (WriteAreaData for generation 5) or the page outputs below.
#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "areas/FramePicture.h"
#include "areas/KWarea.h"
#include "areas/PageRecordsG5.h"
#include "link/ByteBlock.h"
#include "zm_sdk_dual_server.h"

// Numbers the "png1_N.png" side files of single-line pages, process-wide.
extern std::atomic<uint64_t> g_pngFileCounter;

// A picture's display record: its 13 page bytes and the index it was added at.
struct PictureRecord {
    PageParamsG5 params;
    uint16_t index;
};

class PicturesArea : public KWarea {
public:
    static constexpr uint32_t kMaxPages = 65535;  // the record's page count is 16 bits

    PicturesArea();
    ~PicturesArea() override;
    PicturesArea(const PicturesArea&) = delete;
    PicturesArea& operator=(const PicturesArea&) = delete;

    // The relayout hook: breaks and paginates again.
    void relayout() override { Rearrange(); }
    virtual void Rearrange();

    // Text in GBK. AddTxt selects the font by family name (GBK), AddTxtFontPath
    // by font file (GBK path); ChangeTxt keeps the font.
    void AddTxt(const std::string& textGbk, const std::string& familyGbk, const TextStyle& style,
                const PageParamsG5& params);
    void AddTxtFontPath(const std::string& textGbk, const std::string& fontPathGbk,
                        const TextStyle& style, const PageParamsG5& params);
    void ChangeTxt(const std::string& textGbk, const TextStyle& style, const PageParamsG5& params);

    // Inserts the file name and its record before position `index` (appends
    // when index is past the end). The file is opened only when pages are made.
    virtual void AddPic(uint16_t index, const std::string& fileName, const PageParamsG5& params);

    // 0: the frame is set, or one was already present (nothing changes).
    // -1: the PNG does not load; "Error:Can't find frame png.\n", nothing changes.
    int AddFrame(const uint8_t frameBytes[7], const std::string& pngPath);
    void RemoveFrame();

    // Drawing rectangle, lines and pages from the current text, style and frame.
    void ArrangeText();

    // Renders and packs every page, and packs the frame, with the screen
    // settings now in force. Throws std::out_of_range (from the packer) when a
    // page is too large for the bit planes; the outputs are then empty.
    void GeneratePageData();

    // Preview of page `pageNum` as PNG bytes into *out (page count, byte count,
    // pointer to the area's bytes). 0, or -1 with *out zeroed.
    int GetOnePage(int pageNum, OnePageImage* out);

    // Generation-5 record of the pages made by GeneratePageData, appended to
    // `out`. -1 (nothing appended) for more than kMaxPages pages.
    int WriteAreaData(std::vector<uint8_t>& out);
    // The same at buffer + *offset, advancing *offset; -1 (nothing written)
    // when the record does not fit `capacity` or has too many pages.
    int WriteAreaData(uint8_t* buffer, size_t capacity, uint32_t* offset);
    // Length of that record from its formula: 12 + 17P + sum L, or with a
    // frame 18 + F + 17P + sum L. The program-file writer checks the record
    // it got against it.
    uint32_t RecordLengthG5() const;

    // Text width as drawn: ink width of "1" + text + "1" minus that of "11",
    // so leading and trailing spaces count.
    double TextWidthGbk(const std::string& gbk) const;
    int TextWidthUcs2(const std::string& ucs2) const;

    // cairo PNG stream callback: appends to the area's preview bytes.
    friend cairo_status_t appendPngBytes(void* area, const unsigned char* data,
                                         unsigned int length);

    // ---- Outputs of GeneratePageData (read by the record writers and the
    // dynamic areas) ----
    const std::vector<ByteBlock>& pageList() const { return m_pageList; }
    uint32_t pageCount() const { return m_pageCount; }
    int textPageCount() const { return m_textPageCount; }
    uint16_t lastPageWidth() const { return m_lastPageWidth; }
    uint32_t totalPageBytes() const { return m_totalPageBytes; }
    // Rendered ARGB32 pages (drawing width x height x 4 bytes each).
    const std::vector<std::vector<uint8_t>>& renderedPages() const { return m_renderedPages; }
    // Records of the pictures that made pages, in page order.
    const std::vector<PictureRecord>& pagePictureRecords() const { return m_pagePictureRecords; }
    // Packed frame pixels of the last generation (empty without a frame).
    const std::vector<uint8_t>& packedFrame() const { return m_packedFrame; }

    // ---- Model ----
    const std::string& text() const { return m_text; }
    const TextStyle& textStyle() const { return m_textStyle; }
    PageParamsG5& pageTemplate() { return m_pageTemplate; }
    const PageParamsG5& pageTemplate() const { return m_pageTemplate; }
    const std::vector<std::string>& pictureNames() const { return m_PageList; }
    const std::vector<PictureRecord>& pictureRecords() const { return m_pictureRecords; }
    const std::vector<std::string>& lines() const { return _subString; }
    const std::vector<std::vector<std::string>>& pages() const { return PageString; }
    double fontPixels() const { return m_fontPixels; }
    uint32_t textColor() const { return m_textColor; }
    bool hasFrame() const { return m_framePresent != 0; }
    const FramePicture* frame() const { return m_frame.get(); }
    const uint8_t* frameBlock() const { return m_frameBlock; }
    int32_t xOffset() const { return m_xOffset; }
    int32_t frameThickness() const;
    bool drawingEmpty() const { return m_drawWidth <= 0 || m_drawHeight <= 0; }
    const std::string& previewBytes() const { return m_previewPng; }

protected:
    void computeDrawingRect();
    void setTextAndStyle(const std::string& textGbk, const TextStyle& style,
                         const PageParamsG5& params);
    bool multiLine() const { return m_textStyle.arrMode != 0; }
    void clearPages();
    // Throws as the packer would when the pages cannot fit its bit planes.
    void refuseTooLargePage() const;
    void packFrame();

    // Page renderers: each draws one page and appends it to the rendered pages.
    void RenderMultiLinePage(const std::vector<std::string>& pageLines);
    void RenderLinesStrip(const std::vector<std::string>& lines, double offset);
    void RenderVerticalScroll(const std::vector<std::string>& lines);
    void RenderSingleLinePage(const std::string& line);
    void RenderScrollWindow(const std::string& textGbk, int32_t x);
    void RenderPicturePage(const std::string& fileName);

    // Preview renderers: as above, into PNG bytes.
    void RenderMultiLinePagePng(const std::vector<std::string>& pageLines);
    void RenderSingleLinePagePng(const std::string& line);
    void RenderPicturePng(const std::string& fileName);

    std::vector<std::string> _subString;           // lines, UCS-2LE
    std::vector<std::vector<std::string>> PageString;  // multi-line pages
    double m_fontPixels = 0;
    std::unique_ptr<FramePicture> m_frame;
    uint32_t m_textColor = 0;
    std::vector<std::vector<uint8_t>> m_renderedPages;
    std::vector<ByteBlock> m_pageList;
    std::vector<PictureRecord> m_pictureRecords;    // same positions as m_PageList
    std::vector<PictureRecord> m_pagePictureRecords;
    PageParamsG5 m_pageTemplate{};
    uint8_t m_framePresent = 0;
    uint8_t m_frameBlock[7] = {};
    int32_t m_xOffset = 0;
    const uint8_t* m_previewPointer = nullptr;
    uint32_t m_totalPageBytes = 0;
    uint16_t m_lastPageWidth = 0;
    uint32_t m_pageCount = 0;
    std::vector<uint8_t> m_packedFrame;
    std::string m_text;          // GBK
    std::string m_previewPng;
    std::vector<std::string> m_PageList;  // picture file names, display order
    TextStyle m_textStyle{};
    uint8_t m_soundPresent = 0;
    std::string m_soundText;     // GBK
    uint32_t m_soundTextLength = 0;
    int m_textPageCount = 0;
    bool m_tooManyPages = false;
    bool m_pagesTooLarge = false;  // set while GeneratePageData runs

private:
    struct MeasureScratch;
    cairo_t* measureContext() const;  // with m_measureMutex held
    mutable std::mutex m_measureMutex;
    mutable std::unique_ptr<MeasureScratch> m_measure;
};

cairo_status_t appendPngBytes(void* area, const unsigned char* data, unsigned int length);

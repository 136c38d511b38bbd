/*
 * Renders a background area as one page of plain colour or as pages from picture files, then packs
 * them for the screen. GeneratePageDataG6() drives this: it works out the drawing rectangle,
 * clears the old pages, fills m_renderedPages, packs those into m_pageList and calls packFrame()
 * once counts and sizes are set.
 */
#include "areas/BackGround.h"

#include <cairo.h>

#include <cstdio>

#include "areas/AreaDrawing.h"
#include "platform/FileCheck.h"
#include "text/PixelPacker.h"
#include "text/ScreenSettings.h"

BackGround::BackGround() = default;
BackGround::~BackGround() = default;

void BackGround::SetColor(uint32_t colour) {
    computeDrawingRect();
    rebuildTemplate();
    m_colour = colour;
}

void BackGround::RenderColorPage(uint32_t colour) {
    const int w = m_drawWidth;
    const int h = m_drawHeight;
    // Four bytes per pixel without row padding, which matches cairo's ARGB32 stride: 64 by 32
    // pixels take 8192 bytes.
    std::vector<uint8_t> page(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        page.data(), CAIRO_FORMAT_ARGB32, w, h, cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w));
    cairo_t* cr = cairo_create(surface);
    setCairoColor(cr, colour);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The surface draws straight into page's memory, so it is finished with before the vector is
    // handed over.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    m_renderedPages.push_back(std::move(page));
}

void BackGround::GeneratePageDataG6() {
    m_pageTemplate.effect = m_displayBlock.effect;
    computeDrawingRect();
    if (m_soundPresent != 0) m_soundTextLength = static_cast<uint32_t>(m_soundText.size());
    clearPages();
    m_pagePictureRecordsG6.clear();
    // Leaves with the old pages already cleared and no frame packed.
    if (drawingEmpty()) {
        std::printf("Error:the background has no room to draw in.\n");
        return;
    }
    if (m_colour == kShowPictures) {
        for (size_t i = 0; i < m_PageList.size(); ++i) {
            if (!fileOpensForReading(m_PageList[i])) {
                std::printf("%s%d\n", "Error:The picture does not exist.ID:", 0);
                continue;
            }
            RenderPicturePage(m_PageList[i]);
            // Looked up by the picture's place in the list, so a skipped file does not shift the
            // records of those after it; a picture beyond the end of the records gets none.
            m_pagePictureRecordsG6.push_back(i < m_pictureRecordsG6.size() ? m_pictureRecordsG6[i]
                                                                            : std::nullopt);
        }
    } else {
        RenderColorPage(m_colour);
    }
    m_textPageCount = 0;
    m_lastPageWidth = static_cast<uint16_t>(m_drawWidth);
    // Read once, so that buffer size and packing agree even if the setting changes meanwhile.
    const int colorMode = g_screenColorMode.load(std::memory_order_relaxed);
    const size_t capacity = packedSizeForScreen(colorMode, m_xOffset, m_drawWidth, m_drawHeight);
    for (const auto& rendered : m_renderedPages) {
        // Starts at full capacity and is cut below to the length packPixels() reports.
        std::vector<uint8_t> packed(capacity);
        uint32_t length = 0;
        packPixels(*this, rendered.data(), packed.data(), packed.size(), &length, m_xOffset,
                   m_drawWidth, m_drawHeight, colorMode);
        packed.resize(length);
        m_totalPageBytes += length;
        m_pageList.emplace_back(std::move(packed));
    }
    m_pageCount = static_cast<uint32_t>(m_pageList.size());
    packFrame();
}

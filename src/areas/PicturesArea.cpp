/*
 * Lays out a text and a list of picture files inside an area, draws each page with cairo, packs it
 * for the card and writes the generation-5 record. The text and frame setters call ArrangeText,
 * which fills _subString with lines and PageString with pages of lines. GeneratePageData turns
 * those and the pictures into packed blocks, and WriteAreaData copies the blocks out, so it needs
 * GeneratePageData first. GetOnePage is a separate path that draws one page from the same lines as
 * a PNG. m_PageList holds picture file names, whereas m_pageList holds packed pages.
 */
#include "areas/PicturesArea.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "areas/AreaDrawing.h"
#include "areas/AreaFontFace.h"
#include "areas/LineBreaker.h"
#include "areas/PageWindows.h"
#include "areas/RecordPagePlanG5.h"
#include "platform/FileCheck.h"
#include "text/PixelPacker.h"
#include "text/ScreenSettings.h"
#include "text/TextMeasure.h"

// Shared by the areas of the process, so two single-line pages drawn at once still get different
// side file names.
std::atomic<uint64_t> g_pngFileCounter{0};

namespace {

const char kEmptyDrawing[] = "Error: the drawing area of the text and picture area is empty.\n";

uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A cairo context on a scratch or page surface, released on scope exit.
struct Canvas {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    Canvas(cairo_surface_t* s) : surface(s), cr(cairo_create(s)) {}
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

double inkWidth(cairo_t* cr, const std::string& utf8) { return measureText(cr, utf8).width; }

// Width of a text as drawn, leading and trailing spaces included.
double wrappedWidth(cairo_t* cr, const std::string& utf8) {
    // Ink extents leave out spaces at the ends, so a "1" on each side pins them and the width of
    // "11" is taken off again.
    return inkWidth(cr, "1" + utf8 + "1") - inkWidth(cr, "11");
}

cairo_text_extents_t extentsOf(cairo_t* cr, const std::string& utf8) { return measureText(cr, utf8); }

// Draws a PNG file scaled straight onto the whole w x h target (by w/pw and
// h/ph, whichever way each side goes); a file that is not a PNG draws nothing.
void drawPictureScaled(cairo_t* cr, const std::string& fileName, int w, int h) {
    cairo_surface_t* pic = cairo_image_surface_create_from_png(fileName.c_str());
    if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
        const int pw = cairo_image_surface_get_width(pic);
        const int ph = cairo_image_surface_get_height(pic);
        if (pw > 0 && ph > 0) {
            cairo_save(cr);
            // The two sides scale on their own: a 100 x 50 picture on a 200 x 25 page gets factors
            // 2 and 0.5, so its proportions may change.
            cairo_scale(cr, static_cast<double>(w) / pw, static_cast<double>(h) / ph);
            cairo_set_source_surface(cr, pic, 0, 0);
            // Edge pixels repeat outward, so scaling does not fade the border
            // of the picture into the transparent page.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    cairo_surface_destroy(pic);
}

}  // namespace

// A drawing-sized context with the area's font, kept while the size and the
// font stay the same: measuring needs no fresh surface each time.
struct PicturesArea::MeasureScratch {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // These fields are the key that measureContext compares; a new setting that changes text
    // widths has to be added both here and there.
    int w = 0, h = 0;
    std::string family, path;
    bool bold = false, italic = false;
    double pixels = 0;
    bool reusable = false;  // its font was set; one that failed is tried (and told) again
    ~MeasureScratch() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

PicturesArea::PicturesArea() = default;
PicturesArea::~PicturesArea() = default;

void PicturesArea::Rearrange() { ArrangeText(); }

int32_t PicturesArea::frameThickness() const {
    return (m_framePresent != 0 && m_frame) ? m_frame->height : 0;
}

void PicturesArea::computeDrawingRect() {
    // Read from the raw header, and the frame comes off both sides: a 64 x 32 area with thickness
    // 2 leaves 60 x 28. A thick frame can bring the result to zero or below, which is why
    // ArrangeText, GeneratePageData and GetOnePage test drawingEmpty() before they draw.
    const int32_t x = readLe16(m_rawHeader + 1);
    const int32_t width = readLe16(m_rawHeader + 5);
    const int32_t height = readLe16(m_rawHeader + 7);
    const int32_t t = frameThickness();
    m_xOffset = x + t;
    m_drawWidth = width - 2 * t;
    m_drawHeight = height - 2 * t;
}

void PicturesArea::setTextAndStyle(const std::string& textGbk, const TextStyle& style,
                                   const PageParamsG5& params) {
    m_text = textGbk;
    // The size times 4/3, rounded to whole pixels: 12 becomes 16 and 10 becomes 13.
    m_fontPixels = static_cast<double>(std::lround(style.fontSize * 4.0 / 3.0));
    m_textColor = style.color;
    m_pageTemplate = params;
    m_textStyle = style;
}

void PicturesArea::AddTxt(const std::string& textGbk, const std::string& familyGbk,
                          const TextStyle& style, const PageParamsG5& params) {
    std::string family = familyGbk;
    GbkToUtf8(family);
    m_fontFamily = family;
    // SetCairoFont prefers the family and falls back to the path, so each Add method for text
    // empties the setting it does not use.
    m_fontPath.clear();
    setTextAndStyle(textGbk, style, params);
    ArrangeText();
}

void PicturesArea::AddTxtFontPath(const std::string& textGbk, const std::string& fontPathGbk,
                                  const TextStyle& style, const PageParamsG5& params) {
    std::string path = fontPathGbk;
    GbkToUtf8(path);
    // Needed here: a family left over from AddTxt would win over the new path.
    m_fontFamily.clear();
    m_fontPath = path;
    setTextAndStyle(textGbk, style, params);
    ArrangeText();
}

void PicturesArea::ChangeTxt(const std::string& textGbk, const TextStyle& style,
                             const PageParamsG5& params) {
    setTextAndStyle(textGbk, style, params);
    ArrangeText();
}

void PicturesArea::AddPic(uint16_t index, const std::string& fileName, const PageParamsG5& params) {
    computeDrawingRect();
    // The record stays beside its name, so each picture page carries its own bytes.
    const size_t at = index < m_PageList.size() ? index : m_PageList.size();
    // The two lists grow at the same place and stay parallel, as GeneratePageData looks up the
    // record by the name's position. An index past the end appends: 5 with two pictures becomes 2,
    // while the record keeps the 5.
    m_PageList.insert(m_PageList.begin() + static_cast<std::ptrdiff_t>(at), fileName);
    m_pictureRecords.insert(m_pictureRecords.begin() + static_cast<std::ptrdiff_t>(at),
                            PictureRecord{params, index});
}

int PicturesArea::AddFrame(const uint8_t frameBytes[7], const std::string& pngPath) {
    // A second frame is ignored and reported as success; RemoveFrame has to come first to change
    // it.
    if (m_framePresent != 0) {
        return 0;
    }
    auto picture = std::make_unique<FramePicture>();
    // Loaded into a local first, so a failed load leaves the area as it was.
    if (picture->LoadPng(pngPath) == nullptr) {
        std::printf("Error:Can't find frame png.\n");
        return -1;
    }
    m_frameBlock[0] = 1;
    std::memcpy(m_frameBlock + 1, frameBytes + 1, 6);
    m_frame = std::move(picture);
    m_framePresent = 1;
    // The frame shrinks the drawing area, so the lines must be broken again.
    ArrangeText();
    return 0;
}

void PicturesArea::RemoveFrame() {
    if (m_framePresent == 0) {
        return;
    }
    // Cleared before ArrangeText, which reads the thickness through this flag and gives the text
    // the full area back.
    m_framePresent = 0;
    m_frame.reset();
    m_packedFrame.clear();
    std::memset(m_frameBlock, 0, sizeof m_frameBlock);
    ArrangeText();
}

void PicturesArea::ArrangeText() {
    computeDrawingRect();
    if (m_textStyle.arrMode != 0 && m_textStyle.arrMode != 1) {
        std::printf("Error: no arrMode is specified.Use MULTILINE Mode\n");
        m_textStyle.arrMode = 1;
    }
    // Emptied before the checks below, so a text that cannot be laid out leaves no lines of the
    // previous one behind.
    _subString.clear();
    PageString.clear();
    if (m_text.empty()) {
        std::printf("Error:no string has been added.\n");
        return;
    }
    if (drawingEmpty()) {
        std::printf("%s", kEmptyDrawing);
        return;
    }
    const int32_t fontPx = static_cast<int32_t>(m_fontPixels);
    // Pages are cut for at least the font's pixel size, so a 16-pixel font in an area 12 high is
    // paginated with 16.
    const int32_t h = fontPx > m_drawHeight ? fontPx : m_drawHeight;

    Canvas scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_drawWidth, h));
    SetCairoFont(scratch.cr, m_textStyle.bold != 0, m_textStyle.italic != 0);
    cairo_set_font_size(scratch.cr, m_fontPixels);

    std::string ucs2 = m_text;
    GbkToUcs2le(ucs2);
    // wrappedWidth of each run, with the "11" it subtracts measured once.
    const double pair = inkWidth(scratch.cr, "11");
    std::string wrapped;
    // The callback runs once for each unit tried, with the whole run so far. The cast drops the
    // fraction, so a run of 64.9 pixels still fits a width of 64.
    const RunWidth widthOf = [&](const std::string& run) {
        std::string utf8 = run;
        Ucs2leToUtf8(utf8);
        wrapped.assign("1").append(utf8).append("1");
        return static_cast<int>(inkWidth(scratch.cr, wrapped) - pair);
    };
    _subString = breakLines(ucs2, m_drawWidth, widthOf);
    // Single-line mode leaves PageString empty; its pages come from _subString or, for the
    // horizontal scroll effects, from the whole text.
    if (m_textStyle.arrMode == 1) {
        cairo_font_extents_t fe;
        cairo_font_extents(scratch.cr, &fe);
        PageString = paginateLines(_subString, fe.ascent + fe.descent, h);
    }
}

cairo_t* PicturesArea::measureContext() const {
    // At least one pixel each way, because measuring may be asked for while the drawing area is
    // empty.
    const int w = m_drawWidth > 0 ? m_drawWidth : 1;
    const int h = m_drawHeight > 0 ? m_drawHeight : 1;
    const bool bold = m_textStyle.bold != 0;
    const bool italic = m_textStyle.italic != 0;
    MeasureScratch* s = m_measure.get();
    // The old context is reused if size, font and style match and cairo reports no error. Callers
    // hold m_measureMutex until they finish measuring, as a later call may free this context and
    // put another in its place.
    if (s != nullptr && s->reusable && s->w == w && s->h == h && s->family == m_fontFamily &&
        s->path == m_fontPath && s->bold == bold && s->italic == italic &&
        s->pixels == m_fontPixels && cairo_status(s->cr) == CAIRO_STATUS_SUCCESS) {
        return s->cr;
    }
    auto fresh = std::make_unique<MeasureScratch>();
    fresh->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    fresh->cr = cairo_create(fresh->surface);
    fresh->w = w;
    fresh->h = h;
    fresh->family = m_fontFamily;
    fresh->path = m_fontPath;
    fresh->bold = bold;
    fresh->italic = italic;
    fresh->pixels = m_fontPixels;
    // A file font is set only when its face opens (SetCairoFont prints why not).
    FontFaceCache& faces = areaFontFaces();
    fresh->reusable = !m_fontFamily.empty() || m_fontPath.empty() ||
                      (faces.hasLibrary() && faces.face(m_fontPath, bold, italic, nullptr) != nullptr);
    SetCairoFont(fresh->cr, bold, italic);
    cairo_set_font_size(fresh->cr, m_fontPixels);
    m_measure = std::move(fresh);
    return m_measure->cr;
}

double PicturesArea::TextWidthGbk(const std::string& gbk) const {
    std::string utf8 = gbk;
    GbkToUtf8(utf8);
    // The lock covers measuring as well as fetching, since both texts are measured on the one
    // shared context.
    std::lock_guard<std::mutex> lock(m_measureMutex);
    return wrappedWidth(measureContext(), utf8);
}

int PicturesArea::TextWidthUcs2(const std::string& ucs2) const {
    std::string utf8 = ucs2;
    Ucs2leToUtf8(utf8);
    std::lock_guard<std::mutex> lock(m_measureMutex);
    return static_cast<int>(wrappedWidth(measureContext(), utf8));
}

// ---- Page drawing shared by the pages and the previews ----

namespace {

void drawMultiLine(const PicturesArea& area, cairo_t* cr, int W, int H,
                   const std::vector<std::string>& pageLines, bool preview) {
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double m = fe.ascent + fe.descent;
    const double n = static_cast<double>(pageLines.size());
    const TextStyle& st = area.textStyle();
    for (size_t i = 0; i < pageLines.size(); ++i) {
        std::string utf8 = pageLines[i];
        area.Ucs2leToUtf8(utf8);
        double tw = 0;
        double yb = 0;
        // The preview takes the truncated width and the bearing of the bare text, whereas a card
        // page takes the exact width and the bearing with a "1" on each side, so positions can
        // differ slightly between the two.
        if (preview) {
            tw = area.TextWidthUcs2(pageLines[i]);
            yb = extentsOf(cr, utf8).y_bearing;
        } else {
            tw = wrappedWidth(cr, utf8);
            yb = extentsOf(cr, "1" + utf8 + "1").y_bearing;
        }
        const double di = static_cast<double>(i);
        double y = 0;
        switch (st.alignV) {
        case 1:
            y = di * m - yb;
            break;
        case 3:
            y = H - (n - 1) * m - fe.descent + di * m;
            break;
        default:
            y = (H - n * m + m - yb) / 2 + di * m;
            break;
        }
        double x = 0;
        // With W 64 and a measured 41.5, the preview starts at (64 - 41) / 2 = 11 in whole pixels
        // and the page at 11.25.
        const double centre = preview ? static_cast<double>((W - static_cast<int>(tw)) / 2)
                                      : (W - tw) / 2;
        switch (st.alignH) {
        case 1:
            x = 0;
            break;
        case 0:
        case 2:
            x = tw >= W ? 0 : centre;
            break;
        case 3:
            x = tw >= W ? 0 : W - tw;
            break;
        default:
            x = centre;
            break;
        }
        cairo_move_to(cr, x, y);
        showText(cr, utf8);
    }
}

void drawSingleLine(const PicturesArea& area, cairo_t* cr, int W, int H, const std::string& line) {
    const int tw = area.TextWidthUcs2(line);
    std::string utf8 = line;
    area.Ucs2leToUtf8(utf8);
    const cairo_text_extents_t ext = extentsOf(cr, utf8);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const TextStyle& st = area.textStyle();
    int x = 0;
    if (st.alignH == 2) {
        x = tw < W ? (W - tw) / 2 : 0;
    } else if (st.alignH == 3) {
        x = tw < W ? W - tw : 0;
    }
    double y = 0;
    switch (st.alignV) {
    case 0:
    case 2:
        // Centres the ink, not the line height: H 32, ink 12 high and bearing -12 give a baseline
        // of 22.
        y = (H - ext.height) / 2 - ext.y_bearing;
        break;
    case 1:
        y = -ext.y_bearing;
        break;
    case 3:
        y = H - fe.descent;
        break;
    default:
        y = (H - ext.y_bearing) / 2;
        break;
    }
    cairo_move_to(cr, x, static_cast<int>(y));
    showText(cr, utf8);
}

}  // namespace

// ---- Pages ----

namespace {

// A zeroed W x H page; for text, with the area's font, size and colour set.
class PageSurface {
public:
    enum Use { kText, kPicture };
    PageSurface(const PicturesArea& area, int W, int H, Use use = kText)
        : m_pixels(static_cast<size_t>(W) * H * 4, 0) {
        // For this format the stride is 4 x W, which matches the size of m_pixels. The surface
        // draws into that vector without copying, so the vector must not be resized while the
        // surface lives.
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, W);
        m_surface = cairo_image_surface_create_for_data(m_pixels.data(), CAIRO_FORMAT_ARGB32, W,
                                                        H, stride);
        m_cr = cairo_create(m_surface);
        // The pixels start transparent (zeroed above): no clearing paint needed.
        cairo_set_source_rgba(m_cr, 0, 0, 0, 0);
        if (use == kText) {
            area.SetCairoFont(m_cr, area.textStyle().bold != 0, area.textStyle().italic != 0);
            setCairoColor(m_cr, area.textColor());
            cairo_set_font_size(m_cr, area.fontPixels());
        }
    }
    ~PageSurface() {
        if (m_cr != nullptr) {
            cairo_destroy(m_cr);
            cairo_surface_destroy(m_surface);
        }
    }
    PageSurface(const PageSurface&) = delete;
    PageSurface& operator=(const PageSurface&) = delete;

    cairo_t* cr() { return m_cr; }
    cairo_surface_t* surface() { return m_surface; }
    // Finishes drawing and hands over the pixels.
    std::vector<uint8_t> take() {
        // Flushed and released before the move, so cairo no longer points at pixels that belong to
        // the caller.
        cairo_surface_flush(m_surface);
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
        m_cr = nullptr;
        m_surface = nullptr;
        return std::move(m_pixels);
    }

private:
    std::vector<uint8_t> m_pixels;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

}  // namespace

void PicturesArea::RenderMultiLinePage(const std::vector<std::string>& pageLines) {
    refuseTooLargePage();
    PageSurface page(*this, m_drawWidth, m_drawHeight);
    drawMultiLine(*this, page.cr(), m_drawWidth, m_drawHeight, pageLines, false);
    m_renderedPages.push_back(page.take());
}

void PicturesArea::RenderLinesStrip(const std::vector<std::string>& lines, double offset) {
    refuseTooLargePage();
    PageSurface page(*this, m_drawWidth, m_drawHeight);
    cairo_font_extents_t fe;
    cairo_font_extents(page.cr(), &fe);
    // Draws the whole list each time and lets the page edges clip it. With ascent 12, descent 4
    // and offset -40 the baselines are -28, -12 and 4, so the first two lines fall above the page.
    double y = offset;
    for (size_t i = 0; i < lines.size(); ++i) {
        y += fe.ascent;
        if (i > 0) {
            y += fe.descent;
        }
        std::string utf8 = lines[i];
        Ucs2leToUtf8(utf8);
        cairo_move_to(page.cr(), 0, y);
        showText(page.cr(), utf8);
    }
    m_renderedPages.push_back(page.take());
}

void PicturesArea::RenderVerticalScroll(const std::vector<std::string>& lines) {
    double lineHeight = 0;
    {
        PageSurface probe(*this, 1, 1);
        cairo_font_extents_t fe;
        cairo_font_extents(probe.cr(), &fe);
        lineHeight = fe.ascent + fe.descent;
    }
    // Five lines of 16 make 80; with a page height of 32 the offsets are 0, -32 and -64, so the
    // last page is half filled.
    const double total = static_cast<double>(lines.size()) * lineHeight;
    for (int32_t offset : verticalScrollOffsets(total, m_drawHeight)) {
        RenderLinesStrip(lines, offset);
    }
}

void PicturesArea::RenderSingleLinePage(const std::string& line) {
    refuseTooLargePage();
    PageSurface page(*this, m_drawWidth, m_drawHeight);
    drawSingleLine(*this, page.cr(), m_drawWidth, m_drawHeight, line);
    cairo_surface_flush(page.surface());
    const std::string side = "png1_" + std::to_string(g_pngFileCounter.fetch_add(1)) + ".png";
    // A side copy; failure is harmless. Removed first: truncating an old file
    // in place makes the file system flush it on close.
    std::remove(side.c_str());
    cairo_surface_write_to_png(page.surface(), side.c_str());
    m_renderedPages.push_back(page.take());
}

void PicturesArea::RenderScrollWindow(const std::string& textGbk, int32_t x) {
    refuseTooLargePage();
    PageSurface page(*this, m_drawWidth, m_drawHeight);
    std::string utf8 = textGbk;
    GbkToUtf8(utf8);
    const cairo_text_extents_t ext = extentsOf(page.cr(), utf8);
    // Shifts the whole text left by x and lets the page clip it. The first window of effect 38 may
    // have x -50, which starts the text at 50 and leaves the left part blank.
    cairo_move_to(page.cr(), -static_cast<double>(x),
                  std::trunc((m_drawHeight - ext.height) / 2 - ext.y_bearing));
    showText(page.cr(), utf8);
    m_renderedPages.push_back(page.take());
}

void PicturesArea::RenderPicturePage(const std::string& fileName) {
    refuseTooLargePage();
    PageSurface page(*this, m_drawWidth, m_drawHeight, PageSurface::kPicture);
    drawPictureScaled(page.cr(), fileName, m_drawWidth, m_drawHeight);
    m_renderedPages.push_back(page.take());
}

void PicturesArea::refuseTooLargePage() const {
    // Set by GeneratePageData for the whole run; the exception ends up in its catch block, which
    // clears the pages and passes it on.
    if (m_pagesTooLarge) {
        throw std::out_of_range("invalid bitset<N> position");
    }
}

void PicturesArea::clearPages() {
    // Resets the output of the last run; the picture names, their records and the broken lines
    // stay, so the pages can be generated again.
    m_renderedPages.clear();
    m_pageList.clear();
    m_pagePictureRecords.clear();
    m_packedFrame.clear();
    m_totalPageBytes = 0;
    m_pageCount = 0;
    m_textPageCount = 0;
}

void PicturesArea::packFrame() {
    if (m_framePresent != 0 && m_frame) {
        m_packedFrame = m_frame->Pack(*this);
    }
}

void PicturesArea::GeneratePageData() {
    // The header may have moved or resized the area since the last layout. This refreshes the
    // rectangle but does not break the text again, so ArrangeText must already have run for the
    // new size.
    computeDrawingRect();
    if (m_soundPresent != 0) {
        m_soundTextLength = static_cast<uint32_t>(m_soundText.size());
    }
    clearPages();
    m_tooManyPages = false;
    m_lastPageWidth = 0;
    try {
        // Comes after clearPages, which empties m_packedFrame, and before the empty check, so a
        // record without pages still carries its frame.
        packFrame();
        if (drawingEmpty()) {
            std::printf("%s", kEmptyDrawing);
            return;
        }
        const ScreenParams sp = currentScreenParams();
        // Every page would be refused when packed: refuse the first before drawing it.
        m_pagesTooLarge =
            exceedsBitPlanes(sp.colorMode, sp.pixelMode, m_xOffset, m_drawWidth, m_drawHeight);
        const uint8_t effect = m_pageTemplate.effect;
        const int32_t W = m_drawWidth;
        // Each page is packed as soon as it is drawn, while its pixels are
        // still in the cache; the pages and their order are the same.
        const PackSettings settings{sp.colorMode, sp.pixelMode, sp.dualPixel};
        const size_t room = packedSize(sp.colorMode, sp.pixelMode, m_xOffset, W, m_drawHeight);
        // m_pageList.size() is the index of the next unpacked page, so the loop catches up with
        // what has been drawn and does nothing when called again.
        const auto packPending = [&] {
            while (m_pageList.size() < m_renderedPages.size()) {
                const std::vector<uint8_t>& page = m_renderedPages[m_pageList.size()];
                std::vector<uint8_t> out(room);
                uint32_t len = 0;
                packPixelsWith(m_gammaRed, m_gammaGreen, m_gammaBlue, page.data(), out.data(),
                               out.size(), &len, m_xOffset, W, m_drawHeight, settings);
                out.resize(len);
                m_totalPageBytes += len;
                m_pageList.emplace_back(std::move(out));
            }
        };
        if (multiLine()) {
            m_lastPageWidth = static_cast<uint16_t>(W);
            if (effect == 6 || effect == 40) {
                if (!_subString.empty()) {
                    RenderVerticalScroll(_subString);
                    packPending();
                }
            } else if (effect == 38) {
                // Effect 38 takes the pages last to first; k-- > 0 tests before it decrements, so
                // k runs from size - 1 down to 0 without wrapping.
                for (size_t k = PageString.size(); k-- > 0;) {
                    RenderMultiLinePage(PageString[k]);
                    packPending();
                }
            } else {
                for (const auto& page : PageString) {
                    RenderMultiLinePage(page);
                    packPending();
                }
            }
        } else if (!m_text.empty()) {
            if (effect == 4 || effect == 38) {
                const double tw = TextWidthGbk(m_text);
                // The width of one space, measured between digits because a space alone has no
                // ink.
                const int32_t space =
                    static_cast<int32_t>(TextWidthGbk("1 1") - TextWidthGbk("11"));
                const ScrollWindows windows = planScrollWindows(effect, tw, W, space);
                m_lastPageWidth = windows.lastPageWidth;
                // Tested before windowOffsets builds its list, so a very long text costs no memory
                // for offsets or pages. WriteAreaData then refuses the area because of
                // m_tooManyPages.
                if (windows.count > kMaxPages) {
                    std::printf("Error: the text needs more than %u pages.\n", kMaxPages);
                    m_tooManyPages = true;
                } else {
                    for (int32_t x : windowOffsets(windows, W)) {
                        RenderScrollWindow(m_text, x);
                        packPending();
                    }
                }
            } else {
                m_lastPageWidth = static_cast<uint16_t>(W);
                for (const std::string& line : _subString) {
                    RenderSingleLinePage(line);
                    packPending();
                }
            }
        }
        // Taken before the pictures are added; WriteAreaData passes it on to tell text pages from
        // picture pages.
        m_textPageCount = static_cast<int>(m_renderedPages.size());

        for (size_t i = 0; i < m_PageList.size(); ++i) {
            const std::string& name = m_PageList[i];
            if (!fileOpensForReading(name)) {
                std::printf("%s%d; filename: %s \n", "Error:The picture does not exist.ID:", 0,
                            name.c_str());
                continue;  // no page, and its record goes with it
            }
            if (m_renderedPages.size() >= kMaxPages) {
                std::printf("Error: the area needs more than %u pages.\n", kMaxPages);
                m_tooManyPages = true;
                break;
            }
            RenderPicturePage(name);
            packPending();
            // Appended only for pictures that got a page, so entry 0 belongs to the first picture
            // page even when an earlier file was missing.
            m_pagePictureRecords.push_back(m_pictureRecords[i]);
        }
        m_pageCount = static_cast<uint32_t>(m_renderedPages.size());

        packPending();
    } catch (...) {
        // Whatever was thrown, a half-built page list must not reach WriteAreaData: pages and
        // counts go back to empty before the exception travels on.
        m_pagesTooLarge = false;
        clearPages();
        throw;
    }
    m_pagesTooLarge = false;
}

// ---- Record ----

uint32_t PicturesArea::RecordLengthG5() const {
    // 9 header bytes, one frame byte and two for the page count make 12; each page adds a 17-byte
    // header and its data. Two pages of 100 bytes give 12 + 34 + 200 = 246.
    uint64_t len = 12 + uint64_t{17} * m_pageCount + m_totalPageBytes;
    if (m_framePresent != 0) {
        // The 7-byte frame block takes the place of the single frame byte, hence 6 more.
        len += 6 + m_packedFrame.size();
    }
    return len > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(len);
}

int PicturesArea::WriteAreaData(std::vector<uint8_t>& out) {
    if (m_tooManyPages || m_pageCount > kMaxPages || m_pageList.size() != m_pageCount) {
        return -1;
    }
    const size_t start = out.size();
    out.resize(start + RecordLengthG5());
    uint32_t offset = 0;
    const int rc = WriteAreaData(out.data() + start, out.size() - start, &offset);
    // Cuts the vector to what was written, or back to its old size on failure, so records already
    // in it are kept.
    out.resize(start + (rc == 0 ? offset : 0));
    return rc;
}

int PicturesArea::WriteAreaData(uint8_t* buffer, size_t capacity, uint32_t* offset) {
    // The page list and its count must agree, as the loop below indexes m_pageList from a plan
    // built on the count.
    if (buffer == nullptr || offset == nullptr || m_tooManyPages || m_pageCount > kMaxPages ||
        m_pageList.size() != m_pageCount) {
        return -1;
    }
    const uint32_t length = RecordLengthG5();
    // The offset is compared first, because the unsigned subtraction would wrap if it lay past the
    // capacity. Nothing is written before this test passes.
    if (*offset > capacity || capacity - *offset < length) {
        return -1;
    }
    uint8_t* p = buffer + *offset;
    std::memcpy(p, m_rawHeader, kRawHeaderSize);
    p += kRawHeaderSize;
    if (m_framePresent != 0) {
        std::memcpy(p, m_frameBlock, sizeof m_frameBlock);
        p += sizeof m_frameBlock;
        if (!m_packedFrame.empty()) {
            std::memcpy(p, m_packedFrame.data(), m_packedFrame.size());
            p += m_packedFrame.size();
        }
    } else {
        *p++ = 0;
    }
    writeLe16(p, static_cast<uint16_t>(m_pageCount));
    p += 2;
    const uint16_t W = static_cast<uint16_t>(m_drawWidth > 0 ? m_drawWidth : 0);
    const uint32_t T = m_textPageCount > 0 ? static_cast<uint32_t>(m_textPageCount) : 0;
    for (const RecordPage& rp :
         planRecordPagesG5(m_pageTemplate.effect, T, m_pageCount, W, m_lastPageWidth)) {
        const ByteBlock& block = m_pageList[rp.pageIndex];
        // A picture page with its own record keeps the parameters given to AddPic; other pages
        // share the template, and their width comes from the plan.
        if (rp.ownRecord && rp.recordIndex < m_pagePictureRecords.size()) {
            writePageHeaderG5(p, block.m_nDataLen, m_pagePictureRecords[rp.recordIndex].params);
        } else {
            // Changes the member itself, so the template keeps the width of the last such page
            // after the call.
            m_pageTemplate.pageWidth = rp.width;
            writePageHeaderG5(p, block.m_nDataLen, m_pageTemplate);
        }
        p += sizeof(PageHeaderG5);
        if (block.m_nDataLen != 0) {
            std::memcpy(p, block.data(), block.m_nDataLen);
            p += block.m_nDataLen;
        }
    }
    *offset += static_cast<uint32_t>(p - (buffer + *offset));
    return 0;
}

// ---- Preview ----

cairo_status_t appendPngBytes(void* area, const unsigned char* data, unsigned int length) {
    // cairo may deliver one PNG in several pieces, so they are appended; GetOnePage empties the
    // string before drawing.
    auto* self = static_cast<PicturesArea*>(area);
    self->m_previewPng.append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

namespace {
// A cairo-owned W x H surface with the area's font, size and colour.
struct PreviewSurface {
    Canvas canvas;
    PreviewSurface(const PicturesArea& area, int W, int H, bool text)
        : canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H)) {
        cairo_set_source_rgba(canvas.cr, 0, 0, 0, 0);
        // SOURCE makes the transparent paint replace the pixels; OVER is restored so that glyphs
        // blend onto them.
        cairo_set_operator(canvas.cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(canvas.cr);
        cairo_set_operator(canvas.cr, CAIRO_OPERATOR_OVER);
        if (!text) {
            return;
        }
        area.SetCairoFont(canvas.cr, area.textStyle().bold != 0, area.textStyle().italic != 0);
        setCairoColor(canvas.cr, area.textColor());
        cairo_set_font_size(canvas.cr, area.fontPixels());
    }
};
}  // namespace

void PicturesArea::RenderMultiLinePagePng(const std::vector<std::string>& pageLines) {
    PreviewSurface s(*this, m_drawWidth, m_drawHeight, true);
    drawMultiLine(*this, s.canvas.cr, m_drawWidth, m_drawHeight, pageLines, true);
    cairo_surface_flush(s.canvas.surface);
    cairo_surface_write_to_png_stream(s.canvas.surface, appendPngBytes, this);
}

void PicturesArea::RenderSingleLinePagePng(const std::string& line) {
    PreviewSurface s(*this, m_drawWidth, m_drawHeight, true);
    drawSingleLine(*this, s.canvas.cr, m_drawWidth, m_drawHeight, line);
    cairo_surface_flush(s.canvas.surface);
    cairo_surface_write_to_png_stream(s.canvas.surface, appendPngBytes, this);
}

void PicturesArea::RenderPicturePng(const std::string& fileName) {
    PreviewSurface s(*this, m_drawWidth, m_drawHeight, false);
    drawPictureScaled(s.canvas.cr, fileName, m_drawWidth, m_drawHeight);
    cairo_surface_flush(s.canvas.surface);
    cairo_surface_write_to_png_stream(s.canvas.surface, appendPngBytes, this);
}

int PicturesArea::GetOnePage(int pageNum, OnePageImage* out) {
    if (out == nullptr) {
        return -1;
    }
    // A caller that gets -1 finds zero counts and a null pointer here.
    std::memset(out, 0, sizeof *out);
    computeDrawingRect();
    if (PageString.empty() && _subString.empty() && m_PageList.empty()) {
        std::printf("PageString\xE3\x80?_subString\xE3\x80?m_PageList\xE3\x80?all is NULL.\n");
        return -1;
    }
    if (drawingEmpty()) {
        std::printf("%s", kEmptyDrawing);
        return -1;
    }
    const size_t textCount = multiLine() ? PageString.size() : _subString.size();
    const size_t pictures = m_PageList.size();
    m_previewPng.clear();
    m_previewPointer = nullptr;

    // Without pictures, text handles page numbers outside its range too; with pictures such
    // numbers go on to the picture branch.
    const bool textPage = textCount > 0 && (pictures == 0 ||
                                            (pageNum >= 0 && static_cast<size_t>(pageNum) < textCount));
    if (textPage) {
        size_t n = static_cast<size_t>(pageNum);
        if (pageNum < 0 || n >= textCount) {
            std::printf("Error:pageNum out of range.\n");
            n = textCount - 1;
        }
        if (multiLine()) {
            RenderMultiLinePagePng(PageString[n]);
        } else {
            RenderSingleLinePagePng(_subString[n]);
        }
        uint16_t count = 0;
        if (pictures > 0) {
            count = static_cast<uint16_t>(textCount + pictures);
        } else if (multiLine()) {
            count = static_cast<uint16_t>(PageString.size());
        }
        // Points into m_previewPng, so the caller has to use or copy the data before the next
        // GetOnePage call clears it.
        m_previewPointer = reinterpret_cast<const uint8_t*>(m_previewPng.data());
        out->pageCount = count;
        out->byteCount = static_cast<uint32_t>(m_previewPng.size());
        out->pngData = m_previewPointer;
        return 0;
    }

    // A picture: N counts from the first picture; past the end is the last one.
    const int64_t j = static_cast<int64_t>(pageNum) - static_cast<int64_t>(textCount);
    // With three text pages, number 4 gives j = 1, the second picture. A negative number also ends
    // up at the last picture.
    if (pageNum >= 0 && j >= 0 && static_cast<size_t>(j) < pictures) {
        const std::string& name = m_PageList[static_cast<size_t>(j)];
        if (!fileOpensForReading(name)) {
            std::printf("Error:The picture is not exist. filename is : %s \n", name.c_str());
            return -1;
        }
        RenderPicturePng(name);
    } else {
        if (!fileOpensForReading(m_PageList.back())) {
            std::printf("Error:The last picture is not exist.\n");
            return -1;
        }
        RenderPicturePng(m_PageList.back());
    }
    if (m_previewPng.empty()) {
        std::printf("Error:unable to generate pictures.\n");
        return -1;
    }
    m_previewPointer = reinterpret_cast<const uint8_t*>(m_previewPng.data());
    out->pageCount = static_cast<uint16_t>(textCount > 0 ? textCount + pictures : 0);
    out->byteCount = static_cast<uint32_t>(m_previewPng.size());
    out->pngData = m_previewPointer;
    return 0;
}

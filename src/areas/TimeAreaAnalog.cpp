// The analog dial, the dial picture and the preview of a clock area.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "areas/AreaDrawing.h"
#include "areas/ClockTimeSource.h"
#include "areas/TimeArea.h"

namespace {
// Draws the analog side of a clock area and encodes the area's preview as PNG. A dial picture is
// kept either as a path or as bytes, and loadDialPicture turns whichever is set into a surface,
// both for the card's pixels and for the preview. GetOnePage refreshes the size, collects the
// date, week and time texts when the clock is not analog, and lets RenderPreview append the
// encoded picture to m_previewPng. DrawDial paints marks in their own colours on a context the
// caller supplies, while the preview draws a simpler dial in a single colour.
constexpr double kPi = 3.1415926;  // the cards' dial uses this value
// One hour mark is 30 degrees. Angles start at the right and grow clockwise because y points down,
// so i = 3 lands at the bottom and i = 12 at the right.
constexpr double kStep = kPi / 6;
constexpr double kFullCircle = 6.2831852;
// Five times kStep, 150 degrees: the hand points to the lower left, where 40 seconds would be.
constexpr double kSecondHandAngle = 2.6179938333;

struct PngReader {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    // Cairo expects the full length or an error, so a truncated picture fails here instead of
    // being read past its end. The subtraction cannot wrap because at never passes the size.
    if (r->bytes->size() - r->at < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// The reader may live on the stack because cairo decodes the whole stream before it returns. The
// result is a surface even on failure, so the caller checks its status and destroys it either way.
cairo_surface_t* pngFromBytes(const std::vector<uint8_t>& bytes) {
    PngReader reader{&bytes, 0};
    return cairo_image_surface_create_from_png_stream(readPng, &reader);
}

cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// True for i = 3, 6, 9 and 12, the marks at the bottom, left, top and right.
bool isMajorMark(int i) { return i % 3 == 0; }
}  // namespace

int TimeArea::ChangeDialPic(const char* path) {
    if (path == nullptr) {
        return -1;
    }
    m_bDialPic = 1;
    m_dialPicPath = path;
    // loadDialPicture prefers bytes over the path, so bytes left from an earlier call would hide
    // the new file.
    m_dialPng.clear();
    m_bAnalog = 1;
    return 0;
}

int TimeArea::ChangeDialPicAdd(const uint8_t* png, int32_t length) {
    if (png == nullptr || length <= 0) {
        return -1;
    }
    std::vector<uint8_t> bytes(png, png + length);
    // Decoding a trial copy before any member changes keeps the previous dial picture intact when
    // the bytes are unreadable.
    cairo_surface_t* probe = pngFromBytes(bytes);
    const bool readable = cairo_surface_status(probe) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(probe);
    if (!readable) {
        return -1;
    }
    m_dialPng = std::move(bytes);
    m_dialPicPath.clear();
    m_bDialPic = 1;
    m_bAnalog = 1;
    UpdateSize();
    return 0;
}

// The caller owns the returned surface and must destroy it. The file or the bytes are decoded anew
// on each call.
cairo_surface_t* TimeArea::loadDialPicture() const {
    cairo_surface_t* pic = m_dialPng.empty()
                               ? cairo_image_surface_create_from_png(m_dialPicPath.c_str())
                               : pngFromBytes(m_dialPng);
    if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) {
        std::printf("Error:can't read the dial picture %s.\n",
                    m_dialPng.empty() ? m_dialPicPath.c_str() : "(PNG bytes)");
        cairo_surface_destroy(pic);
        return nullptr;
    }
    return pic;
}

namespace {
// The picture stretched to exactly width x height on cr.
void paintStretched(cairo_t* cr, cairo_surface_t* pic, int width, int height) {
    const int pw = cairo_image_surface_get_width(pic);
    const int ph = cairo_image_surface_get_height(pic);
    // An empty picture would make the scale below divide by zero.
    if (pw <= 0 || ph <= 0) {
        return;
    }
    cairo_save(cr);
    if (pw != width || ph != height) {
        // A 64 x 32 picture on a 128 x 96 area gets the factors 2 and 3; proportions are not kept.
        // The scale must precede setting the source, since cairo fixes the source to the transform
        // in force at that moment.
        cairo_scale(cr, static_cast<double>(width) / pw, static_cast<double>(height) / ph);
    }
    cairo_set_source_surface(cr, pic, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}
}  // namespace

void TimeArea::DrawDialPicture(uint8_t* pixels, int width, int height) const {
    cairo_surface_t* pic = loadDialPicture();
    if (pic == nullptr) {
        return;
    }
    // The surface borrows the caller's buffer, which must hold width * 4 bytes per row. The
    // picture is blended over what is already there, so its transparent parts leave those pixels
    // as they were.
    cairo_surface_t* s = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width,
                                                             height, width * 4);
    cairo_t* cr = cairo_create(s);
    paintStretched(cr, pic, width, height);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    cairo_surface_destroy(pic);
}

void TimeArea::DrawDial(cairo_t* cr, int w, int h) const {
    // Without antialiasing a pixel is either fully coloured or untouched, so the marks get no
    // blended edge colours.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const int cx = w / 2, cy = h / 2;
    // Each mark runs 4 pixels inward from r. At 64 x 64 with r = 32, mark 12 goes from (60, 32) to
    // (64, 32).
    auto lines = [&](double r, bool major) {
        for (int i = 1; i <= 12; ++i) {
            if (isMajorMark(i) != major) continue;
            const double a = i * kStep;
            cairo_move_to(cr, cx + std::cos(a) * (r - 4), cy + std::sin(a) * (r - 4));
            cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        }
        cairo_stroke(cr);
    };
    auto dots = [&](double r, bool major) {
        for (int i = 1; i <= 12; ++i) {
            if (isMajorMark(i) != major) continue;
            const double a = i * kStep;
            cairo_rectangle(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, 1, 1);
        }
        cairo_fill(cr);
    };
    double r = 0;
    switch (m_nDialStyle) {
        case 0: r = std::min(w / 2, h / 2); break;
        // One less than half the side keeps the 1-pixel dot inside: at 64 x 64, r is 31 and the
        // right dot fills column 63.
        case 1: r = std::min(w, h) / 2 - 1; break;
        case 2:
            r = std::min(w * 0.5, h * 0.5);
            cairo_set_line_width(cr, 1);
            setCairoColor(cr, m_nCircleColor);
            cairo_new_path(cr);
            cairo_arc(cr, w * 0.5, h * 0.5, r, 0, kFullCircle);
            cairo_stroke(cr);
            break;
        default: return;
    }
    // Two passes are needed because a cairo stroke or fill has one colour, and a stroke one width,
    // for its whole path.
    for (int major = 1; major >= 0; --major) {
        cairo_set_line_width(cr, major ? 2 : 1);
        setCairoColor(cr, major ? m_nHourMarkColor : m_nMinuteMarkColor);
        cairo_new_path(cr);
        if (m_nDialStyle == 1) dots(r, major != 0);
        else lines(r, major != 0);
    }
}

int TimeArea::GetOnePage(uint32_t* pngLength, int32_t* pageCount) {
    UpdateSize();  // a dial path alone sets no size
    m_previewLines.clear();
    if (m_bAnalog == 0) {
        const std::tm now = clockLocalNow();
        std::string date, week, time;
        if (m_content.dateShown) date = clockDateText(m_content.dateFormat, now);
        if (m_content.weekShown) week = clockWeekText(m_content.weekFormat, now);
        if (m_content.timeShown) time = clockTimeText(m_content.timeFormat, now);
        // Empty texts are dropped, so a hidden part leaves neither a blank line nor a double space
        // in the preview.
        for (const std::string* line : {&date, &week, &time}) {
            if (!line->empty()) m_previewLines.push_back(*line);
        }
    }
    // appendPng only adds to the buffer, so without this the new picture would follow the bytes of
    // the old one.
    m_previewPng.clear();
    RenderPreview(m_previewLines);
    if (pageCount != nullptr) *pageCount = 1;
    if (pngLength != nullptr) *pngLength = static_cast<uint32_t>(m_previewPng.size());
    return 0;
}

int TimeArea::GetOnePage(OnePageImage* out) {
    if (out == nullptr) {
        return -1;
    }
    uint32_t len = 0;
    int32_t count = 0;
    const int rc = GetOnePage(&len, &count);
    out->pageCount = static_cast<uint16_t>(count);
    out->byteCount = len;
    // Taken after rendering, because the pointer leads into m_previewPng, whose storage may move
    // while it is filled.
    out->pngData = previewData();
    return rc;
}

void TimeArea::DrawDialPreview() {
    // Cairo cannot create a surface with a negative side, so such a size becomes 0.
    const int w = std::max(m_drawWidth, 0), h = std::max(m_drawHeight, 0);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_t* pic = loadDialPicture();
    if (pic != nullptr) {
        cairo_t* cr = cairo_create(s);
        paintStretched(cr, pic, w, h);
        cairo_destroy(cr);
        cairo_surface_destroy(pic);
    }
    // Written even when no picture loaded; the preview is then fully transparent.
    cairo_surface_write_to_png_stream(s, appendPng, &m_previewPng);
    cairo_surface_destroy(s);
}

void TimeArea::RenderPreview(const std::vector<std::string>& lines) {
    if (m_bAnalog != 0 && m_bDialPic != 0) {
        DrawDialPreview();
        return;
    }
    if (m_bAnalog == 0 && lines.empty()) {
        return;  // nothing shown: no picture
    }
    const int w = std::max(m_drawWidth, 0), h = std::max(m_drawHeight, 0);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    if (m_bAnalog != 0) {
        setCairoColor(cr, m_nPreviewColor);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr, 1);
        const int cx = w / 2, cy = h / 2;
        const int rr = std::min(w, h) / 2;
        bool hands = true;
        if (m_nDialStyle == 0) {
            const double r = rr;
            for (int i = 1; i <= 12; ++i) {
                if (isMajorMark(i)) continue;
                const double a = i * kStep;
                const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
                // The eight minor marks are short diagonals ending on the circle; the four major
                // ones follow as 2-pixel ticks pointing inward.
                cairo_move_to(cr, x - 2, y - 2);
                cairo_line_to(cr, x, y);
            }
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx, cy - r + 2);
            cairo_move_to(cr, cx, cy + r);
            cairo_line_to(cr, cx, cy + r - 2);
            cairo_move_to(cr, cx - r, cy);
            cairo_line_to(cr, cx - r + 2, cy);
            cairo_move_to(cr, cx + r, cy);
            cairo_line_to(cr, cx + r - 2, cy);
            cairo_stroke(cr);
        } else if (m_nDialStyle == 1) {
            const double r = rr - 1;
            for (int i = 1; i <= 12; ++i) {
                const double a = i * kStep;
                cairo_rectangle(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, 1, 1);
            }
            cairo_fill(cr);
        } else {
            // Style 2 previews as a bare circle and any other remaining style as an empty picture,
            // both without hands.
            if (m_nDialStyle == 2) {
                cairo_arc(cr, cx, cy, rr - 1, 0, kFullCircle);
                cairo_stroke(cr);
            }
            hands = false;
        }
        if (hands) {
            // The hands stand in a fixed pose that does not follow the time: hour hand up, minute
            // hand right. Only the second hand's length depends on the dial radius.
            const double r = m_nDialStyle == 1 ? rr - 1 : rr;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx, cy - m_analogParams[6]);  // hour hand, hand byte 6
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + m_analogParams[9], cy);  // minute hand, hand byte 12
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + std::cos(kSecondHandAngle) * r,
                          cy + std::sin(kSecondHandAngle) * r);
            cairo_stroke(cr);
        }
    } else {
        setCairoColor(cr, m_content.color);
        SetCairoFont(cr, m_content.bold != 0, m_content.italic != 0);
        cairo_set_font_size(cr, fontSize);
        // The pen position is not where the ink starts, hence the bearing. With w = 100, width 60
        // and bearing 1, right alignment gives 39, and the ink spans 40 to 100. Text as wide as
        // the area or wider starts at the left edge whatever the alignment.
        auto lineX = [&](const cairo_text_extents_t& e) {
            if (e.width < w && align() == 1) return (w - e.width) / 2;
            if (e.width < w && align() == 2) return w - e.width - e.x_bearing;
            return -e.x_bearing;
        };
        std::vector<std::string> utf8;
        // Taken by value because GbkToUtf8 converts in place and the caller's lines must stay GBK.
        for (std::string l : lines) {
            GbkToUtf8(l);
            utf8.push_back(l);
        }
        if (oneLine()) {
            std::string joined;
            for (size_t i = 0; i < utf8.size(); ++i) joined += (i ? " " : "") + utf8[i];
            cairo_text_extents_t e{};
            cairo_text_extents(cr, joined.c_str(), &e);
            // The bearing is negative above the baseline. With h = 32 and a bearing of -20 the
            // baseline is 26 and the ink top 6, which centres text without descenders.
            cairo_move_to(cr, lineX(e), (h - e.y_bearing) / 2);
            cairo_show_text(cr, joined.c_str());
        } else {
            cairo_font_extents_t f{};
            cairo_font_extents(cr, &f);
            const double n = static_cast<double>(utf8.size());
            const double top = std::round((h - n * (f.ascent + f.descent)) / 2);
            // Lines that do not fit start at the top, so the overflow is cut at the bottom. With h
            // = 64, two lines, ascent 16 and descent 4, top is 12 and the baselines are 28 and 48.
            double y = top > 0 ? top : 0;
            for (size_t i = 0; i < utf8.size(); ++i) {
                y += f.ascent + (i > 0 ? f.descent : 0);
                cairo_text_extents_t e{};
                cairo_text_extents(cr, utf8[i].c_str(), &e);
                cairo_move_to(cr, lineX(e), y);
                cairo_show_text(cr, utf8[i].c_str());
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png_stream(s, appendPng, &m_previewPng);
    cairo_surface_destroy(s);
}

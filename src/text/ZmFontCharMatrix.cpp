/*
 * Turns one text into a 1-bit bitmap in two steps: a default-size canvas yields the advance width
 * and the baseline, then a second canvas of the padded glyph size takes the drawing. The red
 * channel of each pixel decides its bit. The members are written after the last early return, so a
 * result of 0 or a font error leaves the previous glyph in place.
 */
#include "text/ZmFontCharMatrix.h"

#include <cairo.h>

#include <cstdio>

#include "text/CanvasFont.h"
#include "text/TextCanvas.h"

int ZmFontCharMatrix::RenderChar(const std::string& utf8, const std::string& fontPath,
                                 uint32_t rgb, double sizePx, bool bold, bool italic) {
    if (utf8.empty()) {
        return 0;
    }
    const int s = static_cast<int>(sizePx);
    FontFaceCache& faces = canvasFontFaces();
    int w = 0;
    int y = 0;
    {
        TextCanvas measure;
        faces.ensureLibrary();
        // The font is selected before the size is judged: a file that does not
        // open fails the build even for an entry of size 0.
        setCanvasFont(measure.context(), fontPath, static_cast<float>(s), bold, italic);
        if (s <= 0) {
            return 0;
        }
        cairo_text_extents_t ext;
        cairo_text_extents(measure.context(), utf8.c_str(), &ext);
        w = static_cast<int>(ext.x_advance);
        if (w <= 0) {
            return 0;
        }
        int x = 0;
        measure.CenterTextY(utf8, s, &x, &y);
    }

    int h = s;
    if (w > kMaxSide || h > kMaxSide) {
        std::printf("Error:glyph of %d x %d pixels cropped to %d x %d.\n", w, h,
                    w > kMaxSide ? kMaxSide : w, h > kMaxSide ? kMaxSide : h);
        if (w > kMaxSide) w = kMaxSide;
        if (h > kMaxSide) h = kMaxSide;
    }
    // Rows are padded to whole bytes: a width of 13 gives 16 pixels and 2 bytes. The canvas has
    // the padded width too, so its stride matches the index used below.
    const int rowPixels = (w + 7) / 8 * 8;
    const int bytesPerRow = rowPixels / 8;

    TextCanvas canvas(rowPixels, h);
    faces.ensureLibrary();
    setCanvasFont(canvas.context(), fontPath, static_cast<float>(s), bold, italic);
    // Ink that overhangs the advance would land in the row padding, which stays unlit.
    cairo_rectangle(canvas.context(), 0, 0, w, h);
    cairo_clip(canvas.context());
    canvas.DrawText(utf8, rgb, 0, y);

    const uint8_t* px = canvas.pixels();
    m_bits.assign(static_cast<size_t>(bytesPerRow) * h, 0);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < rowPixels; ++col) {
            // Byte 2 of a little-endian ARGB32 pixel is red. Below 0x80 the bit is set, meaning
            // unlit; column 10 sets 0x20 in the row's second byte.
            const uint8_t red = px[(static_cast<size_t>(row) * rowPixels + col) * 4 + 2];
            if (red < 0x80) {
                m_bits[static_cast<size_t>(row) * bytesPerRow + col / 8] |=
                    static_cast<uint8_t>(0x80u >> (col % 8));
            }
        }
    }
    // The casts lose nothing: the crop keeps both sides within 255, which makes at most 32 bytes
    // per row.
    m_bytesPerRow = static_cast<uint8_t>(bytesPerRow);
    m_width = static_cast<uint8_t>(w);
    m_height = static_cast<uint8_t>(h);
    m_recordLen = bytesPerRow * h + 3;
    return bytesPerRow * h;
}

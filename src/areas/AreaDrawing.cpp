/*
 * Sets a cairo colour from a palette code or an RGB value, and works out where content starts
 * inside a wider span.
 */
#include "areas/AreaDrawing.h"

void setCairoColor(cairo_t* cr, uint32_t colour) {
    static const double kPalette[8][3] = {
        {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1},
    };
    if (colour < 8) {
        const double* c = kPalette[colour];
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        return;
    }
    // Scales each byte to cairo's range of 0 to 1: 0xFF8000 gives 1.0, about 0.5 and 0.
    cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         (colour & 0xFF) / 255.0);
}

int32_t alignOffset(uint8_t mode, int32_t span, int32_t used) {
    // Content that fills or overflows the span starts at 0, so the offset is never negative.
    if (mode == 0 || used >= span) {
        return 0;
    }
    if (mode == 1) {
        return (span - used) / 2;
    }
    if (mode == 2) {
        return span - used;
    }
    return 0;
}

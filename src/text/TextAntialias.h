#pragma once
// Card pixels are on or off: text is always drawn without antialiasing.
#include <cairo.h>

inline void setTextAntialiasOff(cairo_t* cr) {
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, opts);
    cairo_font_options_destroy(opts);
}

#pragma once
// cairo_text_extents and cairo_show_text with their results kept process-wide: a measure depends
// only on the context's scaled font (face, size, matrices, options), its
// current point and the text, so the same question gets the same answer from
// the cache, bit for bit. Line breaking and centring ask the same questions
// again and again (every growing run, "11", each window of a scrolling text).
#include <cairo.h>

#include <cstddef>
#include <string>

// As cairo_text_extents(cr, utf8.c_str(), &ext). Safe from several threads.
cairo_text_extents_t measureText(cairo_t* cr, const std::string& utf8);

// As cairo_show_text(cr, utf8.c_str()), with the glyphs it places kept the
// same way (they depend on the same things): the same pixels, the same
// current point afterwards, the same error state.
void showText(cairo_t* cr, const std::string& utf8);

// Measures kept now (tests and benchmarks look at it).
size_t measuredTextCount();

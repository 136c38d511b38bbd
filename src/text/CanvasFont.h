#pragma once
// The canvases' font files: their own FreeType library and face cache.
#include <cairo.h>

#include <string>

#include "text/FontFaceCache.h"

FontFaceCache& canvasFontFaces();

// Sets the file's face (bold / oblique synthesised as asked), the size in
// pixels and antialiasing off. Throws FontOpenError when the file does not open.
void setCanvasFont(cairo_t* cr, const std::string& path, float sizePx, bool bold, bool italic);

#pragma once
// The areas' font files: their FreeType library and face cache, and the
// selection of a file font on a cairo context.
#include <cairo.h>

#include <string>

#include "text/FontFaceCache.h"

FontFaceCache& areaFontFaces();

// Sets the face of the file (synthesised bold and/or oblique as asked) and
// switches text antialiasing off. A file that cannot be opened prints the
// FreeType error and leaves the context's font as it was.
void selectFontFile(cairo_t* cr, const std::string& path, bool bold, bool italic);

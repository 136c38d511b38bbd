/*
 * Keeps one font face cache for the whole process and uses it to put a font file's face on a cairo
 * context.
 */
#include "areas/AreaFontFace.h"

#include <cstdio>

#include "text/TextAntialias.h"

// The first call creates the cache; C++ runs that step once even if several threads arrive
// together.
FontFaceCache& areaFontFaces() {
    // Never destroyed: faces stay valid for cairo until the process ends.
    static FontFaceCache* cache = new FontFaceCache();
    return *cache;
}

void selectFontFile(cairo_t* cr, const std::string& path, bool bold, bool italic) {
    FontFaceCache& cache = areaFontFaces();
    if (!cache.hasLibrary()) {
        std::printf("Error NULL == FTLib\n");
        return;
    }
    int err = 0;
    cairo_font_face_t* face = cache.face(path, bold, italic, &err);
    if (face == nullptr) {
        std::printf("Error %d opening font.\n", err);
        return;
    }
    // Cairo takes its own reference to the face, so the context does not borrow the cache's.
    cairo_set_font_face(cr, face);
    setTextAntialiasOff(cr);
}

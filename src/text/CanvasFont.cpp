#include "text/CanvasFont.h"

#include "text/FontOpenError.h"
#include "text/TextAntialias.h"

FontFaceCache& canvasFontFaces() {
    // Never destroyed: faces stay valid for cairo until the process ends.
    static FontFaceCache* cache = new FontFaceCache();
    return *cache;
}

void setCanvasFont(cairo_t* cr, const std::string& path, float sizePx, bool bold, bool italic) {
    int err = 0;
    cairo_font_face_t* face = canvasFontFaces().face(path, bold, italic, &err);
    if (face == nullptr) {
        throw FontOpenError(err);
    }
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, sizePx);
    setTextAntialiasOff(cr);
}

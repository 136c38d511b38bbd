/*
 * Opens font files through one shared FreeType library and keeps each resulting cairo face for
 * reuse. ensureLibrary has to succeed before face is called, since face opens files on that
 * library.
 */
#include "text/FontFaceCache.h"

#include <cairo-ft.h>

bool FontFaceCache::ensureLibrary() {
    // A failed start also uses up the once flag, so later calls report false without trying again.
    std::call_once(m_initOnce, [this] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) == 0) {
            m_library.store(lib);
        }
    });
    return hasLibrary();
}

cairo_font_face_t* FontFaceCache::face(const std::string& path, bool bold, bool italic,
                                       int* ftError) {
    // Held across the open as well, so two threads asking for one new key cannot both open it.
    std::lock_guard<std::mutex> lock(m_mutex);
    Key key{path, bold, italic};
    auto it = m_faces.find(key);
    if (it != m_faces.end()) {
        return it->second.cairoFace;
    }
    FT_Face ftFace = nullptr;
    FT_Error err = FT_New_Face(m_library.load(), path.c_str(), 0, &ftFace);
    if (err != 0) {
        if (ftError != nullptr) {
            *ftError = static_cast<int>(err);
        }
        return nullptr;
    }
    ++m_opens;
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    unsigned int synth = 0;
    if (bold) {
        synth |= CAIRO_FT_SYNTHESIZE_BOLD;
    }
    if (italic) {
        synth |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    }
    if (synth != 0) {
        cairo_ft_font_face_set_synthesize(cf, synth);
    }
    m_faces.emplace(std::move(key), Entry{ftFace, cf});
    return cf;
}

#pragma once
// One FreeType library and the font faces opened on it, kept for the life of
// the process. A face is cached per (file, bold, italic): cairo hands out one
// font face per FreeType face, so the synthesis flags must be fixed when that
// face is made, or a plain use of a file would strip bold from later ones.
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

class FontFaceCache {
public:
    // Creates the library on the first call; false when FreeType cannot start.
    bool ensureLibrary();
    bool hasLibrary() const { return m_library.load() != nullptr; }

    // The cached cairo face for the file and style, opening it on first use.
    // Returns nullptr and sets *ftError when FreeType cannot open the file
    // (nothing is cached then, so the next call tries again). The cache owns
    // the face; callers only pass it to cairo_set_font_face.
    cairo_font_face_t* face(const std::string& path, bool bold, bool italic, int* ftError);

    // Successful FT_New_Face calls so far (tests check that files open once).
    int openCount() const { return m_opens.load(); }

private:
    struct Entry {
        FT_Face ftFace;
        cairo_font_face_t* cairoFace;
    };
    using Key = std::tuple<std::string, bool, bool>;

    std::once_flag m_initOnce;
    std::atomic<FT_Library> m_library{nullptr};
    std::mutex m_mutex;
    std::map<Key, Entry> m_faces;
    std::atomic<int> m_opens{0};
};

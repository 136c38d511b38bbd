/*
 * Measures and draws text through two process-wide caches, asking cairo to lay the text out only
 * on a miss. measureText looks in the measure cache and fills it after a successful cairo call;
 * showText does the same with positioned glyphs, then draws them and moves the current point
 * itself. A context or font already in error bypasses both caches, so cairo deals with the failure
 * itself. Each cache has its own mutex, held for lookup and insertion but not while cairo measures
 * or draws, so two threads may work out the same entry, and the second insertion leaves the first
 * in place.
 */
#include "text/TextMeasure.h"

#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

// Past this many measures, or glyphs, a cache starts again empty.
constexpr size_t kMaxMeasures = 16384;
// Counts glyphs over all runs together; at 24 bytes a glyph on a 64-bit build this is 6 MiB.
constexpr size_t kMaxGlyphs = 262144;

struct Key {
    cairo_scaled_font_t* font;  // referenced while a measure of it is kept
    // False for a context without a current point, in measureText; x and y then stay 0. showText
    // sets it in every key.
    bool hasPoint;
    double x, y;
    std::string text;
    // Coordinates compare by bit pattern because KeyHash hashes their bits: equal keys must hash
    // alike, and 0.0 == -0.0 would break that.
    bool operator==(const Key& o) const {
        return font == o.font && hasPoint == o.hasPoint &&
               std::memcmp(&x, &o.x, sizeof x) == 0 && std::memcmp(&y, &o.y, sizeof y) == 0 &&
               text == o.text;
    }
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = std::hash<std::string>()(k.text);
        h ^= std::hash<const void*>()(k.font) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        if (k.hasPoint) {
            uint64_t bx = 0, by = 0;
            std::memcpy(&bx, &k.x, sizeof bx);
            std::memcpy(&by, &k.y, sizeof by);
            h ^= std::hash<uint64_t>()(bx * 31 + by) + (h << 6) + (h >> 2);
        }
        return h;
    }
};

class MeasureCache {
public:
    bool find(const Key& key, cairo_text_extents_t* ext) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_measures.find(key);
        if (it == m_measures.end()) {
            return false;
        }
        *ext = it->second;
        return true;
    }
    void store(Key key, const cairo_text_extents_t& ext) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Clearing comes before the font is referenced: the other way round, clearLocked would
        // drop the new reference and leave the new entry with a font the cache does not hold.
        if (m_measures.size() >= kMaxMeasures) {
            clearLocked();
        }
        // One reference per font, however many texts are measured with it, matched by the one
        // destroy in clearLocked. Without it a freed font's address could be reused and old
        // entries would answer for the new font.
        if (m_fonts.emplace(key.font, 0).second) {
            cairo_scaled_font_reference(key.font);  // its address stays its own
        }
        m_measures.emplace(std::move(key), ext);
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_measures.size();
    }

private:
    // The caller holds m_mutex, which is not recursive, so locking again here would deadlock.
    void clearLocked() {
        m_measures.clear();
        for (auto& f : m_fonts) {
            cairo_scaled_font_destroy(f.first);
        }
        m_fonts.clear();
    }

    std::mutex m_mutex;
    std::unordered_map<Key, cairo_text_extents_t, KeyHash> m_measures;
    std::map<cairo_scaled_font_t*, int> m_fonts;
};

// The font references are the measure cache's: a glyph run is kept only
// while a measure of its font is, so both start again empty together.
class GlyphCache {
public:
    // Copies the run out under the lock, so a clear by another thread cannot pull the glyphs away
    // while they are drawn.
    bool find(const Key& key, std::vector<cairo_glyph_t>* glyphs) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_runs.find(key);
        if (it == m_runs.end()) {
            return false;
        }
        *glyphs = it->second;
        return true;
    }
    void store(Key key, const std::vector<cairo_glyph_t>& glyphs) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // With 262000 glyphs held, a run of 200 would pass 262144, so the cache empties and then
        // holds that run alone. A run above the limit by itself also empties it and is not kept.
        if (m_glyphs + glyphs.size() > kMaxGlyphs || m_runs.size() >= kMaxMeasures) {
            m_runs.clear();
            m_glyphs = 0;
            for (auto& f : m_fonts) {
                cairo_scaled_font_destroy(f.first);
            }
            m_fonts.clear();
        }
        if (glyphs.size() > kMaxGlyphs) {
            return;
        }
        if (m_fonts.emplace(key.font, 0).second) {
            cairo_scaled_font_reference(key.font);  // its address stays its own
        }
        m_glyphs += glyphs.size();
        m_runs.emplace(std::move(key), glyphs);
    }

private:
    std::mutex m_mutex;
    std::unordered_map<Key, std::vector<cairo_glyph_t>, KeyHash> m_runs;
    // References taken by this cache itself, apart from those of MeasureCache, and dropped when
    // the runs are cleared.
    std::map<cairo_scaled_font_t*, int> m_fonts;
    size_t m_glyphs = 0;
};

GlyphCache& glyphCache() {
    static GlyphCache* c = new GlyphCache();
    return *c;
}

MeasureCache& cache() {
    // Never destroyed: the fonts it holds outlive every caller.
    static MeasureCache* c = new MeasureCache();
    return *c;
}

}  // namespace

cairo_text_extents_t measureText(cairo_t* cr, const std::string& utf8) {
    cairo_text_extents_t ext;
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_text_extents(cr, utf8.c_str(), &ext);
        return ext;
    }
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        cairo_text_extents(cr, utf8.c_str(), &ext);
        return ext;
    }
    Key key{font, cairo_has_current_point(cr) != 0, 0, 0, utf8};
    if (key.hasPoint) {
        cairo_get_current_point(cr, &key.x, &key.y);
    }
    if (cache().find(key, &ext)) {
        return ext;
    }
    cairo_text_extents(cr, utf8.c_str(), &ext);
    // A result obtained while cairo failed must not be stored, or later calls on a healthy context
    // would get it.
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
        cache().store(std::move(key), ext);
    }
    return ext;
}

size_t measuredTextCount() { return cache().size(); }

void showText(cairo_t* cr, const std::string& utf8) {
    // Targets that accept text along with glyphs, such as PDF, get the string itself; bare glyphs
    // would lose the link to the characters.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_has_show_text_glyphs(cairo_get_target(cr))) {
        cairo_show_text(cr, utf8.c_str());
        return;
    }
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        cairo_show_text(cr, utf8.c_str());
        return;
    }
    // cairo_show_text places the glyphs from the current point, or 0, 0.
    Key key{font, true, 0, 0, std::string(utf8.c_str())};
    cairo_get_current_point(cr, &key.x, &key.y);
    std::vector<cairo_glyph_t> glyphs;
    if (!glyphCache().find(key, &glyphs)) {
        // A null array makes cairo allocate one, which has to go back through cairo_glyph_free
        // once copied.
        cairo_glyph_t* placed = nullptr;
        int count = 0;
        const cairo_status_t st =
            cairo_scaled_font_text_to_glyphs(font, key.x, key.y, key.text.data(),
                                             static_cast<int>(key.text.size()), &placed, &count,
                                             nullptr, nullptr, nullptr);
        if (st != CAIRO_STATUS_SUCCESS) {
            cairo_glyph_free(placed);
            cairo_show_text(cr, utf8.c_str());  // fails the same way, setting the error
            return;
        }
        glyphs.assign(placed, placed + count);
        cairo_glyph_free(placed);
        glyphCache().store(std::move(key), glyphs);
    }
    // Empty text draws nothing and leaves the current point alone; back() below needs at least one
    // glyph.
    if (glyphs.empty()) {
        return;
    }
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    // The current point moves past the last glyph, as cairo_show_text leaves it.
    const cairo_glyph_t& last = glyphs.back();
    cairo_text_extents_t ext;
    cairo_glyph_extents(cr, &last, 1, &ext);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    // A last glyph at x = 30 with an advance of 7 leaves the point at 37, where a following
    // showText continues.
    cairo_move_to(cr, last.x + ext.x_advance, last.y + ext.y_advance);
}

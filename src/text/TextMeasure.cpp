#include "text/TextMeasure.h"

#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace {

// Past this many measures the cache starts again empty.
constexpr size_t kMaxMeasures = 16384;

struct Key {
    cairo_scaled_font_t* font;  // referenced while a measure of it is kept
    bool hasPoint;
    double x, y;
    std::string text;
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
        if (m_measures.size() >= kMaxMeasures) {
            clearLocked();
        }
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
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
        cache().store(std::move(key), ext);
    }
    return ext;
}

size_t measuredTextCount() { return cache().size(); }

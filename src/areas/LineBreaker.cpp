/*
 * Walks the text unit by unit, measuring the growing run from start through the caller's callback,
 * and cuts a line at a break or just before the unit that no longer fits. paginateLines then
 * groups such lines by adding up a fixed line height.
 */
#include "areas/LineBreaker.h"

namespace {
uint16_t unitAt(const std::string& s, size_t i) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[2 * i]) |
                                 (static_cast<uint8_t>(s[2 * i + 1]) << 8));
}
std::string units(const std::string& s, size_t from, size_t count) {
    return s.substr(2 * from, 2 * count);
}
constexpr uint16_t kCR = 0x000D;
constexpr uint16_t kLF = 0x000A;
}  // namespace

std::vector<std::string> breakLines(const std::string& ucs2, int32_t maxWidth,
                                    const RunWidth& widthOf) {
    std::vector<std::string> lines;
    const size_t n = ucs2.size() / 2;  // a stray odd byte is not a unit
    size_t start = 0;                  // first unit of what is still to break
    size_t i = 0;                      // position inside it
    while (start + i < n) {
        const size_t at = start + i;
        const uint16_t u = unitAt(ucs2, at);
        if (u == kCR && at + 1 < n) {
            lines.push_back(units(ucs2, start, i));
            // CR LF counts as one break, so the LF does not add an empty line.
            start = (unitAt(ucs2, at + 1) == kLF) ? at + 2 : at + 1;
            i = 0;
            continue;
        }
        if (u == kLF) {
            lines.push_back(units(ucs2, start, i));
            start = at + 1;
            i = 0;
            continue;
        }
        if (widthOf(units(ucs2, start, i + 1)) <= maxWidth) {
            ++i;
        } else if (i == 0) {
            break;  // one character wider than the area: the rest stays one line
        } else {
            lines.push_back(units(ucs2, start, i));
            // The unit that did not fit is measured again as the first of the next line.
            start = at;
            i = 0;
        }
    }
    // An empty text therefore gives one empty line.
    lines.push_back(units(ucs2, start, n - start));
    return lines;
}

std::vector<std::vector<std::string>> paginateLines(const std::vector<std::string>& lines,
                                                    double lineHeight, double pageHeight) {
    std::vector<std::vector<std::string>> pages;
    std::vector<std::string> current;
    double running = 0;
    for (const std::string& line : lines) {
        running += lineHeight;
        if (running <= pageHeight) {
            current.push_back(line);
            continue;
        }
        // Empty when a first line is already too tall; testing avoids an empty page.
        if (!current.empty()) {
            pages.push_back(std::move(current));
            current.clear();
        }
        current.push_back(line);
        // The line that overflowed already counts towards its new page: height 16 on pages of 40
        // gives two lines per page, as 48 passes 40.
        running = lineHeight;
    }
    if (!current.empty()) {
        pages.push_back(std::move(current));
    }
    return pages;
}

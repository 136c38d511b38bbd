#pragma once
// Breaking a text into lines that fit a width, and grouping lines into pages
// that fit a height. Pure: the width of a run comes from the caller.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Width in pixels of a run of UCS-2LE units (an even-length byte string).
using RunWidth = std::function<int(const std::string& ucs2Run)>;

// Breaks a UCS-2LE text at CR, LF and CR LF and wherever the next unit would
// make the line wider than maxWidth. A first unit that alone is too wide ends
// breaking: it and the rest of the text form the last line. A trailing break
// gives an empty last line. Lines are UCS-2LE.
std::vector<std::string> breakLines(const std::string& ucs2, int32_t maxWidth,
                                    const RunWidth& widthOf);

// Groups lines into pages of at most pageHeight pixels (a line taller than
// that gets a page of its own); no page is empty.
std::vector<std::vector<std::string>> paginateLines(const std::vector<std::string>& lines,
                                                    double lineHeight, double pageHeight);

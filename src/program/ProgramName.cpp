#include "program/ProgramName.h"

#include <cstdio>

std::optional<FileName4> programFileName(uint32_t number) {
    // Numbers above 9999 (negative ones included, taken unsigned) are refused:
    // "-100" would share its companion name with program 100.
    if (number > 9999) {
        return std::nullopt;
    }
    const char* prefix = number <= 9 ? "P00" : number < 100 ? "P0" : number < 1000 ? "P" : "";
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%s%d", prefix, static_cast<int>(number));
    if (n != 4) {
        return std::nullopt;
    }
    return FileName4{text[0], text[1], text[2], text[3]};
}

FileName4 dataFileName(const FileName4& programName) {
    return FileName4{'D', programName[1], programName[2], programName[3]};
}

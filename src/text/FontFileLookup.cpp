/*
 * Asks fontconfig for the closest installed font to a family and style and returns its file path.
 * Each early or failed step leaves the result empty.
 */
#include "text/FontFileLookup.h"

#include <fontconfig/fontconfig.h>

std::string fontFileForFamily(const std::string& family, bool bold, bool italic) {
    if (family.empty()) {
        return {};
    }
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return {};
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    std::string file;
    // Config rules and then defaults must fill the pattern before FcFontMatch, which expects both.
    if (FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match != nullptr) {
            FcChar8* path = nullptr;
            if (result == FcResultMatch &&
                FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
                // The path belongs to the match, so it is copied before the match is destroyed.
                file = reinterpret_cast<const char*>(path);
            }
            FcPatternDestroy(match);
        }
    }
    FcPatternDestroy(pattern);
    return file;
}

#pragma once
// Built-in font files. The Windows build used the system fonts named on the
// right; on Linux the Debian files with the same role stand in for them.

// Areas (Latin text): replaces "C:/Windows/Fonts/arial.ttf".
inline constexpr const char* kDefaultAreaFontPath =
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// Glyph tables (Chinese unit names, month names): replaces "C:/Windows/Fonts/simsun.ttc".
inline constexpr const char* kDefaultGlyphFontPath = "/usr/share/fonts/truetype/arphic/uming.ttc";

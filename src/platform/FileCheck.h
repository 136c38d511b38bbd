#pragma once
// Whether a file opens for reading now: the test the exports and page makers
// use before they take a picture, a frame or a font file.
#include <cstdio>
#include <string>

inline bool fileOpensForReading(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

inline bool fileOpensForReading(const std::string& path) { return fileOpensForReading(path.c_str()); }

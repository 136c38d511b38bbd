#pragma once
// Thrown when a font file cannot be opened for a canvas; carries FreeType's error.
#include <cstdio>
#include <stdexcept>
#include <string>

class FontOpenError : public std::runtime_error {
public:
    explicit FontOpenError(int ftError) : std::runtime_error(format(ftError)), m_ftError(ftError) {}
    int ftError() const noexcept { return m_ftError; }

private:
    static std::string format(int ftError) {
        char text[64];
        std::snprintf(text, sizeof text, "Error %d opening font.\n", ftError);
        return text;
    }
    int m_ftError;
};

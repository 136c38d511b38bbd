#pragma once
// Argument checks of the file-store transfers, shared by the exports (which
// refuse before connecting) and the KS_command methods.
#include <cstdint>

constexpr int kMaxDeleteNames = 255;

inline bool fileWriteArgsOk(const char* name, int length, const uint8_t* data) {
    return name != nullptr && data != nullptr && length >= 4;
}

inline bool deleteArgsOk(int count, const char* names) {
    return count >= 0 && count <= kMaxDeleteNames && (count == 0 || names != nullptr);
}

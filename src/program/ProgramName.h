#pragma once
// File names of a program: "P" and three digits, or the four-digit number
// itself, and the companion data file's "D" name.
#include <array>
#include <cstdint>
#include <optional>

using FileName4 = std::array<char, 4>;  // not NUL-terminated

// 0-999 give "P000".."P999", 1000-9999 the number itself; above 9999 nothing.
std::optional<FileName4> programFileName(uint32_t number);

// The program file's name with its first character replaced by 'D'.
FileName4 dataFileName(const FileName4& programName);

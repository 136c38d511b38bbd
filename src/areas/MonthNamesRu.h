#pragma once
// Month names of the clock's month unit, GBK (GB2312 row 7), January first.
// The spaces belong to the names.
#include <array>
#include <string>

extern const std::array<std::string, 12> g_monthNamesRu;

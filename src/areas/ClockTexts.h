#pragma once
// GBK words of the clock's separators and counter.
namespace clocktext {
inline constexpr const char* kWordYear = "\xC4\xEA";    // 年
inline constexpr const char* kWordMonth = "\xD4\xC2";   // 月
inline constexpr const char* kWordDay = "\xC8\xD5";     // 日
inline constexpr const char* kWordHour = "\xCA\xB1";    // 时
inline constexpr const char* kWordMinute = "\xB7\xD6";  // 分
inline constexpr const char* kWordSecond = "\xC3\xEB";  // 秒
inline constexpr const char* kWords = "\xC4\xEA\xD4\xC2\xC8\xD5\xCA\xB1\xB7\xD6\xC3\xEB";  // 年月日时分秒
}  // namespace clocktext

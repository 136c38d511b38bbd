#pragma once
// GBK words of the clock's separators and counter, and the weekday names.
namespace clocktext {
inline constexpr const char* kWordYear = "\xC4\xEA";    // 年
inline constexpr const char* kWordMonth = "\xD4\xC2";   // 月
inline constexpr const char* kWordDay = "\xC8\xD5";     // 日
inline constexpr const char* kWordHour = "\xCA\xB1";    // 时
inline constexpr const char* kWordMinute = "\xB7\xD6";  // 分
inline constexpr const char* kWordSecond = "\xC3\xEB";  // 秒
inline constexpr const char* kWords = "\xC4\xEA\xD4\xC2\xC8\xD5\xCA\xB1\xB7\xD6\xC3\xEB";  // 年月日时分秒

// Weekday names, Monday first as the glyph tables hold them.
inline constexpr const char* kWeekdayEnglish[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                   "Friday", "Saturday", "Sunday"};
inline constexpr const char* kWeekdayShort[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
inline constexpr const char* kWeekdayChinese[7] = {
    "\xD0\xC7\xC6\xDA\xD2\xBB", "\xD0\xC7\xC6\xDA\xB6\xFE", "\xD0\xC7\xC6\xDA\xC8\xFD",
    "\xD0\xC7\xC6\xDA\xCB\xC4", "\xD0\xC7\xC6\xDA\xCE\xE5", "\xD0\xC7\xC6\xDA\xC1\xF9",
    "\xD0\xC7\xC6\xDA\xC8\xD5"};  // 星期一 .. 星期日

// The index into the weekday tables of a tm_wday, which counts from Sunday.
inline constexpr int weekdayIndex(int tmWday) { return (tmWday + 6) % 7; }
}  // namespace clocktext

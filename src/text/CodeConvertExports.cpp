/*
 * Exported C entry points that turn GBK or UCS-2LE text into UTF-8 in a caller's buffer. The first
 * two copy the input into a string, convert it in place and pass it to handOut; the third converts
 * between the caller's buffers directly. Every exception ends as -1, so none crosses the C
 * boundary.
 */
#include "zm_sdk_dual_server.h"

#include <climits>
#include <cstring>
#include <string>

#include "areas/KWarea.h"

namespace {

// Copies the converted text out; a text too long for the int result gives -1.
int handOut(const std::string& text, char* out) {
    if (text.size() > static_cast<size_t>(INT_MAX)) {
        return -1;
    }
    // No terminating zero is written; the returned length alone marks the end.
    std::memcpy(out, text.data(), text.size());
    return static_cast<int>(text.size());
}

}  // namespace

extern "C" ZMDUAL_API int GB2312ToUTF8(const char* gbk, char* out) {
    if (gbk == nullptr || out == nullptr) {
        return -1;
    }
    try {
        KWarea area;
        std::string text(gbk);
        // The result is not looked at: after a stop, the part already converted is handed out.
        area.GbkToUtf8(text);
        return handOut(text, out);
    } catch (...) {
        return -1;
    }
}

extern "C" ZMDUAL_API int UnicodeToUTF8(const uint16_t* ucs2, char* out) {
    if (ucs2 == nullptr || out == nullptr) {
        return -1;
    }
    try {
        // Units are read bytewise: the text need not be 2-byte aligned.
        const char* bytes = reinterpret_cast<const char*>(ucs2);
        size_t units = 0;
        // Only a unit with both bytes zero ends the text: 41 00 42 00 00 00 gives 2 units, 4
        // bytes.
        while (bytes[2 * units] != 0 || bytes[2 * units + 1] != 0) {
            ++units;
        }
        KWarea area;
        std::string text(bytes, 2 * units);
        area.Ucs2leToUtf8(text);
        return handOut(text, out);
    } catch (...) {
        return -1;
    }
}

extern "C" ZMDUAL_API int UnicodeToUTF8_V2(const char* in, uint64_t* inBytes, char* out,
                                          uint64_t* outRoom) {
    if (inBytes == nullptr || out == nullptr || outRoom == nullptr) {
        return -1;
    }
    try {
        KWarea area;
        return static_cast<int>(area.Ucs2leToUtf8Buffer(in, inBytes, out, outRoom));
    } catch (...) {
        return -1;
    }
}

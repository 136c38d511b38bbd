#include "text/CodeConvert.h"

#include <cstring>
#include <iconv.h>
#include <limits>
#include <vector>

namespace {

constexpr const char* kGbk = "gbk";
constexpr const char* kUcs2 = "UCS-2LE";
constexpr const char* kUtf8 = "UTF-8";

int64_t convertInPlace(std::string& text, const char* to, const char* from) {
    const size_t inLen = text.size();
    if (inLen > std::numeric_limits<size_t>::max() / 3) {
        return -1;  // the work buffer size would wrap: leave the text as it is
    }
    const size_t room = inLen * 3;
    std::string copy = text;
    std::vector<char> buf(room == 0 ? 1 : room, 0);

    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        text.clear();
        return -1;
    }
    char* inPtr = copy.data();
    size_t inLeft = inLen;
    char* outPtr = buf.data();
    size_t outLeft = room;
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);

    text.assign(buf.data(), room - outLeft);
    return rc == static_cast<size_t>(-1) ? -1 : static_cast<int64_t>(rc);
}

}  // namespace

int64_t CodeConvert::GbkToUtf8(std::string& text) const { return convertInPlace(text, kUtf8, kGbk); }

int64_t CodeConvert::GbkToUcs2le(std::string& text) const { return convertInPlace(text, kUcs2, kGbk); }

int64_t CodeConvert::Ucs2leToUtf8(std::string& text) const { return convertInPlace(text, kUtf8, kUcs2); }

int64_t CodeConvert::Ucs2leToUtf8Buffer(const char* in, uint64_t* inBytes, char* out,
                                        uint64_t* outRoom) const {
    std::memset(out, 0, static_cast<size_t>(*outRoom));
    iconv_t cd = iconv_open(kUtf8, kUcs2);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return -1;
    }
    int64_t result = 0;
    if (in != nullptr) {
        char* inPtr = const_cast<char*>(in);
        char* outPtr = out;
        size_t inLeft = static_cast<size_t>(*inBytes);
        size_t outLeft = static_cast<size_t>(*outRoom);
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        *inBytes = inLeft;
        *outRoom = outLeft;
        result = rc == static_cast<size_t>(-1) ? -1 : static_cast<int64_t>(rc);
    } else {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return result;
}

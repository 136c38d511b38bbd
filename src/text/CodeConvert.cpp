#include "text/CodeConvert.h"

#include <cstring>
#include <iconv.h>
#include <limits>
#include <vector>

namespace {

constexpr const char* kGbk = "gbk";
constexpr const char* kUcs2 = "UCS-2LE";
constexpr const char* kUtf8 = "UTF-8";

enum Direction { kGbkToUtf8, kGbkToUcs2, kUcs2ToUtf8, kDirections };

const char* const kTo[kDirections] = {kUtf8, kUcs2, kUtf8};
const char* const kFrom[kDirections] = {kGbk, kGbk, kUcs2};

const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);

// iconv_open loads and parses the converter tables on every call, which costs
// far more than converting a short text: each thread keeps one descriptor per
// direction, reset to its initial state before every use.
class ThreadConverters {
public:
    ThreadConverters() {
        for (iconv_t& cd : m_cd) {
            cd = kClosed;
        }
    }
    ~ThreadConverters() {
        for (iconv_t cd : m_cd) {
            if (cd != kClosed) {
                iconv_close(cd);
            }
        }
    }
    ThreadConverters(const ThreadConverters&) = delete;
    ThreadConverters& operator=(const ThreadConverters&) = delete;

    // The descriptor in its initial state, or (iconv_t)-1 when it cannot open.
    iconv_t get(Direction d) {
        if (m_cd[d] == kClosed) {
            m_cd[d] = iconv_open(kTo[d], kFrom[d]);
            if (m_cd[d] == kClosed) {
                return kClosed;
            }
        } else {
            iconv(m_cd[d], nullptr, nullptr, nullptr, nullptr);
        }
        return m_cd[d];
    }

private:
    iconv_t m_cd[kDirections];
};

iconv_t converter(Direction d) {
    thread_local ThreadConverters converters;
    return converters.get(d);
}

// Plain ASCII converts to itself in each direction's target (GBK and UTF-8
// share it; UCS-2LE units below 0x80 become their low byte), with no
// irreversible conversion: the result iconv gives, without calling it.
bool asciiShortcut(std::string& text, Direction d) {
    switch (d) {
    case kGbkToUtf8:
        for (unsigned char c : text) {
            if (c >= 0x80) {
                return false;
            }
        }
        return true;
    case kUcs2ToUtf8: {
        const size_t n = text.size();
        if (n % 2 != 0) {
            return false;
        }
        for (size_t i = 0; i < n; i += 2) {
            if (static_cast<unsigned char>(text[i]) >= 0x80 || text[i + 1] != 0) {
                return false;
            }
        }
        for (size_t i = 0; i < n / 2; ++i) {
            text[i] = text[2 * i];
        }
        text.resize(n / 2);
        return true;
    }
    default:
        return false;
    }
}

int64_t convertInPlace(std::string& text, Direction d) {
    const size_t inLen = text.size();
    if (inLen > std::numeric_limits<size_t>::max() / 3) {
        return -1;  // the work buffer size would wrap: leave the text as it is
    }
    if (asciiShortcut(text, d)) {
        return 0;
    }
    const size_t room = inLen * 3;
    std::vector<char> buf(room == 0 ? 1 : room, 0);

    iconv_t cd = converter(d);
    if (cd == kClosed) {
        text.clear();
        return -1;
    }
    char* inPtr = text.data();
    size_t inLeft = inLen;
    char* outPtr = buf.data();
    size_t outLeft = room;
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);

    text.assign(buf.data(), room - outLeft);
    return rc == static_cast<size_t>(-1) ? -1 : static_cast<int64_t>(rc);
}

}  // namespace

int64_t CodeConvert::GbkToUtf8(std::string& text) const { return convertInPlace(text, kGbkToUtf8); }

int64_t CodeConvert::GbkToUcs2le(std::string& text) const { return convertInPlace(text, kGbkToUcs2); }

int64_t CodeConvert::Ucs2leToUtf8(std::string& text) const { return convertInPlace(text, kUcs2ToUtf8); }

int64_t CodeConvert::Ucs2leToUtf8Buffer(const char* in, uint64_t* inBytes, char* out,
                                        uint64_t* outRoom) const {
    std::memset(out, 0, static_cast<size_t>(*outRoom));
    iconv_t cd = converter(kUcs2ToUtf8);
    if (cd == kClosed) {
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
    }
    return result;
}

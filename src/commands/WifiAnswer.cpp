#include "commands/WifiAnswer.h"

#include <cstring>
#include <vector>

namespace {

// Field k (1-based) runs from after comma k-1 to comma k and counts only when that comma
// exists; the last field a mode lists ("the rest") runs from after its opening comma to
// the end of the answer.
class CommaFields {
public:
    CommaFields(const uint8_t* answer, size_t n) : m_answer(answer), m_n(n) {
        for (size_t i = 0; i < n; ++i) {
            if (answer[i] == ',') {
                m_commas.push_back(i);
            }
        }
    }

    void Field(size_t k, char* out) const {
        if (k == 0 || k > m_commas.size()) {
            return;
        }
        const size_t begin = k == 1 ? 0 : m_commas[k - 2] + 1;
        Put(begin, m_commas[k - 1], out);
    }

    void Rest(size_t k, char* out) const {
        if (k < 2 || k - 2 >= m_commas.size()) {
            return;
        }
        Put(m_commas[k - 2] + 1, m_n, out);
    }

    bool FieldIs(size_t k, const char* text) const {
        if (k == 0 || k > m_commas.size()) {
            return false;
        }
        const size_t begin = k == 1 ? 0 : m_commas[k - 2] + 1;
        const size_t len = m_commas[k - 1] - begin;
        return len == std::strlen(text) && std::memcmp(m_answer + begin, text, len) == 0;
    }

private:
    void Put(size_t begin, size_t end, char* out) const {
        if (out == nullptr || end <= begin) {
            return;
        }
        size_t len = end - begin;
        if (len > kWifiFieldMax) {
            len = kWifiFieldMax;
        }
        std::memcpy(out, m_answer + begin, len);
    }

    const uint8_t* m_answer;
    size_t m_n;
    std::vector<size_t> m_commas;
};

}  // namespace

bool IsSafeWifiText(const char* text) {
    if (text == nullptr) {
        return false;
    }
    size_t n = 0;
    for (const char* p = text; *p != '\0'; ++p, ++n) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == ',' || c < 0x20 || c == 0x7F || n + 1 >= kWifiTextLimit) {
            return false;
        }
    }
    return true;
}

std::string BuildAccessPointCommand(const char* ssid, const char* password) {
    std::string text = "AT+AP=";
    text += ssid;
    text += ',';
    text += password[0] == '\0' ? "0" : "4";
    text += ',';
    text += password;
    text += ",11";
    return text;
}

void TakeSsidPassword(const uint8_t* answer, size_t n, char* ssid, char* password) {
    CommaFields f(answer, n);
    f.Field(1, ssid);
    f.Field(2, password);
}

void TakeModuleParameters(const uint8_t* answer, size_t n, char* const outs[kWifiOutputs]) {
    CommaFields f(answer, n);
    auto out = [&](size_t number) { return outs[number - 1]; };
    f.Field(1, out(1));
    if (f.FieldIs(1, "1")) {
        f.Field(2, out(8));
        f.Field(3, out(9));
        f.Field(4, out(4));
        f.Rest(5, out(5));
    } else if (f.FieldIs(1, "2")) {
        const size_t to[] = {2, 3, 6, 7, 4};
        for (size_t i = 0; i < 5; ++i) {
            f.Field(i + 2, out(to[i]));
        }
        f.Rest(7, out(5));
    } else if (f.FieldIs(1, "3")) {
        const size_t to[] = {2, 3, 6, 7, 4, 5, 8, 9, 10};
        for (size_t i = 0; i < 9; ++i) {
            f.Field(i + 2, out(to[i]));
        }
        f.Rest(11, out(11));
    }
}

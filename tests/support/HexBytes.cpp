#include "HexBytes.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

std::vector<uint8_t> HexBytes(const std::string& text) {
    std::vector<uint8_t> out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        size_t star = tok.find('*');
        const std::string hex = tok.substr(0, star);
        if (hex.size() != 2) {
            throw std::invalid_argument("bad hex token: " + tok);
        }
        const auto byte = static_cast<uint8_t>(std::stoul(hex, nullptr, 16));
        const size_t n = star == std::string::npos ? 1 : std::stoul(tok.substr(star + 1));
        out.insert(out.end(), n, byte);
    }
    return out;
}

std::string ToHex(const uint8_t* data, size_t len) {
    std::string s;
    char buf[4];
    for (size_t i = 0; i < len; ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", data[i]);
        s += buf;
    }
    return s;
}

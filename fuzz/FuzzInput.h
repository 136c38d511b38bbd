#pragma once
// Reads a fuzz input from the front: bytes, little-endian words and runs of
// bytes, with zeros (or a shorter run) once the input runs out.
#include <cstddef>
#include <cstdint>

#include "cardsim/Bytes.h"

namespace fuzzinput {

class Input {
public:
    Input(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool empty() const { return at_ >= n_; }
    uint8_t u8() { return at_ < n_ ? p_[at_++] : 0; }
    uint16_t u16() {
        const uint8_t lo = u8();
        return static_cast<uint16_t>(lo | (u8() << 8));
    }
    // Up to n bytes: fewer when the input runs out.
    cardsim::Bytes take(size_t n) {
        const size_t k = n < n_ - at_ ? n : n_ - at_;
        cardsim::Bytes b(p_ + at_, p_ + at_ + k);
        at_ += k;
        return b;
    }

private:
    const uint8_t* p_;
    size_t n_;
    size_t at_ = 0;
};

}  // namespace fuzzinput

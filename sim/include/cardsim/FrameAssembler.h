#pragma once
// Cuts a received byte stream into frames: everything up to an end byte 0x5A
// (and any further 0x5A bytes right behind it) is one frame.
#include <optional>

#include "cardsim/Bytes.h"

namespace cardsim {

class FrameAssembler {
public:
    void feed(const uint8_t* p, size_t n) { buf_.insert(buf_.end(), p, p + n); }
    // Bytes that never reach an end byte are cut into chunks of this size.
    static constexpr size_t kMaxChunk = 1 << 20;
    // The next complete frame (or a full chunk), if one is buffered.
    std::optional<Bytes> next();
    // Everything buffered, as one chunk (for bytes that never end in 0x5A).
    std::optional<Bytes> flush();
    bool empty() const { return buf_.empty(); }

private:
    Bytes buf_;
};

}  // namespace cardsim

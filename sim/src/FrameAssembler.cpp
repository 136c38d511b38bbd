#include "cardsim/FrameAssembler.h"

#include <algorithm>

#include "cardsim/Codec.h"

namespace cardsim {

std::optional<Bytes> FrameAssembler::next() {
    auto end = std::find(buf_.begin(), buf_.end(), kFrameTail);
    if (end == buf_.end()) {
        if (buf_.size() < kMaxChunk) return std::nullopt;
        Bytes chunk(buf_.begin(), buf_.begin() + kMaxChunk);
        buf_.erase(buf_.begin(), buf_.begin() + kMaxChunk);
        return chunk;
    }
    while (end + 1 != buf_.end() && *(end + 1) == kFrameTail) ++end;
    Bytes frame(buf_.begin(), end + 1);
    buf_.erase(buf_.begin(), end + 1);
    return frame;
}

std::optional<Bytes> FrameAssembler::flush() {
    if (buf_.empty()) return std::nullopt;
    Bytes all;
    all.swap(buf_);
    return all;
}

}  // namespace cardsim

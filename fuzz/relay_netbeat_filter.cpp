// Arbitrary card bytes through heartbeat recognition and removal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "relay/NetbeatFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // An exact-size copy, so that any read past the chunk is caught.
    std::vector<uint8_t> chunk(data, data + size);
    size_t first = 0;
    size_t last = 0;
    const bool found = FindNetbeatFrame(chunk.data(), chunk.size(), first, last);
    if (found && (first > last || last >= size)) {
        std::abort();
    }
    size_t len = chunk.size();
    const bool cut = UpdateHeartbeat(1, 4000, chunk.data(), len);
    if (cut != (found && size > 7)) {
        std::abort();
    }
    if (cut) {
        // What stays is the chunk without [first, last], in order.
        const size_t n = last - first + 1;
        if (len != size - n || std::memcmp(chunk.data(), data, first) != 0 ||
            std::memcmp(chunk.data() + first, data + last + 1, size - last - 1) != 0) {
            std::abort();
        }
    } else if (len != size || std::memcmp(chunk.data(), data, size) != 0) {
        std::abort();
    }
    return 0;
}

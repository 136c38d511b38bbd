// Block reads of a file from either store, and the `ofs` directory read.
#include <cstdlib>
#include <cstring>

#include "commands/CardCall.h"
#include "commands/Payload.h"
#include "zm_sdk_dual_server.h"

namespace {

constexpr uint8_t kFiles = 0xA1;
constexpr int16_t kReadBlockHead = 9;  // last flag, 8 bytes passed over
constexpr int16_t kDirBlockHead = 5;   // last flag, 2 bytes passed over, u16 entry count
constexpr size_t kEntrySize = 13;

int16_t nextOffer(int16_t received) { return received < kAnswerRoom ? received : kAnswerRoom; }

int readFile(KS_command& card, uint8_t code, const char* name, uint8_t* dest) {
    if (name == nullptr || dest == nullptr) {
        return -1;
    }
    uint8_t answer[kAnswerRoom];
    int16_t offer = kAnswerRoom;
    uint32_t offset = 0;
    for (;;) {
        Payload request;
        request.bytes(name, 4).u32(offset);
        int16_t capacity = offer;
        int rc = exchange(card, kFiles, code, request.data(), request.size(), answer, capacity);
        if (rc != 0) {
            return rc;
        }
        if (!card.lastAnswerHadData()) {
            return -5;
        }
        if (capacity < kReadBlockHead) {
            return -1;
        }
        const uint32_t n = static_cast<uint32_t>(capacity - kReadBlockHead);
        const bool last = answer[0] != 0;
        if (n == 0 && !last) {
            return -1;  // no progress: the card would keep us here for ever
        }
        std::memcpy(dest + offset, answer + kReadBlockHead, n);
        offset += n;
        if (last) {
            return 0;
        }
        offer = nextOffer(capacity);
    }
}

}  // namespace

int KS_command::cmd_ofsReedFileBlock(const char* name, uint8_t* dest) {
    return readFile(*this, 0x05, name, dest);
}

int KS_command::cmd_confReedFileBlock(const char* name, uint8_t* dest) {
    return readFile(*this, 0x0E, name, dest);
}

int KS_command::cmd_ofsReedDirBlock(OfsDirBlock* block) {
    if (block == nullptr) {
        return -1;
    }
    uint8_t answer[kAnswerRoom] = {};
    int16_t capacity = kAnswerRoom;
    const uint8_t countRequest[2] = {block->selector, 0x20};
    int rc = exchange(*this, kFiles, 0x06, countRequest, sizeof countRequest, answer, capacity);
    if (rc != 0) {
        return rc;
    }
    const uint16_t announced = static_cast<uint16_t>(answer[0] | (answer[1] << 8));
    const size_t room = announced * kEntrySize;
    // Never a NULL table after a successful count, even for an empty store.
    auto* table = static_cast<uint8_t*>(std::calloc(room > 0 ? room : 1, 1));
    if (table == nullptr) {
        return -1;
    }
    block->count = announced;
    block->table = table;

    uint32_t received = 0;
    int16_t offer = kAnswerRoom;
    for (;;) {
        Payload request;
        request.u16(static_cast<int>(received & 0xFFFF));
        capacity = offer;
        rc = exchange(*this, kFiles, 0x07, request.data(), request.size(), answer, capacity);
        if (rc != 0) {
            return rc;
        }
        if (!lastAnswerHadData()) {
            return -5;
        }
        if (capacity < kDirBlockHead) {
            return -1;
        }
        const bool last = answer[0] != 0;
        const uint16_t k = static_cast<uint16_t>(answer[3] | (answer[4] << 8));
        // The entries the block carries: what it claims, as far as its data reaches.
        size_t carried = static_cast<size_t>(capacity - kDirBlockHead) / kEntrySize;
        if (carried > k) {
            carried = k;
        }
        if (carried == 0 && !last) {
            return -1;  // no progress: the card would keep us here for ever
        }
        // Only what the announced table holds is kept.
        size_t kept = received < announced ? announced - received : 0;
        if (kept > carried) {
            kept = carried;
        }
        if (kept > 0) {
            std::memcpy(table + received * kEntrySize, answer + kDirBlockHead, kept * kEntrySize);
        }
        received += static_cast<uint32_t>(carried);
        if (last) {
            break;
        }
        if (received > 0xFFFF) {
            return -1;  // the next first index no longer fits its 16-bit field
        }
        offer = nextOffer(capacity);
    }
    // The entries that arrived, never more than the table was made for.
    if (received < announced) {
        block->count = static_cast<uint16_t>(received);
    }
    return 0;
}

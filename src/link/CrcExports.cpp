// The two checksum exports over the caller's CrcBlock.
#include "link/Crc16.h"
#include "link/Crc32.h"
#include "zm_sdk_dual_server.h"

namespace {
bool Usable(const CrcBlock* block) {
    return block != nullptr && (block->data != nullptr || block->count == 0);
}
}  // namespace

// Writes exactly the two result bytes at offset 12, so a 14-byte record is enough.
extern "C" ZMDUAL_API int zmDual_get_crc16(CrcBlock* block) {
    if (!Usable(block)) {
        return -1;
    }
    block->result.crc16 = Crc16(block->data, block->count);
    return 0;
}

extern "C" ZMDUAL_API int zmDual_get_crc32(CrcBlock* block) {
    if (!Usable(block)) {
        return -1;
    }
    block->result.crc32 = Crc32(block->data, block->count);
    return 0;
}

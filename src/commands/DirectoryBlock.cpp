// Exports that work on a directory block the host already holds.
#include <cstdlib>
#include <cstring>

#include "core/SdkGlobals.h"
#include "zm_sdk_dual_server.h"

namespace {

constexpr size_t kEntrySize = 13;

int freeDirBlock(OfsDirBlock* block) {
    g_screenNum.store(0xFFFE, std::memory_order_relaxed);
    if (block == nullptr) {
        return -1;
    }
    std::free(block->table);
    block->table = nullptr;  // a second free or a later lookup stays harmless
    return 0;
}

}  // namespace

extern "C" ZMDUAL_API int zmDual_cmd_getFileAttr(const OfsDirBlock* block, int index, OfsFileAttr* attr) {
    if (block == nullptr || attr == nullptr || block->table == nullptr) {
        return -1;
    }
    const auto entry = static_cast<uint16_t>(index & 0xFFFF);
    if (entry >= block->count) {
        return -1;
    }
    std::memcpy(attr, block->table + entry * kEntrySize, kEntrySize);
    return 0;
}

extern "C" ZMDUAL_API int zmDual_cmd_ofs_freeDirBlock(OfsDirBlock* block) { return freeDirBlock(block); }

extern "C" ZMDUAL_API int zmDual_cmd_uart_ofsFreeDirBlock(OfsDirBlock* block) { return freeDirBlock(block); }

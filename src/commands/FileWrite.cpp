// Chunked writes into the `ofs` and `conf` stores: a head that announces the
// file, then chunks that each carry their offset and a last-chunk flag.
#include <cstdio>

#include "commands/CardCall.h"
#include "commands/FileTransfer.h"
#include "commands/Payload.h"
#include "core/SdkGlobals.h"

namespace {

constexpr uint8_t kFiles = 0xA1;
constexpr size_t kConfBlock = 1000;

struct WriteCodes {
    uint8_t head;
    uint8_t chunk;
    bool ofs;  // the `ofs` store takes its block size from g_packetLen, read per chunk
};

size_t blockSize(const WriteCodes& codes) {
    return codes.ofs ? g_packetLen.load(std::memory_order_relaxed) : kConfBlock;
}

int writeFile(KS_command& card, const WriteCodes& codes, const char* name, uint8_t fileType,
              int length, uint8_t flag, const uint8_t* data) {
    if (!fileWriteArgsOk(name, length, data) || blockSize(codes) == 0) {
        return -1;
    }
    const uint32_t total = static_cast<uint32_t>(length);

    Payload head;
    head.bytes(name, 4).u8(fileType).u32(total).u8(flag).bytes(data + total - 4, 4);
    int rc = exchangeDroppingAnswer(card, kFiles, codes.head, head.data(), head.size());
    if (codes.ofs) {
        std::printf("g_packetLen ======= %d \n", static_cast<int>(blockSize(codes)));
    }
    if (rc != 0) {
        return rc;
    }

    uint32_t offset = 0;
    for (;;) {
        const size_t block = blockSize(codes);
        if (block == 0) {
            return -1;
        }
        const uint32_t left = total - offset;
        const bool last = left <= block;
        const uint32_t n = last ? left : static_cast<uint32_t>(block);
        Payload chunk;
        chunk.bytes(name, 4).u8(last ? 1 : 0).u32(offset).bytes(data + offset, n);
        rc = exchangeDroppingAnswer(card, kFiles, codes.chunk, chunk.data(), chunk.size());
        if (rc != 0) {
            if (codes.ofs) {
                std::printf("dataLen-oldLen ======= %d \n", static_cast<int>(n));
            }
            return rc;
        }
        if (last) {
            return 0;
        }
        offset += n;
    }
}

}  // namespace

int KS_command::cmd_ofsWriteFile(const char* name, uint8_t fileType, int length, uint8_t flag,
                                 const uint8_t* data) {
    return writeFile(*this, {0x02, 0x03, true}, name, fileType, length, flag, data);
}

int KS_command::cmd_confWriteFile(const char* name, uint8_t fileType, int length, uint8_t flag,
                                  const uint8_t* data) {
    return writeFile(*this, {0x0B, 0x0C, false}, name, fileType, length, flag, data);
}

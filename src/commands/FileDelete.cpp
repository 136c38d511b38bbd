// Delete lists of both stores: u16 count, then the 4-byte names.
#include "commands/CardCall.h"
#include "commands/FileTransfer.h"
#include "commands/Payload.h"

namespace {

constexpr uint8_t kFiles = 0xA1;

// The `conf` request carries the whole last name too (4n + 2 data bytes, as the
// `ofs` one); cutting it short would lose the name's last byte.
int deleteFiles(KS_command& card, uint8_t code, int count, const char* names) {
    if (!deleteArgsOk(count, names)) {
        return -1;
    }
    Payload data;
    data.u16(count).bytes(names, static_cast<size_t>(count) * 4);
    return exchangeDroppingAnswer(card, kFiles, code, data.data(), data.size());
}

}  // namespace

int KS_command::cmd_ofsDeleteFormatFile(int count, const char* names) {
    return deleteFiles(*this, 0x01, count, names);
}

int KS_command::cmd_confDeleteFormatFile(int count, const char* names) {
    return deleteFiles(*this, 0x0A, count, names);
}

// zmDual_program_pictureArea: builds program "P000" with one empty text and
// picture area in the program object and sends its file to a card.
#include <cstdint>
#include <cstring>
#include <vector>

#include "commands/CardCall.h"
#include "program/ProgramExport.h"
#include "program/ProgramName.h"
#include "text/ScreenSettings.h"
#include "zm_sdk_dual_server.h"

namespace {

constexpr uint8_t kHeaderP000[ProgramObj::kHeaderSize] = {
    0x00, 0x50, 0x30, 0x30, 0x30, 0x00, 0x00, 0x01, 0x00, 0x00,
    0xFF, 0xFF, 0xFF, 0x12, 0x12, 0xFF, 0xFF, 0x12, 0x12};
constexpr FileName4 kNameP000{'P', '0', '0', '0'};
// Kind 0 at x 943, y 0, 80 x 80.
constexpr uint8_t kArea0[9] = {0x00, 0xAF, 0x03, 0x00, 0x00, 0x50, 0x00, 0x50, 0x00};

struct BuiltFile {
    FileName4 name;
    std::vector<uint8_t> bytes;
};

}  // namespace

extern "C" ZMDUAL_API int zmDual_program_pictureArea(int /*unused*/, const char* ip, int port) {
    if (ip == nullptr) return -1;
    BuiltFile built;
    const int rc = program_export::run("zmDual_program_pictureArea", ProgramClass::G5,
                                       [&](ProgramObj& p) {
        g_screenColorMode.store(2, std::memory_order_relaxed);
        tranPixelMode.store(0, std::memory_order_relaxed);
        g_screenDualPixel.store(2, std::memory_order_relaxed);
        // The header carries the name's characters where other programs have
        // their number, so it bypasses the number rule.
        std::memcpy(p.m_header, kHeaderP000, sizeof kHeaderP000);
        p.m_fileName = kNameP000;
        if (p.AddArea(0, kArea0) != 0 || p.IntegrateProgramFile() != 0) return -1;
        built.name = p.m_fileName;
        built.bytes = p.m_programFile;
        return 0;
    });
    if (rc != 0) return rc;

    // Both locks are free again: a slow card holds up no other export.
    return withCard(CardLink::tcp(ip, port), [&](KS_command& card) {
        return card.cmd_ofsWriteFile(built.name.data(), 0, static_cast<int>(built.bytes.size()), 1,
                                     built.bytes.data());
    });
}

// The public header must compile as C++11 under -Wpedantic, the flexible
// array member of RawCommand included, and state the project's version.
#include "zm_sdk_dual_server.h"

static_assert(ZMDUAL_VERSION_MAJOR == ZMDUAL_PROJECT_VERSION_MAJOR, "major version from the project");
static_assert(ZMDUAL_VERSION_MINOR == ZMDUAL_PROJECT_VERSION_MINOR, "minor version from the project");
static_assert(ZMDUAL_VERSION_PATCH == ZMDUAL_PROJECT_VERSION_PATCH, "patch version from the project");

int zmdual_header_cxx_check() {
    alignas(8) unsigned char bytes[sizeof(RawCommand) + 2] = {0xA1, 0x02, 2, 0, 7, 8};
    const RawCommand* cmd = reinterpret_cast<const RawCommand*>(bytes);
    return cmd->data[1] + static_cast<int>(sizeof(ControllerInfo));
}

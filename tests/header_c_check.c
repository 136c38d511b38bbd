/* The public header must compile as plain C99, records and size asserts included. */
#include "zm_sdk_dual_server.h"

int zmdual_header_c_check(void) {
    CrcBlock block = {0, 0, {0}};
    return (int)sizeof(block);
}

#if !defined(ZMDUAL_VERSION_MAJOR) || !defined(ZMDUAL_VERSION_MINOR) || !defined(ZMDUAL_VERSION_PATCH)
#error "the header states the library version"
#endif
/* The named results are plain integer constants a C switch can use. */
int zmdual_header_c_results(int rc) {
    switch (rc) {
    case ZMDUAL_OK: return 0;
    case ZMDUAL_ERR_FAILED:
    case ZMDUAL_ERR_XOR:
    case ZMDUAL_ERR_CRC:
    case ZMDUAL_ERR_VERSION:
    case ZMDUAL_ERR_ANSWER:
    case ZMDUAL_ERR_NO_ROOM: return -1;
    case ZMDUAL_TRUNCATED: return 1;
    default: return 2;
    }
}

/* The public header must compile as plain C99, records and size asserts included. */
#include "zm_sdk_dual_server.h"

int zmdual_header_c_check(void) {
    CrcBlock block = {0, 0, {0}};
    return (int)sizeof(block);
}

#if !defined(ZMDUAL_VERSION_MAJOR) || !defined(ZMDUAL_VERSION_MINOR) || !defined(ZMDUAL_VERSION_PATCH)
#error "the header states the library version"
#endif

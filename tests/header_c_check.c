/* The public header must compile as plain C99, records and size asserts included. */
#include "zm_sdk_dual_server.h"

int zmdual_header_c_check(void) {
    CrcBlock block = {0, 0, {0}};
    return (int)sizeof(block);
}

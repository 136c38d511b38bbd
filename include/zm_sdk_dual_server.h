/*
 * zm_sdk_dual_server: drive LED display controller cards of generations 5 and 6.
 *
 * Every export returns a 32-bit int unless noted: 0 success; -1 bad argument,
 * transport failure or a frame that does not start and end with the frame bytes;
 * -2 header XOR, -3 CRC, -4 version byte, -5 wrong group or code, -6 no room for
 * the answer data; 1 when the answer was longer than the caller's room (the part
 * that fits is copied); any other positive value is the card's own error code.
 *
 * All records are packed and little-endian. Pointers are 8 bytes (64-bit hosts).
 */
#ifndef ZM_SDK_DUAL_SERVER_H
#define ZM_SDK_DUAL_SERVER_H

#include <stdint.h>
#include <stddef.h>

#if defined(ZMDUAL_BUILDING_LIBRARY)
#define ZMDUAL_API __attribute__((visibility("default")))
#else
#define ZMDUAL_API
#endif

#ifdef __cplusplus
#define ZMDUAL_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
extern "C" {
#else
#define ZMDUAL_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

#pragma pack(push, 1)

/* ==== SDK lifetime and settings ======================================== */

/* ==== Checksums ========================================================= */

/* ==== Control and query commands ======================================== */

/* ==== File stores and configuration file ================================ */

/* ==== Card search, network settings and Wi-Fi module ==================== */

/* ==== Code conversion =================================================== */

/* ==== Screen settings and programs ====================================== */

/* ==== Dynamic areas ===================================================== */

/* ==== Relay server ====================================================== */

/* One card reachable through the relay: its barcode (zero-terminated unless it
 * has 16 characters) and its relay port. */
typedef struct CardListEntry {
    char barcode[16];
    int32_t port;
} CardListEntry;
ZMDUAL_STATIC_ASSERT(sizeof(CardListEntry) == 20, "CardListEntry is 20 bytes");


#pragma pack(pop)

#ifdef __cplusplus
}
#endif

#endif /* ZM_SDK_DUAL_SERVER_H */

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

/* Call before any other export. Prints "Kestrum SDK Client Version:2021-06-01 1410;\r\n"
 * on standard output on every call and counts the call; 0. */
ZMDUAL_API int zmDual_InitSdk(void);
/* Balances one zmDual_InitSdk; extra calls are harmless (the count stops at 0). */
ZMDUAL_API void zmDual_ReleaseSdk(void);
/* Stores the low 16 bits; 0. The value reaches no frame: every transport the
 * library builds resets it, so all frames carry the destination 0xFFFE. */
ZMDUAL_API int zmDual_set_screenNum_G56(int screenNum);
/* Data bytes per block of the ofs file write (900 at load). Stores the low
 * 16 bits; when they are 0, returns -1 and keeps the old value. */
ZMDUAL_API int zmDual_set_packetLen(int packetLen);

/* ==== Checksums ========================================================= */

/* Argument of the two CRC exports: bytes, count, then the result directly
 * after the count. zmDual_get_crc16 writes only the 2 bytes at offset 12
 * (a 14-byte record is enough for it); zmDual_get_crc32 writes 4 bytes there. */
typedef struct CrcBlock {
    const uint8_t* data;  /* offset 0; may be NULL only when count is 0 */
    uint32_t count;       /* offset 8 */
    union {
        uint16_t crc16;   /* CRC-16/ARC: reflected 0xA001, initial 0 */
        uint32_t crc32;   /* CRC-32: reflected 0xEDB88320, initial and final XOR 0xFFFFFFFF */
    } result;             /* offset 12 */
} CrcBlock;
ZMDUAL_STATIC_ASSERT(sizeof(CrcBlock) == 16, "CrcBlock is 16 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(CrcBlock, count) == 8, "CrcBlock count at 8");
ZMDUAL_STATIC_ASSERT(offsetof(CrcBlock, result) == 12, "CrcBlock result at 12");

/* 0; -1 for a NULL block, or NULL data with a count above 0 (nothing written).
 * The count is trusted: it must not exceed the bytes behind data. */
ZMDUAL_API int zmDual_get_crc16(CrcBlock* block);
ZMDUAL_API int zmDual_get_crc32(CrcBlock* block);

/* ==== Control and query commands ======================================== */

/* ==== File stores and configuration file ================================ */

/* ==== Card search, network settings and Wi-Fi module ==================== */

/* ==== Code conversion =================================================== */

/* ==== Screen settings and programs ====================================== */

/* ==== Dynamic areas ===================================================== */

/* ==== Relay server ====================================================== */

#pragma pack(pop)

#ifdef __cplusplus
}
#endif

#endif /* ZM_SDK_DUAL_SERVER_H */

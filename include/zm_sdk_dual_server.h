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

/*
 * These exports broadcast to 255.255.255.255 from every local IPv4 adapter
 * (loopback excluded): card search and network commands to UDP port 5007 from
 * local port 5009, Wi-Fi module AT texts to UDP port 13769 from local port 14769.
 * The first answer of any host is taken as the card or module. The card search
 * also connects to the Wi-Fi module's fixed access-point address 192.168.100.1,
 * TCP port 5005.
 */

#ifndef ZMDUAL_CONTROLLER_INFO_DEFINED
#define ZMDUAL_CONTROLLER_INFO_DEFINED
/* Identity record of a card: the first 52 data bytes of its search answer. */
typedef struct ControllerInfo {
    uint16_t ControllerType; /* low byte: the card family */
    uint8_t cardData[28];
    uint8_t barcodeFlag;     /* generation 6: non-zero when barcode holds one */
    uint8_t barcode[16];
    uint8_t cardTail[5];
} ControllerInfo;
ZMDUAL_STATIC_ASSERT(sizeof(ControllerInfo) == 52, "ControllerInfo must be 52 bytes");
#endif

/* Bytes 32..51 of a ControllerInfo filled by zmDual_cmd_searchController or
 * zmDual_cmd_udpPing: the answering card's dotted address, zero-padded. */
#define ZMDUAL_CONTROLLER_INFO_ADDRESS_OFFSET 32

/* Size of each text output of the Wi-Fi read-back exports: at most this many
 * bytes are written, without a terminator (pass zero-filled buffers). */
#define ZMDUAL_WIFI_FIELD_MAX 64

/* Finds a card: through its Wi-Fi module (probe, then TCP port 5005 at the
 * module's address), at 192.168.100.1:5005, then by broadcast; up to three
 * passes. The record is zeroed first; bytes 0..31 take the answer data, bytes
 * 32..51 the card's address text. 0, or the last broadcast step's result. */
ZMDUAL_API int zmDual_cmd_searchController(ControllerInfo* info);
/* Search by broadcast only. The record is written only on success. */
ZMDUAL_API int zmDual_cmd_udpPing(ControllerInfo* info);
/* Search on a serial port (a device path such as "/dev/ttyUSB0") at 9600 and
 * then 57600 baud, up to three passes; all 52 bytes take the answer data. */
ZMDUAL_API int zmDual_cmd_uart_searchController(ControllerInfo* info, const char* portName);

/* Network information by broadcast: generation 5 into 64 bytes, generation 6
 * into 342 bytes, or 595 bytes for the _Web forms. 1 when the card sent more
 * (the part that fits is copied). */
ZMDUAL_API int zmDual_cmd_udpNetworkSearch(uint8_t* out64);
ZMDUAL_API int zmDual_cmd_udpNetworkSearch_6G(uint8_t* out342);
ZMDUAL_API int zmDual_cmd_udpNetworkSearch_6G_Web(uint8_t* out595);
/* Generation-6 network information over TCP into 595 bytes. */
ZMDUAL_API int zmDual_cmd_tcpNetworkSearch_6G_Web(const char* ip, int port, uint8_t* out595);
/* Generation-6 network information on a serial port (baud index 1 = 9600,
 * 2 = 57600), up to three attempts. */
ZMDUAL_API int zmDual_cmd_uart_search_Net_6G(uint8_t* out342, const char* portName, int baudIndex);
ZMDUAL_API int zmDual_cmd_uart_search_Net_6G_Web(uint8_t* out595, const char* portName, int baudIndex);

/* Sets the IP settings of every card that hears the broadcast (one card per
 * network segment). Dotted texts must be four decimal parts of 1 to 3 digits,
 * each at most 255; otherwise -1 and nothing is sent. The values go into the
 * card's 51-byte network record in argument order: mode (byte), ip, address2,
 * address3 (4 bytes each), value13 (16 bits), value15 (byte), address4,
 * value20 (16 bits), the 8 bytes at block8, value30 (16 bits), the 12 bytes at
 * block12; the card defines their meaning. */
ZMDUAL_API int zmDual_cmd_udpSetIP(int mode, const char* ip, const char* address2,
                                   const char* address3, int value13, int value15,
                                   const char* address4, int value20, const uint8_t* block8,
                                   int value30, const uint8_t* block12);
/* Sets the MAC address of every card that hears the broadcast. The text is six
 * DECIMAL fields joined by "-", each at most 255 ("0-1-2-3-4-255"); hexadecimal
 * forms such as "00-1A-..." are refused with -1. */
ZMDUAL_API int zmDual_cmd_udpSetMac(const char* mac);

/* Sets the Wi-Fi module's access point (name and password, address
 * 192.168.100.1, TCP server on port 5005, mode 2). The password travels in the
 * clear, as the module's protocol requires; an empty password makes an OPEN
 * access point. Texts of 256 bytes or more, or holding ",", CR, LF or another
 * control byte, give -1 and nothing is sent. 0, -1 or the probe's result. */
ZMDUAL_API int zmDual_cmd_AT_setWifiSsidPwd(const char* ssid, const char* password);
/* Reads the access-point name and password ("AT+INQUIRY"); each output takes at
 * most ZMDUAL_WIFI_FIELD_MAX bytes; NULL outputs are skipped. 0, 2 (answer
 * shorter than 38 bytes), -1 (no answer) or the probe's result. */
ZMDUAL_API int zmDual_cmd_AT_getWifiSsidPwd(char* ssid, char* password);
/* Reads the module's parameters ("AT+CHECKPAR") into eleven outputs by the
 * module's mode (output 1); same limits and results as above. */
ZMDUAL_API int zmDual_cmd_AT_getWifiSsidPwdNew(char* out1, char* out2, char* out3, char* out4,
                                               char* out5, char* out6, char* out7, char* out8,
                                               char* out9, char* out10, char* out11);

/* ==== Code conversion =================================================== */

/* ==== Screen settings and programs ====================================== */

/* ==== Dynamic areas ===================================================== */

/* ==== Relay server ====================================================== */

#pragma pack(pop)

#ifdef __cplusplus
}
#endif

#endif /* ZM_SDK_DUAL_SERVER_H */

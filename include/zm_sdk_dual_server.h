/*
 * zm_sdk_dual_server: drive LED display controller cards of generations 5 and 6.
 *
 * Every export returns a 32-bit int unless noted: the result codes below
 * (ZMDUAL_OK ...), or a positive card error code.
 *
 * All records are packed and little-endian. Pointers are 8 bytes (64-bit hosts).
 * Hosts in C99 or later and C++11 or later include this header as it stands.
 */
#ifndef ZM_SDK_DUAL_SERVER_H
#define ZM_SDK_DUAL_SERVER_H

#include <stdint.h>
#include <stddef.h>

/* ZMDUAL_VERSION_MAJOR, _MINOR and _PATCH: the version of the library built with this header. */
#include "zm_sdk_dual_server_version.h"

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

/* ==== Result codes ====================================================== */

/* What the card commands return, unless an export's note says otherwise. */
#define ZMDUAL_OK 0              /* done */
#define ZMDUAL_ERR_FAILED (-1)   /* the catch-all failure, below */
#define ZMDUAL_ERR_XOR (-2)      /* answer header XOR does not match */
#define ZMDUAL_ERR_CRC (-3)      /* answer CRC-16 does not match (or its length runs past the answer) */
#define ZMDUAL_ERR_VERSION (-4)  /* answer version byte unknown (identification: other than 5 and 7) */
#define ZMDUAL_ERR_ANSWER (-5)   /* answer of another group or code (block reads: an acknowledgement) */
#define ZMDUAL_ERR_NO_ROOM (-6)  /* a data answer to a call that offered no room for it */
#define ZMDUAL_TRUNCATED 1       /* answer longer than the caller's room: the part that fits is copied */
/*
 * Any other positive result is the error code (2 to 65535) of a card that
 * refused the command; a card that refuses with code 1 cannot be told from
 * ZMDUAL_TRUNCATED. ZMDUAL_ERR_FAILED covers: a bad argument (NULL pointer,
 * count, length or index out of range: nothing is sent); an address text that
 * does not parse; a connect, send or receive that failed or found no answer in
 * its time; a serial port that cannot be opened, is no terminal or is in use;
 * an answer that does not start with 0xA5 and end with 0x5A (also one longer
 * than the receive room); a request too large for one frame; a file or
 * directory block shorter than its head or one that brings nothing.
 * errno means nothing after a call: the library's socket, port and file calls
 * leave whatever they set, on success and on failure alike.
 */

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
 * 16 bits; when they are 0, returns -1 and keeps the old value. Process-wide:
 * it applies to every thread's writes from their next block on. Blocks of up
 * to 16337 bytes always fit a request frame; larger ones fit only while few of
 * their bytes need escaping, else that block gives -1 and is not sent. 900 is
 * what cards are known to take; larger blocks depend on the card. */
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

/*
 * TCP exports take (address text, port; the low 16 bits are used); the serial
 * forms (`_uart`) take (device path such as "/dev/ttyUSB0", baud index: 1 = 9600,
 * 2 = 57600). Arguments documented as bytes send their low byte, u16 arguments
 * their low 16 bits. Every call connects, identifies the card, runs its command
 * and closes again. A NULL pointer where bytes are needed gives -1 and nothing
 * is sent.
 *
 * Address texts: IPv4 in the forms inet_aton takes ("192.168.1.20", also
 * "192.168.276" or "0xC0.168.1.20"); no host names, no IPv6 (-1).
 *
 * Time per TCP call: the connect waits up to 4 s (a connect still pending then
 * counts as made and the call goes on), then 5 ms; every send, the
 * identification's included, waits up to 3 s for the socket; every answer up to
 * 4 s; the close adds 10 ms. A silent card costs 4 s, an address that drops
 * packets 7 s; a refused connect fails at once.
 * Serial: after every write the call pauses (bytes + 100) ms at 9600 baud,
 * (bytes + 100) / 6 ms at 57600; each answer must end within 2 s.
 *
 * Threads: TCP calls may run at the same time from any threads (each has its
 * own connection). A serial port serves one call at a time: a call on a port
 * that another call (of any process) holds gets -1 at once.
 */

/* Identity record of a card: the first 52 data bytes of its search answer. */
typedef struct ControllerInfo {
    uint16_t ControllerType;  /* low byte: controller family (generation) */
    uint8_t cardData[28];
    uint8_t barcodeFlag;      /* generation 6: non-zero when barcode[] is valid */
    uint8_t barcode[16];
    uint8_t cardData2[5];
} ControllerInfo;
ZMDUAL_STATIC_ASSERT(sizeof(ControllerInfo) == 52, "ControllerInfo is 52 bytes");

/* A command of the host's own for zmDual_NetData_SendRecv: dataLen bytes follow. */
typedef struct RawCommand {
    uint8_t group;
    uint8_t code;
    uint16_t dataLen;
#if defined(__cplusplus) && defined(__GNUC__)
/* C has flexible array members; C++ compilers take them as an extension. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
    uint8_t data[];
#if defined(__cplusplus) && defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
} RawCommand;
ZMDUAL_STATIC_ASSERT(sizeof(RawCommand) == 4, "RawCommand head is 4 bytes");

/* Fills *info on success; bytes the card did not send are 0. */
ZMDUAL_API int zmDual_cmd_tcpPing(const char* ip, int port, ControllerInfo* info);
ZMDUAL_API int zmDual_cmd_sysReset(const char* ip, int port);
/* Sets the card's clock to this computer's local time. */
ZMDUAL_API int zmDual_cmd_check_time(const char* ip, int port);
ZMDUAL_API int zmDual_cmd_check_time_uart(const char* portName, int baudIndex);
/* Generation 6: network information, up to 342 bytes into buffer. */
ZMDUAL_API int zmDual_cmd_tcpNetworkSearch_6G(const char* ip, int port, uint8_t* buffer);
/* Forces the screen on or off (byte state). */
ZMDUAL_API int zmDual_cmd_coerceOnOff(const char* ip, int port, int state);
ZMDUAL_API int zmDual_cmd_coerceOnOff_uart(const char* portName, int baudIndex, int state);
/* Timed on/off table: count (0 to 17) entries of 4 bytes, each byte sent as BCD.
 * A count below 0 or above 17 gives -1 and nothing is sent. */
ZMDUAL_API int zmDual_cmd_timingOnOff(const char* ip, int port, int count, const uint8_t* table);
ZMDUAL_API int zmDual_cmd_cancelTimingOnOff(const char* ip, int port);
/* Brightness table of 49 bytes, sent unchanged. */
ZMDUAL_API int zmDual_cmd_setBrightness(const char* ip, int port, const uint8_t* table49);
ZMDUAL_API int zmDual_cmd_setBrightness_uart(const char* portName, int baudIndex,
                                             const uint8_t* table49);
/* Controller ID: up to 8 bytes into id8. */
ZMDUAL_API int zmDual_cmd_readControllerID(const char* ip, int port, uint8_t* id8);
ZMDUAL_API int zmDual_cmd_screenLock(const char* ip, int port, int a, int b);
/* Program lock: a, b, the 4-byte program name as stored, u32 value. */
ZMDUAL_API int zmDual_cmd_programLock(const char* ip, int port, int a, int b,
                                      const char* programName, uint32_t value);
/* Controller status: up to 61 bytes into status61. */
ZMDUAL_API int zmDual_cmd_check_controllerStatus(const char* ip, int port, uint8_t* status61);
/* Passwords travel to the card as given (the protocol has no protection). */
ZMDUAL_API int zmDual_cmd_setPassword(const char* ip, int port, const uint8_t* value6,
                                      const uint8_t* newValue6);
ZMDUAL_API int zmDual_cmd_deletePassword(const char* ip, int port, const uint8_t* value6);
ZMDUAL_API int zmDual_cmd_setDelayTime(const char* ip, int port, int delay);
ZMDUAL_API int zmDual_cmd_setBtnFunc(const char* ip, int port, int function);
/* Timing reset block of 11 bytes, sent unchanged. */
ZMDUAL_API int zmDual_cmd_setTimingReset(const char* ip, int port, const uint8_t* block11);
ZMDUAL_API int zmDual_cmd_setDispMode(const char* ip, int port, int mode);
/* Battery-clock time: out20 receives the u16 year, then month, day, hour,
 * minute, second, ... as plain numbers (20 bytes). */
ZMDUAL_API int zmDual_cmd_battieTime(const char* ip, int port, int value, uint8_t* out20);
/* Copies at most 1024 answer bytes into buffer (result 1 when the card sent more). */
ZMDUAL_API int zmDual_cmd_getStopwatch(const char* ip, int port, int value, uint8_t* buffer);
/* Copies at most 1024 answer bytes into buffer (result 1 when the card sent more). */
ZMDUAL_API int zmDual_cmd_getSensorBrightnessValue(const char* ip, int port, uint8_t* buffer);
ZMDUAL_API int zmDual_cmd_setSpeedAdjust(const char* ip, int port, int speed);
ZMDUAL_API int zmDual_cmd_setScreenAddress(const char* ip, int port, int address);
ZMDUAL_API int zmDual_cmd_SetExternalRelay(const char* ip, int port, int state);
ZMDUAL_API int zmDual_cmd_setGlobalVolume(const char* ip, int port, int a, int b);
/* Sends length bytes unframed and receives one answer of at most 1024 bytes into
 * answer, which must end with 0x5A. *answerLen is 0 unless the call succeeds.
 * A negative length gives -1 and nothing is sent. */
ZMDUAL_API int zmDual_Net_SendRecvData(const char* ip, int port, const uint8_t* bytes, int length,
                                       int unused, uint8_t* answer, int* answerLen);
/* Runs *cmd as one command exchange; copies at most 1024 answer data bytes into
 * answer (result 1 when the card sent more) and sets *answerLen to the number of
 * bytes copied (0 when the card only acknowledged). */
ZMDUAL_API int zmDual_NetData_SendRecv(const char* ip, int port, const RawCommand* cmd,
                                       int unused1, int unused2, uint8_t* answer, int* answerLen);

/* ==== File stores and configuration file ================================ */

/*
 * File names are 4 bytes in stored order ("C000", "P001", ...). The `ofs` write
 * sends blocks of the packet length (zmDual_set_packetLen, 900 by default); the
 * `conf` write blocks of 1000 bytes. Writes of fewer than 4 bytes, a negative
 * length, NULL data or a packet length of 0 give -1 and nothing is sent.
 */

/* Directory of the `ofs` store. selector is sent; count and table are filled by
 * zmDual_cmd_ofsReedDirBlock. Zero the block before its first read; a read that
 * fails at once leaves it unchanged, a later failure leaves a table to free.
 * Release the table with zmDual_cmd_ofs_freeDirBlock (or
 * zmDual_cmd_uart_ofsFreeDirBlock), which sets table to NULL, before reading
 * into the same block again (a new read does not free the old table). */
typedef struct OfsDirBlock {
    uint8_t selector;
    uint16_t count;
    uint8_t* table;  /* count entries of 13 bytes */
} OfsDirBlock;
ZMDUAL_STATIC_ASSERT(sizeof(OfsDirBlock) == 11, "OfsDirBlock is 11 bytes");

/* One directory entry, as the card sent it: the 4-byte name, the file type
 * byte, the u32 length, the file's last four bytes. */
typedef struct OfsFileAttr {
    uint8_t bytes[13];
} OfsFileAttr;
ZMDUAL_STATIC_ASSERT(sizeof(OfsFileAttr) == 13, "OfsFileAttr is 13 bytes");

/* Configuration file "C000"; crc is stored by the send exports. */
typedef struct ConfigFileG5 {
    uint8_t config[36];
    uint16_t crc;
} ConfigFileG5;
ZMDUAL_STATIC_ASSERT(sizeof(ConfigFileG5) == 38, "ConfigFileG5 is 38 bytes");

typedef struct ConfigFileG6 {
    uint8_t config[92];
    uint16_t crc;
} ConfigFileG6;
ZMDUAL_STATIC_ASSERT(sizeof(ConfigFileG6) == 94, "ConfigFileG6 is 94 bytes");

ZMDUAL_API int zmDual_cmd_ofsFormat(const char* ip, int port);
ZMDUAL_API int zmDual_cmd_uart_ofsFormat(const char* portName, int baudIndex);
ZMDUAL_API int zmDual_cmd_ofsStartFileTransf(const char* ip, int port);
ZMDUAL_API int zmDual_cmd_uart_ofsStartFileTransf(const char* portName, int baudIndex);
ZMDUAL_API int zmDual_cmd_ofsEndFileTransf(const char* ip, int port);
ZMDUAL_API int zmDual_cmd_uart_ofsEndFileTransf(const char* portName, int baudIndex);
/* Deletes count (0 to 255) files; names holds count names of 4 bytes one after
 * another. A negative count or one above 255 gives -1. */
ZMDUAL_API int zmDual_cmd_ofsDeleteFormatFile(const char* ip, int port, int count, const char* names);
ZMDUAL_API int zmDual_cmd_uart_ofsDeleteFormatFile(const char* portName, int baudIndex, int count,
                                                   const char* names);
ZMDUAL_API int zmDual_cmd_confDeleteFormatFile(const char* ip, int port, int count, const char* names);
ZMDUAL_API int zmDual_cmd_uart_confDeleteFormatFile(const char* portName, int baudIndex, int count,
                                                    const char* names);
/* Two values of the memory volume answer, written on success only. */
ZMDUAL_API int zmDual_cmd_ofsGetMemoryVolume(const char* ip, int port, uint32_t* value0,
                                             uint32_t* value1);
ZMDUAL_API int zmDual_cmd_uart_ofsGetMemoryVolume(const char* portName, int baudIndex,
                                                  uint32_t* value0, uint32_t* value1);
/* Writes length bytes (4 or more) of data as file name. fileType and flag are
 * sent as given in the write head (low byte each); the card defines them: the
 * library's own writes use fileType 1 for the configuration file "C000" and the
 * program's file type for program files, and flag 1 always. The library never
 * sends ofsStartFileTransf / ofsEndFileTransf itself and a write needs neither;
 * send them around a set of writes only where the card's documentation asks. */
ZMDUAL_API int zmDual_cmd_ofsWriteFile(const char* ip, int port, const char* name, int fileType,
                                       int length, int flag, const uint8_t* data);
ZMDUAL_API int zmDual_cmd_uart_ofsWriteFile(const char* portName, int baudIndex, const char* name,
                                            int fileType, int length, int flag, const uint8_t* data);
ZMDUAL_API int zmDual_cmd_confWriteFile(const char* ip, int port, const char* name, int fileType,
                                        int length, int flag, const uint8_t* data);
ZMDUAL_API int zmDual_cmd_uart_confWriteFile(const char* portName, int baudIndex, const char* name,
                                             int fileType, int length, int flag,
                                             const uint8_t* data);
/* On success the answer's first u32 (the file's length, little-endian) is
 * written over the 4 bytes of name: name must be a writable array (char n[4],
 * filled with the name), never a string literal, which crashes the host. That
 * length sizes the destination of the block read. */
ZMDUAL_API int zmDual_cmd_ofsStartReedFile(const char* ip, int port, char* name);
ZMDUAL_API int zmDual_cmd_uart_ofsStartReedFile(const char* portName, int baudIndex, char* name);
/* On success: the answer's u32 at 0 (the file's length) over name (a writable
 * 4-byte array, as above), u32 at 4 and 8 into value1, value2. */
ZMDUAL_API int zmDual_cmd_confStartReedFile(const char* ip, int port, char* name,
                                            uint32_t* value1, uint32_t* value2);
ZMDUAL_API int zmDual_cmd_uart_confStartReedFile(const char* portName, int baudIndex, char* name,
                                                 uint32_t* value1, uint32_t* value2);
/* Reads the whole file into dest, which must have room for it: the card decides
 * how many bytes arrive. Bytes already stored stay when a block fails.
 * There is no length argument, so a card that sends more than dest holds writes
 * past it: size dest from the length the start-read export reported, and read
 * only from cards you trust. */
ZMDUAL_API int zmDual_cmd_ofsReedFileBlock(const char* ip, int port, const char* name, uint8_t* dest);
ZMDUAL_API int zmDual_cmd_uart_ofsReedFileBlock(const char* portName, int baudIndex,
                                                const char* name, uint8_t* dest);
ZMDUAL_API int zmDual_cmd_confReedFileBlock(const char* ip, int port, const char* name, uint8_t* dest);
ZMDUAL_API int zmDual_cmd_uart_confReedFileBlock(const char* portName, int baudIndex,
                                                 const char* name, uint8_t* dest);
/* Reads the directory into block (count and a new table). The count is the
 * number of entries that arrived, never more than the card announced. */
ZMDUAL_API int zmDual_cmd_ofsReedDirBlock(const char* ip, int port, OfsDirBlock* block);
ZMDUAL_API int zmDual_cmd_uart_ofsReedDirBlock(const char* portName, int baudIndex,
                                               OfsDirBlock* block);
/* Transfer status: a byte and three u32, written on success only. */
ZMDUAL_API int zmDual_cmd_ofsGetTransStatus(const char* ip, int port, uint8_t* state,
                                            uint32_t* value1, uint32_t* value2, uint32_t* value3);
ZMDUAL_API int zmDual_cmd_uart_ofsGetTransStatus(const char* portName, int baudIndex,
                                                 uint8_t* state, uint32_t* value1,
                                                 uint32_t* value2, uint32_t* value3);
/* Stores the CRC-16 into config->crc, then writes the record as "C000". */
ZMDUAL_API int zmDual_cmd_sendConfigFile(const char* ip, int port, ConfigFileG5* config);
ZMDUAL_API int zmDual_cmd_uart_sendConfigFile(const char* portName, int baudIndex,
                                              ConfigFileG5* config);
ZMDUAL_API int zmDual_cmd_sendConfigFile_G6(const char* ip, int port, ConfigFileG6* config);
/* Sends the caller's 4 bytes. */
ZMDUAL_API int zmDual_cmd_firmwareActivate(const char* ip, int port, const uint8_t* bytes4);
ZMDUAL_API int zmDual_cmd_uart_programLock(const char* portName, int baudIndex, int a, int b,
                                           const char* programName, uint32_t value);
ZMDUAL_API int zmDual_cmd_uart_programLock_6G(const char* portName, int baudIndex, int a, int b,
                                              const char* programName, uint32_t value);
/* Copies entry index (0 to count - 1) of block; -1 past the count or without table. */
ZMDUAL_API int zmDual_cmd_getFileAttr(const OfsDirBlock* block, int index, OfsFileAttr* attr);
ZMDUAL_API int zmDual_cmd_ofs_freeDirBlock(OfsDirBlock* block);
ZMDUAL_API int zmDual_cmd_uart_ofsFreeDirBlock(OfsDirBlock* block);

/* ==== Card search, network settings and Wi-Fi module ==================== */

/*
 * These exports broadcast to 255.255.255.255 from every local IPv4 adapter
 * (loopback excluded): card search and network commands to UDP port 5007 from
 * local port 5009, Wi-Fi module AT texts to UDP port 13769 from local port 14769.
 * The first answer of any host is taken as the card or module. The card search
 * also connects to the Wi-Fi module's fixed access-point address 192.168.100.1,
 * TCP port 5005. The local ports are fixed, so two of these calls at once (in
 * any process) may take each other's answers. Besides a card's error code, a
 * positive result can be the errno of a failed adapter query or socket.
 * Each broadcast exchange waits up to 4 s (4 rounds of 1 s) for its answer, and
 * every socket closed costs 10 ms.
 */

/* Bytes 32..51 of a ControllerInfo filled by zmDual_cmd_searchController or
 * zmDual_cmd_udpPing: the answering card's dotted address (at most 19
 * characters), zero-padded. */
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

/* GBK text (NUL-terminated) to UTF-8. `out` must hold 3 bytes per input byte;
 * no terminator is written. Returns the bytes written (the part before a bad
 * or incomplete sequence), -1 for a NULL pointer. */
ZMDUAL_API int GB2312ToUTF8(const char* gbk, char* out);

/* UCS-2LE text ending at the first 16-bit zero unit to UTF-8. `out` must hold
 * 3 bytes per input byte; no terminator. Returns the bytes written, -1 for NULL. */
ZMDUAL_API int UnicodeToUTF8(const uint16_t* ucs2, char* out);

/* Counted UCS-2LE to UTF-8: zeroes `*outRoom` bytes of `out`, converts, and
 * updates `*inBytes` to the bytes not converted and `*outRoom` to the room left.
 * Returns 0 (or iconv's count of irreversible conversions), -1 when it stopped
 * at a bad or incomplete sequence or for lack of room, or for a NULL counter or
 * output. `in` == NULL only resets the converter and returns 0. */
ZMDUAL_API int UnicodeToUTF8_V2(const char* in, uint64_t* inBytes, char* out, uint64_t* outRoom);

/* ==== Screen settings and programs ====================================== */

/* Screen for the following renderings: colour mode (1 single, 2 red and green,
 * 3 red, green and blue, 4 full colour), controller type (selects the pixel
 * transfer mode) and dual-pixel value (in double colour, any value but 1 puts
 * green in the first bit plane).
 * Always returns 0. */
ZMDUAL_API int zmDual_program_setScreenParams_G56(int colorMode, uint16_t controllerType,
                                                  int dualPixel);

/* ==== Text and picture areas =========================================== */

/* How a text is laid out and drawn; given with every text of program and
 * dynamic areas and kept as given. */
typedef struct TextStyle {
    int32_t arrMode;      /* offset 0: 0 single line, 1 multi-line (others read as 1) */
    uint16_t fontSize;    /* offset 4: points; pixels = round(points * 4 / 3) */
    uint32_t color;       /* offset 6: 0 black, 1 red, 2 green, 3 yellow, 4 blue,
                             5 magenta, 6 cyan, 7 white; larger values 0xRRGGBB */
    uint8_t bold;         /* offset 10: non-zero = synthetic bold */
    uint8_t italic;       /* offset 11: non-zero = oblique */
    uint8_t kept[6];      /* offset 12: kept, not used by the area */
    uint8_t alignH;       /* offset 18: horizontal alignment */
    uint8_t alignV;       /* offset 19: vertical alignment */
} TextStyle;
ZMDUAL_STATIC_ASSERT(sizeof(TextStyle) == 20, "TextStyle is 20 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(TextStyle, fontSize) == 4, "TextStyle fontSize at 4");
ZMDUAL_STATIC_ASSERT(offsetof(TextStyle, color) == 6, "TextStyle color at 6");
ZMDUAL_STATIC_ASSERT(offsetof(TextStyle, bold) == 10, "TextStyle bold at 10");
ZMDUAL_STATIC_ASSERT(offsetof(TextStyle, kept) == 12, "TextStyle kept at 12");
ZMDUAL_STATIC_ASSERT(offsetof(TextStyle, alignH) == 18, "TextStyle alignH at 18");

/* One previewed page as PNG bytes. The bytes belong to the area and stay
 * valid until its next preview or its destruction; never free them. */
typedef struct OnePageImage {
    uint16_t pageCount;      /* offset 0 */
    uint32_t byteCount;      /* offset 2: PNG bytes */
    const uint8_t* pngData;  /* offset 6 */
} OnePageImage;
ZMDUAL_STATIC_ASSERT(sizeof(OnePageImage) == 14, "OnePageImage is 14 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(OnePageImage, byteCount) == 2, "OnePageImage byteCount at 2");
ZMDUAL_STATIC_ASSERT(offsetof(OnePageImage, pngData) == 6, "OnePageImage pngData at 6");

/* ==== Program building, generation 5 ==================================== */

/*
 * One program object per process, shared by all program exports. A thread
 * that does not own it waits 100 ms on its first call, then in 100 ms steps
 * while another thread owns it; it becomes the owner when no object exists
 * (and creates one) or when the owner thread has ended (and adopts it).
 * zmDual_program_deleteProgram ends it from any thread. Area ids and geometry
 * are ints of which the low 16 bits count. A NULL pointer gives -1 before
 * anything changes; so does a failure while rendering (the program keeps
 * what it had). A missing area, or an area of another class than the export
 * works on, gives -1 and changes nothing.
 *
 * Kept for compatibility, worth knowing:
 * - the file carries the play-period flag (1), not the number of periods;
 * - a program built without zmDual_program_addProgram has a zero header and
 *   the file name of four zero bytes;
 * - font paths are GBK text; picture and frame paths are used as given;
 * - every program file is also copied to "dataFantx.bin", and each single-line
 *   text page to "png1_N.png", in the working directory;
 * - zmDual_program_pictureArea overwrites the header, the name and area 0 of
 *   the program object, sends the whole object, and leaves the screen
 *   settings at colour mode 2, pixel mode 0, dual-pixel value 2.
 */

/* Program header: program number at bytes 1-4; byte 6 is the play-period
 * flag, which zmDual_program_addPlayPeriodGrp sets. */
typedef struct ProgramHeaderG5 {
    uint8_t byte0;
    uint32_t programNumber;  /* offset 1: 0-999 name "P000".."P999", 1000-9999 the digits */
    uint8_t params[14];      /* offset 5: params[1] (byte 6) is the play-period flag */
} ProgramHeaderG5;
ZMDUAL_STATIC_ASSERT(sizeof(ProgramHeaderG5) == 19, "ProgramHeaderG5 is 19 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(ProgramHeaderG5, programNumber) == 1, "programNumber at 1");
ZMDUAL_STATIC_ASSERT(offsetof(ProgramHeaderG5, params) == 5, "ProgramHeaderG5 params at 5");

/* Kind (0 text and picture), then the area's place and size in pixels. */
typedef struct AreaHeader {
    uint8_t kind;
    uint16_t x;       /* offset 1 */
    uint16_t y;       /* offset 3 */
    uint16_t width;   /* offset 5 */
    uint16_t height;  /* offset 7 */
} AreaHeader;
ZMDUAL_STATIC_ASSERT(sizeof(AreaHeader) == 9, "AreaHeader is 9 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(AreaHeader, x) == 1, "AreaHeader x at 1");
ZMDUAL_STATIC_ASSERT(offsetof(AreaHeader, height) == 7, "AreaHeader height at 7");

/* Display bytes of the text's pages (byte 1 the display effect: 4 and 38
 * scroll a single line sideways, 6 and 40 scroll lines upwards), then the
 * text's style. */
typedef struct TextParamsG5 {
    uint8_t display[9];
    TextStyle style;  /* offset 9 */
} TextParamsG5;
ZMDUAL_STATIC_ASSERT(sizeof(TextParamsG5) == 29, "TextParamsG5 is 29 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(TextParamsG5, style) == 9, "TextParamsG5 style at 9");

/* Up to 8 play periods of 6 bytes; count 0 clears them. */
typedef struct PlayPeriodGroup {
    uint8_t count;
    uint8_t periods[8][6];  /* offset 1 */
} PlayPeriodGroup;
ZMDUAL_STATIC_ASSERT(sizeof(PlayPeriodGroup) == 49, "PlayPeriodGroup is 49 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(PlayPeriodGroup, periods) == 1, "periods at 1");

/* A program file for the host to send with zmDual_cmd_ofsWriteFile (name,
 * type, length, flag 1, data). Release data with zmDual_program_freeBuffer. */
typedef struct ProgramFileInfoG5 {
    char name[4];     /* not NUL-terminated */
    uint8_t type;     /* offset 4: 0 */
    uint32_t length;  /* offset 5: bytes, the closing CRC-32 included */
    uint8_t* data;    /* offset 9 */
    uint32_t crc;     /* offset 17: CRC-32 of the bytes before it (the last 4 bytes) */
} ProgramFileInfoG5;
ZMDUAL_STATIC_ASSERT(sizeof(ProgramFileInfoG5) == 21, "ProgramFileInfoG5 is 21 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(ProgramFileInfoG5, length) == 5, "length at 5");
ZMDUAL_STATIC_ASSERT(offsetof(ProgramFileInfoG5, data) == 9, "data at 9");
ZMDUAL_STATIC_ASSERT(offsetof(ProgramFileInfoG5, crc) == 17, "crc at 17");

/* Destroys the program object (both names do the same); 0, also without one. */
ZMDUAL_API int zmDual_program_deleteProgram(void);
ZMDUAL_API int zmDual_program_deleteProgram_G6(void);
/* Header and file name; -1 and nothing stored for a number above 9999. */
ZMDUAL_API int zmDual_program_addProgram(const ProgramHeaderG5* header);
ZMDUAL_API int zmDual_program_changeProgramParams(const ProgramHeaderG5* header);
/* Adds an area of header->kind under areaId, replacing an area with that id
 * (the new one goes to the end of the list). -1 with nothing removed for a
 * kind not made here, or for a 256th id. */
ZMDUAL_API int zmDual_program_AddArea(int areaId, const AreaHeader* header);
/* Removes the area; 0xFFFF with no such area removes every area. 0. */
ZMDUAL_API int zmDual_program_deleteArea(int areaId);
/* 0, or 29 for an unknown id. */
ZMDUAL_API int zmDual_program_MoveArea(int areaId, int x, int y, int width, int height);
/* Text (GBK) in a text and picture area, drawn in a font family (GBK name) or
 * from a font file (GBK path); ChangeTxt keeps the font (both names). */
ZMDUAL_API int zmDual_program_picturesAreaAddTxt(int areaId, const char* text,
                                                 const char* fontFamily,
                                                 const TextParamsG5* params);
ZMDUAL_API int zmDual_program_fontPath_picturesAreaAddTxt(int areaId, const char* text,
                                                          const char* fontPath,
                                                          const TextParamsG5* params);
ZMDUAL_API int zmDual_program_picturesAreaChangeTxt(int areaId, const char* text,
                                                    const TextParamsG5* params);
ZMDUAL_API int zmDual_program_fontPath_picturesAreaChangeTxt(int areaId, const char* text,
                                                             const TextParamsG5* params);
/* Inserts a PNG picture page before position pageIndex, with its 9 display
 * bytes; -1 (and a message) when the file cannot be opened. */
ZMDUAL_API int zmDual_program_pictureAreaAddPic(int areaId, int pageIndex,
                                                const uint8_t* display9, const char* pngPath);
/* Area frame: 7 frame bytes (bytes 1-6 are used) and a PNG whose height is the
 * frame's thickness. 0 also when the area already has a frame (unchanged);
 * -1 when the PNG does not load. */
ZMDUAL_API int zmDual_program_picturesAreaAddFrame(int areaId, const uint8_t* frame7,
                                                   const char* pngPath);
ZMDUAL_API int zmDual_program_pictureAreaRemoveFrame(int areaId);
/* Preview of one page as PNG bytes that the area keeps until its next
 * preview. Pages are the text's pages (or lines in single-line mode), then
 * the pictures; a page past the end shows the last. 0 or -1 (*out zeroed). */
ZMDUAL_API int zmDual_program_pictureAreaGetOnePage(int areaId, int pageNum, OnePageImage* out);
/* Program frame around the screen: 7 parameter bytes and a PNG. -1 and
 * nothing changed when the PNG does not load (both names do the same). */
ZMDUAL_API int zmDual_program_addFrame(const uint8_t* frame7, const char* pngPath);
ZMDUAL_API int zmDual_program_changeFrame(const uint8_t* frame7, const char* pngPath);
ZMDUAL_API int zmDual_program_removeFrame(void);
/* -1 and nothing stored for a count above 8. */
ZMDUAL_API int zmDual_program_addPlayPeriodGrp(const PlayPeriodGroup* group);
/* Renders every area and writes the program file into *out (a copy the
 * caller frees with zmDual_program_freeBuffer). Areas of classes that have no
 * generation-5 record are left out with an "Error:" line. 0, or -1 with *out
 * zeroed. */
ZMDUAL_API int zmDual_program_IntegrateProgramFile(ProgramFileInfoG5* out);
/* Frees info->data and sets it to NULL; 0. */
ZMDUAL_API int zmDual_program_freeBuffer(ProgramFileInfoG5* info);
/* Builds program "P000" with an empty area 0 (943, 0, 80 x 80) in the program
 * object and sends it over TCP as a file write; the locks are released before
 * connecting. 0, or the connect or send result. The first argument is not used. */
ZMDUAL_API int zmDual_program_pictureArea(int unused, const char* ip, int port);

/* ==== Program building, generation 6 ==================================== */

/*
 * The generation-6 exports fill the same program object as the generation-5
 * ones (the first export of either family makes it). A generation-6 program
 * is sent as two files: the program file "Pnnn" (type 0) and its data file
 * "Dnnn" (type 9), whose name is "D" and the program name's last three
 * characters (so programs 234 and 1234 share "D234"). Area ids and geometry
 * are ints of which the low 16 bits count; NULL pointers give -1 and change
 * nothing. A missing area, or one of another class, prints
 * "Error:program_<export name without zmDual_program_>==>Can not find the
 * area.please check areaID.\n" and gives -1. On a program object made by the
 * generation-5 exports, addProgram_G6, changeProgramParams_G6, addFrame_G6,
 * changeFrame_G6 and IntegrateProgramFile_G6 print "Error:the program was
 * made by generation-5 exports; delete it first.\n" and give -1.
 *
 * Kept for compatibility: picture pages carry the caller's display bytes 7-8
 * as their page width.
 */

/* Program header: program number at bytes 1-4, then 24 bytes stored as given. */
typedef struct ProgramHeaderG6 {
    uint8_t byte0;
    uint32_t programNumber;  /* offset 1: 0-999 "P000".."P999", 1000-9999 the digits */
    uint8_t params[24];      /* offset 5 */
} ProgramHeaderG6;
ZMDUAL_STATIC_ASSERT(sizeof(ProgramHeaderG6) == 29, "ProgramHeaderG6 is 29 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(ProgramHeaderG6, params) == 5, "ProgramHeaderG6 params at 5");

/* Area header, then three bytes: for text and picture (0) and background (11)
 * areas a u16 and a byte written after the area's frame. Kinds: 0 text and
 * picture, 4-6 picture background, 7-8 gradient background, 11 background. */
typedef struct AreaParamsG6 {
    AreaHeader header;
    uint8_t extra[3];  /* offset 9 */
} AreaParamsG6;
ZMDUAL_STATIC_ASSERT(sizeof(AreaParamsG6) == 12, "AreaParamsG6 is 12 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(AreaParamsG6, extra) == 9, "AreaParamsG6 extra at 9");

/* Nine display bytes (byte 1 the display effect), the generation-6 display
 * byte; shared by the generation-6 picture exports of programs and dynamic areas. */
typedef struct DisplayParamsG6 {
    uint8_t display[9];
    uint8_t displayG6;  /* offset 9 */
} DisplayParamsG6;
ZMDUAL_STATIC_ASSERT(sizeof(DisplayParamsG6) == 10, "DisplayParamsG6 is 10 bytes");

/* The display bytes, a byte not read, then the text's style. */
typedef struct TextParamsG6 {
    DisplayParamsG6 display;
    uint8_t unused;   /* offset 10 */
    TextStyle style;  /* offset 11 */
} TextParamsG6;
ZMDUAL_STATIC_ASSERT(sizeof(TextParamsG6) == 31, "TextParamsG6 is 31 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(TextParamsG6, style) == 11, "TextParamsG6 style at 11");

/* Both files for the host to send with zmDual_cmd_ofsWriteFile (the data
 * file with type 9). Release both with zmDual_program_freeBuffer_G6. */
typedef struct ProgramFileInfoG6 {
    char programName[4];     /* not NUL-terminated */
    uint8_t programType;     /* offset 4: 0 */
    uint32_t programLength;  /* offset 5: bytes, the closing CRC-32 included */
    uint8_t* programData;    /* offset 9 */
    char dataName[4];        /* offset 17 */
    uint8_t dataType;        /* offset 21: 9 */
    uint32_t dataLength;     /* offset 22 */
    uint8_t* dataData;       /* offset 26 */
} ProgramFileInfoG6;
ZMDUAL_STATIC_ASSERT(sizeof(ProgramFileInfoG6) == 34, "ProgramFileInfoG6 is 34 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(ProgramFileInfoG6, programData) == 9, "programData at 9");
ZMDUAL_STATIC_ASSERT(offsetof(ProgramFileInfoG6, dataName) == 17, "dataName at 17");
ZMDUAL_STATIC_ASSERT(offsetof(ProgramFileInfoG6, dataData) == 26, "dataData at 26");

/* Header, program name and data name; -1 and nothing stored for a number above 9999. */
ZMDUAL_API int zmDual_program_addProgram_G6(const ProgramHeaderG6* header);
ZMDUAL_API int zmDual_program_changeProgramParams_G6(const ProgramHeaderG6* header);
/* Adds an area of params->header.kind under areaId, replacing an area with
 * that id (the new one goes to the end). -1 with nothing removed for a kind
 * not made here, or for a 256th id. */
ZMDUAL_API int zmDual_program_addArea_G6(int areaId, const AreaParamsG6* params);
/* Removes the area; 0xFFFF with no such area removes every area. 0. */
ZMDUAL_API int zmDual_program_deleteArea_G6(int areaId);
/* 0, or 29 for an unknown id; backgrounds are re-made at their new size. */
ZMDUAL_API int zmDual_program_MoveArea_G6(int areaId, int x, int y, int width, int height);
/* -1 and nothing stored for a count above 8. */
ZMDUAL_API int zmDual_program_addPlayPeriodGrp_G6(const PlayPeriodGroup* group);
/* Program frame: six frame bytes and a PNG. addFrame_G6 gives -1 when a frame
 * is present; changeFrame_G6 gives -1 ("Error:No frame have been added.
")
 * when none is. A PNG that does not load: -1, nothing changed. */
ZMDUAL_API int zmDual_program_addFrame_G6(const uint8_t* frame6, const char* pngPath);
ZMDUAL_API int zmDual_program_changeFrame_G6(const uint8_t* frame6, const char* pngPath);
ZMDUAL_API int zmDual_program_removeFrame_G6(void);
/* Text (GBK) of a text and picture (or background) area, in a font family or
 * from a font file (GBK); the ChangeTxt forms keep the font. */
ZMDUAL_API int zmDual_program_picturesAreaAddTxt_G6(int areaId, const char* text,
                                                    const char* fontFamily,
                                                    const TextParamsG6* params);
ZMDUAL_API int zmDual_program_fontPath_picturesAreaAddTxt_G6(int areaId, const char* text,
                                                             const char* fontPath,
                                                             const TextParamsG6* params);
ZMDUAL_API int zmDual_program_picturesAreaChangeTxt_G6(int areaId, const char* text,
                                                       const TextParamsG6* params);
ZMDUAL_API int zmDual_program_fontPath_picturesAreaChangeTxt_G6(int areaId, const char* text,
                                                                const TextParamsG6* params);
/* Inserts a PNG picture before position pageIndex with its 10 display bytes;
 * the file must open ("Error:The picture file :<path> does not exist.ID:", -1). */
ZMDUAL_API int zmDual_program_pictureAreaAddPic_G6(int areaId, int pageIndex,
                                                   const DisplayParamsG6* display,
                                                   const char* pngPath);
/* Replaces the picture and its display bytes at position pageIndex; -1 when
 * there is no such position. */
ZMDUAL_API int zmDual_program_pictureAreaChangePic_G6(int areaId, int pageIndex,
                                                      const DisplayParamsG6* display,
                                                      const char* pngPath);
/* Area frame of a generation-6 text and picture area: six frame bytes and a
 * PNG whose height is the thickness. 0 also when the area has a frame (kept);
 * -1 when the PNG has no pixels or the area is a generation-5 one. */
ZMDUAL_API int zmDual_program_picturesAreaAddFrame_G6(int areaId, const uint8_t* frame6,
                                                      const char* pngPath);
/* Background area (kind 11): a picture page (no file test; a missing file
 * makes no page when the program is written) or one page of a colour (0-7, or
 * 0xRRGGBB) with the display bytes. */
ZMDUAL_API int zmDual_program_backGroundPic_G6(int areaId, int pageIndex,
                                               const DisplayParamsG6* display, const char* pngPath);
ZMDUAL_API int zmDual_program_backGroundColor_G6(int areaId, const DisplayParamsG6* display,
                                                 uint32_t colour);
/* Area sound: 16 setting bytes and a GBK text spoken with the area. An empty
 * text prints "Error:soundData is empty.
", clears the sound and gives -1. */
ZMDUAL_API int zmDual_program_pictureAreaEnableSound_G6(int areaId, const uint8_t* settings16,
                                                        const char* text);
ZMDUAL_API int zmDual_program_pictureAreaChangeSoundSettings_G6(int areaId,
                                                                const uint8_t* settings16,
                                                                const char* text);
ZMDUAL_API int zmDual_program_pictureAreaDisableSound_G6(int areaId);
/* Picture or gradient background (kinds 4-8): one page from the PNG, scaled to
 * the area, with page bytes 1, 3 and 4-5 := a, b, c. pathLength must be the
 * path's length. -1 (no message, nothing changed) for a path that does not
 * open, a wrong length or a missing area. */
ZMDUAL_API int zmDual_progrm_SetBGAttribs_G6(int areaId, const char* pngPath, int pathLength,
                                             int a, int b, int c);
/* Does nothing; 0. */
ZMDUAL_API int zmDual_progrm_AddBGAttribs_G6(void);
/* Renders every area and writes both files into *out (copies the caller
 * frees with zmDual_program_freeBuffer_G6). Areas of classes that have no
 * generation-6 record are left out with an "Error:" line. 0, or -1 with *out
 * zeroed. */
ZMDUAL_API int zmDual_program_IntegrateProgramFile_G6(ProgramFileInfoG6* out);
/* Frees both copies and sets the pointers to NULL; 0 (-1 for NULL). */
ZMDUAL_API int zmDual_program_freeBuffer_G6(ProgramFileInfoG6* info);
/* ==== Clock areas ======================================================= */

/* What a clock area shows (37 bytes). Arrangement 1 puts date, week and time on
 * lines of their own; any other value keeps them on one line. `font` points to
 * a GBK font family name or font file path (by the setter used); it is read
 * only during the call. Date formats 0-8 (8, the month name, generation 6
 * only), time formats 0-5, week formats 1 English, 2 short English, 3 Chinese
 * (others show no weekday). Colour: 0-7 palette (black, red, green, yellow,
 * blue, magenta, cyan, white), larger values 0xRRGGBB. Alignment 0 left,
 * 1 centre, 2 right. */
typedef struct ClockContent {
    uint32_t arrangement;
    uint32_t color;
    const char* font;
    uint16_t fontSize; /* points */
    uint8_t bold;
    uint8_t italic;
    uint8_t reserved;
    uint8_t align;
    uint8_t dateShown;
    int32_t dateFormat;
    uint8_t timeShown;
    int32_t timeFormat;
    uint8_t weekShown;
    int32_t weekFormat;
} ClockContent;
ZMDUAL_STATIC_ASSERT(sizeof(ClockContent) == 37, "ClockContent is 37 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(ClockContent, font) == 8, "ClockContent.font at 8");
ZMDUAL_STATIC_ASSERT(offsetof(ClockContent, fontSize) == 16, "ClockContent.fontSize at 16");
ZMDUAL_STATIC_ASSERT(offsetof(ClockContent, align) == 21, "ClockContent.align at 21");
ZMDUAL_STATIC_ASSERT(offsetof(ClockContent, dateFormat) == 23, "ClockContent.dateFormat at 23");
ZMDUAL_STATIC_ASSERT(offsetof(ClockContent, timeFormat) == 28, "ClockContent.timeFormat at 28");
ZMDUAL_STATIC_ASSERT(offsetof(ClockContent, weekFormat) == 33, "ClockContent.weekFormat at 33");

/* Hands of a generation-5 analog clock (20 bytes). The card reads the bytes;
 * hourHandLength and minuteHandLength are in pixels. Of each colour the
 * generation-5 record keeps the low byte. */
typedef struct ClockHandsG5 {
    uint16_t param0;
    uint16_t param2;
    uint8_t param4;
    uint8_t param5;
    uint8_t hourHandLength;
    uint32_t color1;
    uint8_t param11;
    uint8_t minuteHandLength;
    uint32_t color2;
    uint8_t param17;
    uint8_t param18;
    uint8_t color3;
} ClockHandsG5;
ZMDUAL_STATIC_ASSERT(sizeof(ClockHandsG5) == 20, "ClockHandsG5 is 20 bytes");

/* Hands of a generation-6 analog clock (23 bytes): as ClockHandsG5 with the
 * third colour a full 32-bit value. The colours are converted for the screen
 * set when the hands are given, so set the screen first. */
typedef struct ClockHandsG6 {
    uint16_t param0;
    uint16_t param2;
    uint8_t param4;
    uint8_t param5;
    uint8_t hourHandLength;
    uint32_t color1;
    uint8_t param11;
    uint8_t minuteHandLength;
    uint32_t color2;
    uint8_t param17;
    uint8_t param18;
    uint32_t color3;
} ClockHandsG6;
ZMDUAL_STATIC_ASSERT(sizeof(ClockHandsG6) == 23, "ClockHandsG6 is 23 bytes");

/* Dial colours of an analog clock (12 bytes): marks at 3, 6, 9 and 12, the
 * other eight marks, the circle of dial style 2. */
typedef struct ClockDialColors {
    uint32_t hourMarkColor;
    uint32_t minuteMarkColor;
    uint32_t circleColor;
} ClockDialColors;
ZMDUAL_STATIC_ASSERT(sizeof(ClockDialColors) == 12, "ClockDialColors is 12 bytes");

/* Battle time of a generation-6 clock (9 bytes, passed to the card as given). */
typedef struct ClockBattleTime {
    uint8_t bytes[9];
} ClockBattleTime;
ZMDUAL_STATIC_ASSERT(sizeof(ClockBattleTime) == 9, "ClockBattleTime is 9 bytes");

/* Counter of a generation-6 clock (14 bytes): palette colour 0-7 (counters
 * need colour modes 1-3), its flag byte, then 12 bytes the card reads. */
typedef struct ClockCounter {
    uint8_t color;
    uint8_t flag;
    uint8_t params[12];
} ClockCounter;
ZMDUAL_STATIC_ASSERT(sizeof(ClockCounter) == 14, "ClockCounter is 14 bytes");

/* ==== Dynamic areas ===================================================== */

/*
 * Areas a card shows at once beside its stored programs, and independent sound.
 * Every call is self-contained: it connects (TCP: address text and port, the
 * low 16 bits used; serial: device path and speed index, 1 = 9600, 2 = 57600
 * baud, its low byte used), sends one payload in a bulk-data frame and closes.
 * Only an acknowledgement of the card counts as success: 0, or the card's error
 * code. Send results are narrowed to signed 16 bits, so a card code of 0x8000
 * or more arrives negative (0x8001 gives -32767) and codes 0xFFFA-0xFFFF look
 * like the library's own -6..-1. A NULL pointer where bytes are needed gives
 * -1 and nothing is sent. Failures that the card never sees are logged as
 * ERROR lines in "testDemoLog" in the working directory, a file that grows
 * without limit.
 */

/* An area sound: enable byte (read only by generation-6 area exports), the 16
 * setting bytes passed to the card unchanged, the text length and the GBK text
 * (not terminated). The text may hold at most 65515 bytes. */
typedef struct AreaSoundInfo {
    uint8_t enable;         /* offset 0 */
    uint8_t settings[16];   /* offset 1 */
    uint32_t textLength;    /* offset 17 */
    const char* text;       /* offset 21 */
} AreaSoundInfo;
ZMDUAL_STATIC_ASSERT(sizeof(AreaSoundInfo) == 29, "AreaSoundInfo is 29 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(AreaSoundInfo, textLength) == 17, "AreaSoundInfo length at 17");
ZMDUAL_STATIC_ASSERT(offsetof(AreaSoundInfo, text) == 21, "AreaSoundInfo text at 21");

/* One independent sound item: the item byte (sent by the update only), then its sound. */
typedef struct SoundIndependInfo {
    uint8_t item;           /* offset 0 */
    AreaSoundInfo sound;    /* offset 1 */
} SoundIndependInfo;
ZMDUAL_STATIC_ASSERT(sizeof(SoundIndependInfo) == 30, "SoundIndependInfo is 30 bytes");

/* Frame of a generation-5 dynamic area: flag byte, six frame bytes. Taken and
 * kept, never sent: the record's frame flag is always 0. */
typedef struct DynamicFrameG5 {
    uint8_t flag;
    uint8_t bytes[6];
} DynamicFrameG5;
ZMDUAL_STATIC_ASSERT(sizeof(DynamicFrameG5) == 7, "DynamicFrameG5 is 7 bytes");

/* One content item of an area-information export: a text (type 1) or a
 * picture (type 2); any other type adds no pages. Bytes 1-6 are the display
 * bytes its pages carry (byte 1 the display effect). The pointers sit at odd
 * offsets: declare the record packed in bindings. */
typedef struct DynamicAreaInfo {
    uint8_t type;                   /* offset 0 */
    uint8_t effect;                 /* offset 1 */
    uint8_t display2;               /* offset 2 */
    uint8_t display3;               /* offset 3 */
    uint16_t displayWord;           /* offset 4 */
    uint8_t display6;               /* offset 6 */
    TextStyle style;                /* offset 7: text items */
    const char* fontName;           /* offset 27: GBK family name or font file path, text items */
    const char* strAreaTxtContent;  /* offset 35: GBK text, text items */
    const char* filePath;           /* offset 43: picture file, picture items */
} DynamicAreaInfo;
ZMDUAL_STATIC_ASSERT(sizeof(DynamicAreaInfo) == 51, "DynamicAreaInfo is 51 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(DynamicAreaInfo, style) == 7, "DynamicAreaInfo style at 7");
ZMDUAL_STATIC_ASSERT(offsetof(DynamicAreaInfo, fontName) == 27, "DynamicAreaInfo fontName at 27");
ZMDUAL_STATIC_ASSERT(offsetof(DynamicAreaInfo, strAreaTxtContent) == 35, "DynamicAreaInfo text at 35");
ZMDUAL_STATIC_ASSERT(offsetof(DynamicAreaInfo, filePath) == 43, "DynamicAreaInfo filePath at 43");

/* Deleting dynamic areas (both generations take the same bytes: 01 A7 01 00 00,
 * a count byte, the ids). An id of 0xFF deletes every dynamic area. A count of
 * 0-127 sends that many ids from the array, 255 deletes every area (the array
 * is not read); any other count gives -1, nothing sent. The card is reached
 * once: a connection or port that does not open and identify the card gives
 * its result (-1, -4), nothing sent.
 * The generation-6 TCP forms refuse a port below 1024 (compared as unsigned),
 * the generation-5 TCP forms check no port; the serial forms refuse a speed
 * index whose low byte is not 1 or 2. */
ZMDUAL_API int zmDual_dynamicArea_DelArea_6G(const char* pIP, int nPort, uint8_t areaId);
ZMDUAL_API int zmDual_dynamicArea_DelAreas_6G(const char* pIP, int nPort, int count, const uint8_t* areaIds);
ZMDUAL_API int zmDual_dynamicArea_DelArea_6G_Serial(const char* pSerialName, int nSpeedIndex, uint8_t areaId);
ZMDUAL_API int zmDual_dynamicArea_DelAreas_6G_Serial(const char* pSerialName, int nSpeedIndex, int count,
                                                     const uint8_t* areaIds);
ZMDUAL_API int zmDual_dynamicArea_DelArea_5G(const char* pIP, int nPort, uint8_t areaId);
ZMDUAL_API int zmDual_dynamicArea_DelAreaS_5G(const char* pIP, int nPort, int count, const uint8_t* areaIds);
ZMDUAL_API int zmDual_dynamicArea_DelArea_G5_Serial(const char* pSerialName, int nSpeedIndex, uint8_t areaId);
ZMDUAL_API int zmDual_dynamicArea_DelAreaS_G5_Serial(const char* pSerialName, int nSpeedIndex, int count,
                                                     const uint8_t* areaIds);

/* Independent sound of generation-6 cards, over TCP; always sent in 1000-byte
 * pieces. Both refuse with -1, without connecting: a NULL address or record, a
 * port below 1024 (unsigned), a text longer than 65515 bytes.
 * Insert: sends 01 A7 07 00 00, fifth argument, fourth argument, 00 00 00, u32
 * T + 20, the 16 setting bytes, u32 T, the text (T + 34 bytes). Also -1 for a
 * NULL text or T = 0. Neither the item byte nor the enable byte is read. */
ZMDUAL_API int zmDual_dynamicArea_InsertSoundIndepend(const char* pIP, int nPort, const SoundIndependInfo* info,
                                                      uint8_t fourth, uint8_t fifth);
/* Update: replaces the card's item list with count items: 01 A7 02 00 00, the
 * value byte, the count byte, then per item its item byte, u32 T + 20, the 16
 * setting bytes, u32 T and the text. Also -1 for a count of 0 or above 255 (of
 * its low 16 bits), or an item with a NULL text and T above 0. */
ZMDUAL_API int zmDual_dynamicArea_UpdateSoundIndepend(const char* pIP, int nPort, const SoundIndependInfo* infos,
                                                      int count, uint8_t value);

/*
 * Generation-5 dynamic areas: one area (kind 16) at x, y, width x height with
 * the caller's id, option bytes and program list (the ids are sent only when
 * noProgramList is 0; a programCount above 0 with NULL ids gives -1), its
 * pages rendered for the card. Each call first pings the card over TCP on a
 * connection of its own (a failure prints "cmd_tcpPing run error..." and
 * returns the ping's result whole, e.g. 256 for a card code 0x0100), or opens
 * and identifies the serial port (a failure logs an ERROR line and gives -1);
 * it sets the screen settings to (colorMode, the card's type, the value of
 * zmDual_dynamicArea_SetDualPixel), renders, and sends
 *   01 A7 00 00 00, u32 DataLen (bytes after it), id, optionByte, u16
 *   optionWord, noProgramList, u16 programCount, the ids, optionByte2, u32 0,
 *   16, u16 x, y, width, height, 0 (frame flag), u16 page count, then per page
 *   u32 13 + L, {0, effect, display2, display3, u16 displayWord, display6,
 *   u16 page width, u32 0} and the L packed bytes
 * over TCP on a second connection (a card of another type there is printed
 * and sent to all the same) or on the open port; payloads above 32768 bytes go
 * in 1000-byte pieces. Page width is the area width, the page sent last
 * min(last-page width, width); a picture page carries 0 (as cards have always
 * received it). Only effect 38 sends the pages last first. The frame is taken
 * but never sent.
 * Refused with -1 before any connection: NULL address, port name, text,
 * fontName, frame or style pointer, informations; width or height 0 or above
 * 32767; a picture that does not open for reading. A font name containing
 * ".ttf" or ".ttc" in any case is a font file, else a family name; a font
 * that does not open falls back to the default face. An empty text is sent
 * with no pages. A page too large to pack prints the body's "catch(...) at "
 * line and gives -1. Results of the send as the section head says. Single-line
 * texts leave "png1_N.png" files in the working directory.
 * TextStyle and DynamicFrameG5 go by value under the SysV x86-64 rules (the
 * 7-byte frame in a register, the 20-byte style on the stack): bindings
 * declare both as packed structs passed by value.
 */
ZMDUAL_API int zmDual_dynamicArea_AddAreaWithTxt_5G(
    const char* pIP, int nPort, int colorMode, uint8_t areaId, uint8_t optionByte, uint16_t optionWord,
    uint8_t noProgramList, uint16_t programCount, const uint16_t* programIds, uint8_t optionByte2, uint16_t x,
    uint16_t y, uint16_t width, uint16_t height, DynamicFrameG5 frame, uint8_t effect, uint8_t display2,
    uint8_t display3, uint16_t displayWord, uint8_t display6, TextStyle style, const char* fontName,
    const char* text);
/* As above with frame and style by address. */
ZMDUAL_API int zmDual_dynamicArea_AddAreaWithTxt_Point_5G(
    const char* pIP, int nPort, int colorMode, uint8_t areaId, uint8_t optionByte, uint16_t optionWord,
    uint8_t noProgramList, uint16_t programCount, const uint16_t* programIds, uint8_t optionByte2, uint16_t x,
    uint16_t y, uint16_t width, uint16_t height, const DynamicFrameG5* frame, uint8_t effect, uint8_t display2,
    uint8_t display3, uint16_t displayWord, uint8_t display6, const TextStyle* style, const char* fontName,
    const char* text);
ZMDUAL_API int zmDual_dynamicArea_AddAreaWithTxt_5G_Serial(
    const char* pSerialName, int nSpeedIndex, int colorMode, uint8_t areaId, uint8_t optionByte,
    uint16_t optionWord, uint8_t noProgramList, uint16_t programCount, const uint16_t* programIds,
    uint8_t optionByte2, uint16_t x, uint16_t y, uint16_t width, uint16_t height, DynamicFrameG5 frame,
    uint8_t effect, uint8_t display2, uint8_t display3, uint16_t displayWord, uint8_t display6, TextStyle style,
    const char* fontName, const char* text);
ZMDUAL_API int zmDual_dynamicArea_AddAreaWithTxt_Point_5G_Serial(
    const char* pSerialName, int nSpeedIndex, int colorMode, uint8_t areaId, uint8_t optionByte,
    uint16_t optionWord, uint8_t noProgramList, uint16_t programCount, const uint16_t* programIds,
    uint8_t optionByte2, uint16_t x, uint16_t y, uint16_t width, uint16_t height, const DynamicFrameG5* frame,
    uint8_t effect, uint8_t display2, uint8_t display3, uint16_t displayWord, uint8_t display6,
    const TextStyle* style, const char* fontName, const char* text);
/* One picture file (PNG), scaled into the area: one page. */
ZMDUAL_API int zmDual_dynamicArea_AddAreaWithPic_5G(
    const char* pIP, int nPort, int colorMode, uint8_t areaId, uint8_t optionByte, uint16_t optionWord,
    uint8_t noProgramList, uint16_t programCount, const uint16_t* programIds, uint8_t optionByte2, uint16_t x,
    uint16_t y, uint16_t width, uint16_t height, DynamicFrameG5 frame, uint8_t effect, uint8_t display2,
    uint8_t display3, uint16_t displayWord, uint8_t display6, const char* picturePath);
ZMDUAL_API int zmDual_dynamicArea_AddAreaWithPic_5G_Serial(
    const char* pSerialName, int nSpeedIndex, int colorMode, uint8_t areaId, uint8_t optionByte,
    uint16_t optionWord, uint8_t noProgramList, uint16_t programCount, const uint16_t* programIds,
    uint8_t optionByte2, uint16_t x, uint16_t y, uint16_t width, uint16_t height, DynamicFrameG5 frame,
    uint8_t effect, uint8_t display2, uint8_t display3, uint16_t displayWord, uint8_t display6,
    const char* picturePath);
/* count informations (an array of pointers; in _Point an array of records),
 * each rendered into its own pages with its own display bytes, in order, in
 * one area. A count of 0 or NULL informations gives -1; so does a NULL
 * information, a text one without fontName or text, a picture one whose file
 * does not open. The TCP forms first print
 * "===============zmDual_dynamicArea_AddAreaInfos_5G=======================\r\n"
 * and the first information's strings (NULL ones as "(null)"). */
ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_5G(
    const char* pIP, int nPort, int colorMode, uint8_t areaId, uint8_t optionByte, uint16_t optionWord,
    uint8_t noProgramList, uint16_t programCount, const uint16_t* programIds, uint8_t optionByte2, uint16_t x,
    uint16_t y, uint16_t width, uint16_t height, DynamicFrameG5 frame, uint8_t count,
    DynamicAreaInfo* const* infos);
ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_5G_Point(
    const char* pIP, int nPort, int colorMode, uint8_t areaId, uint8_t optionByte, uint16_t optionWord,
    uint8_t noProgramList, uint16_t programCount, const uint16_t* programIds, uint8_t optionByte2, uint16_t x,
    uint16_t y, uint16_t width, uint16_t height, DynamicFrameG5 frame, uint8_t count,
    const DynamicAreaInfo* infos);
ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_5G_Serial(
    const char* pSerialName, int nSpeedIndex, int colorMode, uint8_t areaId, uint8_t optionByte,
    uint16_t optionWord, uint8_t noProgramList, uint16_t programCount, const uint16_t* programIds,
    uint8_t optionByte2, uint16_t x, uint16_t y, uint16_t width, uint16_t height, DynamicFrameG5 frame,
    uint8_t count, DynamicAreaInfo* const* infos);

/* The dual-pixel value every later dynamic area hands to the screen settings
 * (1 at load); stored without a lock. Always 0. */
ZMDUAL_API int zmDual_dynamicArea_SetDualPixel(int value);

/* ==== Dynamic areas, generation 6 ====================================== */

/*
 * Generation-6 dynamic areas. Every add sends 01 A7 00 00 00, u16 area count,
 * then per area a record
 *   u32 DataLen (record bytes after it, page data excluded), id, optionByte,
 *   u16 optionWord, noProgramList, u16 programCount, the ids (only when
 *   noProgramList is 0), optionByte2, u32 0, 16, u16 x, y, width, height,
 *   frame flag (as given; only 1 is followed by 5 frame bytes, 8 zero bytes
 *   and the packed frame picture), 00 00 00, sound flag (1: the 16 setting
 *   bytes, u32 T, the T text bytes follow), 00 00 00 00 00, u16 page count,
 *   per page u32 26, nine display bytes (byte 1 the effect, 7-8 the page
 *   width), nine zero bytes, u32 data offset, u32 length;
 * the page data follows the record (one area) or all the records (several
 * areas, offsets counting from the first page byte). Only effect 38 sends
 * the pages last first; the page sent last carries the last-page width (a
 * single-line picture: 0, as cards have always received it). Option bytes
 * and area ids are ints of which the low 8 bits count, u16 values the low
 * 16 bits; ports too, compared unsigned (below 1024 refused). A font name
 * containing ".ttf" or ".ttc" in any case is a font file, else a family; a
 * font that does not open falls back to the default face, the area is sent.
 *
 * Refused with -1 before any connection: a NULL address, port name, record,
 * text, font name, path, frame descriptor or item pointer the call reads; a
 * width or height of 0 or above 32767; an enabled sound (enable 1) with a text above 65515
 * bytes, or with a NULL text and a length above 0; a picture file that does
 * not open for reading. Refused with -1 before anything is sent: a frame
 * picture packing to more than 65522 bytes, an area of more than 65535
 * pages, a page that packs to 0 bytes (a colour mode the card's pixel mode
 * cannot pack). A TCP call pings the card first on a connection of its own,
 * a serial call opens and identifies the port (kept for the send). Results
 * are signed 16-bit (0x8001 gives -32767) unless noted; an exception while
 * rendering prints "catch(...) at " and the call's name, sends nothing.
 * Every call leaves its screen settings in force. The connection that
 * carries the payload is not checked against the pinged card (except by
 * zmDual_dynamicArea_AddAreaPic_6G). Single-line texts leave "png1_N.png"
 * files in the working directory.
 */

/* The area: kind byte (not read), x, y, width, height, three bytes not read,
 * the area sound (sent when its enable byte is 1). */
typedef struct DynamicAreaParamsG6 {
    uint8_t kind;
    uint16_t x;           /* offset 1 */
    uint16_t y;           /* offset 3 */
    uint16_t width;       /* offset 5 */
    uint16_t height;      /* offset 7 */
    uint8_t unused[3];    /* offset 9 */
    AreaSoundInfo sound;  /* offset 12 */
} DynamicAreaParamsG6;
ZMDUAL_STATIC_ASSERT(sizeof(DynamicAreaParamsG6) == 41, "DynamicAreaParamsG6 is 41 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(DynamicAreaParamsG6, sound) == 12, "DynamicAreaParamsG6 sound at 12");

/* One area of the several-area exports: its id, area, display and text
 * parameters, font name (text forms) and text, or picture path. */
typedef struct DynamicAreaItemG6 {
    uint8_t areaId;
    DynamicAreaParamsG6 area;  /* offset 1 */
    TextParamsG6 text;         /* offset 42 */
    const char* fontName;      /* offset 73 */
    const char* content;       /* offset 81: GBK text, or the picture path */
} DynamicAreaItemG6;
ZMDUAL_STATIC_ASSERT(sizeof(DynamicAreaItemG6) == 89, "DynamicAreaItemG6 is 89 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(DynamicAreaItemG6, area) == 1, "DynamicAreaItemG6 area at 1");
ZMDUAL_STATIC_ASSERT(offsetof(DynamicAreaItemG6, text) == 42, "DynamicAreaItemG6 text at 42");
ZMDUAL_STATIC_ASSERT(offsetof(DynamicAreaItemG6, fontName) == 73, "DynamicAreaItemG6 fontName at 73");
ZMDUAL_STATIC_ASSERT(offsetof(DynamicAreaItemG6, content) == 81, "DynamicAreaItemG6 content at 81");

/* Frame of an area-information export: type (1: the PNG is loaded, packed
 * and sent; the byte is sent as the frame flag whatever it is), five frame
 * bytes (the fifth also the thickness t in pixels), a byte not read, the
 * PNG path. */
typedef struct DynamicFrameInfoG6 {
    uint8_t type;
    uint8_t bytes[5];     /* offset 1 */
    uint8_t unused;       /* offset 6 */
    const char* pngPath;  /* offset 7 */
} DynamicFrameInfoG6;
ZMDUAL_STATIC_ASSERT(sizeof(DynamicFrameInfoG6) == 15, "DynamicFrameInfoG6 is 15 bytes");
ZMDUAL_STATIC_ASSERT(offsetof(DynamicFrameInfoG6, pngPath) == 7, "DynamicFrameInfoG6 path at 7");

/* -- One area per call. The record: optionByte 0, optionWord 5, no program
 * list and optionByte2 1, or with a list optionByte2 0 (a count of 0 sends
 * noProgramList 1). Pages carry display bytes 0-8, the display byte is not
 * sent. -- */

/* A single-line text with display bytes 00 04 00 20 00 00 01, page width =
 * width (effect 4), colour 1, alignments 2 and 1. Ping failure: prints
 * "cmd_tcpPing run error..." and returns the ping's result. */
ZMDUAL_API int zmDual_dynamicArea_AddAreaTxt_6G(const char* pIP, int nPort, int colorMode, int areaId, int x,
                                                int y, int width, int height, const char* fontName, int fontSize,
                                                const char* text);
/* A text with the caller's area (its sound sent when enabled) and text
 * parameters. Returns 0 or -1 only: a failed ping, connection or send logs an
 * ERROR line ("cmd_tcpPing run error! ...", "oClient.init error! ...",
 * "send_recv_cmd_1K error! ...") and gives -1. */
ZMDUAL_API int zmDual_dynamicArea_AddAreaTxtDetails_6G(const char* pIP, int nPort, int colorMode, int areaId,
                                                       const DynamicAreaParamsG6* area,
                                                       const TextParamsG6* params, const char* fontName,
                                                       const char* text);
/* The same over a serial port; a speed index whose low byte is not 1 or 2
 * gives -1 at once. */
ZMDUAL_API int zmDual_dynamicArea_AddAreaTxtDetails_6G_Serial(const char* pSerialName, int nSpeedIndex,
                                                              int colorMode, int areaId,
                                                              const DynamicAreaParamsG6* area,
                                                              const TextParamsG6* params, const char* fontName,
                                                              const char* text);
/* With a program list of programCount ids (at most 512; NULL ids only with
 * a count of 0). Prints the card type after the ping; a failed ping prints
 * "cmd_tcpPing run error..." and gives -1. */
ZMDUAL_API int zmDual_dynamicArea_AddAreaTxtDetails_WithProgram_6G(const char* pIP, int nPort, int colorMode,
                                                                   int areaId, const DynamicAreaParamsG6* area,
                                                                   const TextParamsG6* params,
                                                                   const char* fontName, const char* text,
                                                                   int programCount, const uint16_t* programIds);
/* Serial: a speed index of 0 gives -1 at once; another bad index fails when
 * the port is set up (an ERROR line, -1). */
ZMDUAL_API int zmDual_dynamicArea_AddAreaTxtDetails_WithProgram_6G_Serial(
    const char* pSerialName, int nSpeedIndex, int colorMode, int areaId, const DynamicAreaParamsG6* area,
    const TextParamsG6* params, const char* fontName, const char* text, int programCount,
    const uint16_t* programIds);
/* A picture (PNG) scaled into the area: one page. Ping failure prints and
 * gives -1; the connection that carries the payload must identify the pinged
 * card's type, else "oClient.m_DeviceType != retdata.ControllerType \n" and
 * -99, nothing sent; a failed connection gives its own result. An exception
 * while paging gives -22, nothing sent. */
ZMDUAL_API int zmDual_dynamicArea_AddAreaPic_6G(const char* pIP, int nPort, int colorMode, int areaId, int x,
                                                int y, int width, int height, const DisplayParamsG6* display,
                                                const char* picturePath);
ZMDUAL_API int zmDual_dynamicArea_AddAreaPic_6G_Serial(const char* pSerialName, int nSpeedIndex, int colorMode,
                                                       int areaId, int x, int y, int width, int height,
                                                       const DisplayParamsG6* display, const char* picturePath);
/* With a program list (at most 512 ids). A failed ping logs
 * "cmd_tcpPing run error..." and gives -1. */
ZMDUAL_API int zmDual_dynamicArea_AddAreaPic_WithProgram_6G(const char* pIP, int nPort, int colorMode, int areaId,
                                                            int x, int y, int width, int height,
                                                            const DisplayParamsG6* display,
                                                            const char* picturePath, int programCount,
                                                            const uint16_t* programIds);
ZMDUAL_API int zmDual_dynamicArea_AddAreaPic_WithProgram_G6_Serial(const char* pSerialName, int nSpeedIndex,
                                                                   int colorMode, int areaId, int x, int y,
                                                                   int width, int height,
                                                                   const DisplayParamsG6* display,
                                                                   const char* picturePath, int programCount,
                                                                   const uint16_t* programIds);

/* -- Several areas in one command: count items (1-255), each its own area
 * with its id, geometry, sound (sent when its enable byte is 1) and pages;
 * the WithProgram forms give every area the same program list (NULL ids only
 * with a count of 0). A failed ping prints "cmd_tcpPing run error..." and
 * gives -1; a serial port that does not open logs an ERROR line and gives -1.
 * An id used twice gives -1, nothing sent. An exception gives -7. Only
 * zmDual_dynamicAreaS_AddTxtDetails_WithProgram_6G refuses a font name that
 * is empty or longer than 8 bytes (-5) and a text that is empty or 256 bytes
 * or longer (-6). -- */
ZMDUAL_API int zmDual_dynamicAreaS_AddTxtDetails_6G(const char* pIP, int nPort, int colorMode, int count,
                                                    const DynamicAreaItemG6* items);
ZMDUAL_API int zmDual_dynamicAreaS_AddTxtDetails_6G_Serial(const char* pSerialName, int nBaudRateIndex,
                                                           int colorMode, int count,
                                                           const DynamicAreaItemG6* items);
ZMDUAL_API int zmDual_dynamicAreaS_AddTxtDetails_WithProgram_6G(const char* pIP, int nPort, int colorMode,
                                                                int count, const DynamicAreaItemG6* items,
                                                                int programCount, const uint16_t* programIds);
ZMDUAL_API int zmDual_dynamicAreaS_AddTxtDetails_WithProgram_G6_Serial(const char* pSerialName,
                                                                       int nBaudRateIndex, int colorMode,
                                                                       int count, const DynamicAreaItemG6* items,
                                                                       int programCount,
                                                                       const uint16_t* programIds);
ZMDUAL_API int zmDual_dynamicAreaS_AddAreaPic_6G(const char* pIP, int nPort, int colorMode, int count,
                                                 const DynamicAreaItemG6* items);
ZMDUAL_API int zmDual_dynamicAreaS_AddAreaPic_6G_Serial(const char* pSerialName, int nBaudRateIndex,
                                                        int colorMode, int count, const DynamicAreaItemG6* items);
ZMDUAL_API int zmDual_dynamicAreaS_AddAreaPic_WithProgram_6G(const char* pIP, int nPort, int colorMode,
                                                             int count, const DynamicAreaItemG6* items,
                                                             int programCount, const uint16_t* programIds);
ZMDUAL_API int zmDual_dynamicAreaS_AddAreaPic_WithProgram_6G_Serial(const char* pSerialName, int nBaudRateIndex,
                                                                    int colorMode, int count,
                                                                    const DynamicAreaItemG6* items,
                                                                    int programCount,
                                                                    const uint16_t* programIds);

/* -- One area whose pages are count content items (texts and pictures, in
 * order; an item of another type adds none), rendered inside the frame
 * (x + t, y + t, width - 2t x height - 2t when the frame type is 1; a t with
 * 2t >= width or height gives -1 at once). The record keeps the full
 * rectangle and the caller's option bytes and program list (a count above 0
 * with NULL ids gives -1 after the pings, nothing sent). A TCP call makes
 * three connections (ping, ping, send), a serial call opens the port twice.
 * A frame PNG that does not load prints "Error: zm_dual_sdk Can't
 * create_from_png. file: %s \n" and gives -1; a count of 0 gives -1 after the
 * first ping. A DEBUG line "uWidth = W;  uHeight = H;  " goes to
 * "testDemoLog" (zmDual_dynamicArea_AddAreaInfos_6G adds "fontName = F; \r\n"
 * with a text first item's font, else "(null)"). A failed ping's result is
 * returned whole (a card code 0x8001 gives 32769), the send's as the section
 * head says; a failed send prints "Failed! oClient.send_recv_cmd!  nSendResult
 * = %d \r\n" (G6_Serial: "oSerialClient"); an exception gives -7. The pages are
 * rendered with dual-pixel value 2 (left in force), the V2 TCP form with the
 * value of zmDual_dynamicArea_SetDualPixel; the frame always with the latter.
 * items: an array of pointers, in the V2 forms an array of records. -- */
ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_6G(const char* pIP, int nPort, int colorMode, int areaId,
                                                  int optionByte, int optionWord, int noProgramList,
                                                  int programCount, const uint16_t* programIds, int optionByte2,
                                                  int x, int y, int width, int height,
                                                  const DynamicFrameInfoG6* frame, int count,
                                                  DynamicAreaInfo* const* items);
ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_G6_Serial(const char* pSerialName, int nSpeedIndex, int colorMode,
                                                         int areaId, int optionByte, int optionWord,
                                                         int noProgramList, int programCount,
                                                         const uint16_t* programIds, int optionByte2, int x, int y,
                                                         int width, int height, const DynamicFrameInfoG6* frame,
                                                         int count, DynamicAreaInfo* const* items);
/* With an area sound (NULL or enable byte not 1: none). */
ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_6G_V2(const char* pIP, int nPort, int colorMode, int areaId,
                                                     int optionByte, int optionWord, int noProgramList,
                                                     int programCount, const uint16_t* programIds,
                                                     int optionByte2, int x, int y, int width, int height,
                                                     const DynamicFrameInfoG6* frame, int count,
                                                     const DynamicAreaInfo* items, const AreaSoundInfo* sound);
ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_6G_V2_Serial(const char* pSerialName, int nSpeedIndex,
                                                            int colorMode, int areaId, int optionByte,
                                                            int optionWord, int noProgramList, int programCount,
                                                            const uint16_t* programIds, int optionByte2, int x,
                                                            int y, int width, int height,
                                                            const DynamicFrameInfoG6* frame, int count,
                                                            const DynamicAreaInfo* items);

/* ==== Clock and sensor areas: program exports ========================== */

/* Generation 5 (these also serve generation-6 clocks). Every export returns 0
 * or -1: -1 for an id with no area of the export's class (nothing printed),
 * a NULL record, or a value the area refuses; nothing is changed then. */

/* Content of the clock: content->font is a font family name (AddContent) or a
 * font file path (fontPath_); ChangeContent keeps the font. -1 also for a
 * shown date format outside 0-7 (0-8 on a generation-6 clock) or a shown time
 * format outside 0-5. */
ZMDUAL_API int zmDual_program_timeAreaAddContent(uint16_t areaId, const ClockContent* content);
ZMDUAL_API int zmDual_program_fontPath_timeAreaAddContent(uint16_t areaId,
                                                          const ClockContent* content);
ZMDUAL_API int zmDual_program_timeAreaChangeContent(uint16_t areaId, const ClockContent* content);
/* Preview of the clock at the current time into *out (zeroed first): page
 * count 1, the PNG bytes (owned by the area, valid until its next preview;
 * NULL when the length is 0). */
ZMDUAL_API int zmDual_program_timeAreaGetOnePage(uint16_t areaId, OnePageImage* out);
/* Analog clock: hands, dial style (0 lines, 1 dots, 2 circle and lines) and
 * dial colours. ChangeAnalogClock is the same call. */
ZMDUAL_API int zmDual_program_timeAreaAddAnalogClock(uint16_t areaId, const ClockHandsG5* hands,
                                                     int dialStyle, const ClockDialColors* colors);
ZMDUAL_API int zmDual_program_timeAreaChangeAnalogClock(uint16_t areaId,
                                                        const ClockHandsG5* hands, int dialStyle,
                                                        const ClockDialColors* colors);
/* Dial picture from a PNG file (read when the program is written or
 * previewed) or from PNG bytes kept by the area (-1 for NULL, length <= 0 or
 * bytes that are no readable PNG). RemoveDialPic stops drawing it. */
ZMDUAL_API int zmDual_program_timeAreaChangeDialPic(uint16_t areaId, const char* pngPath);
ZMDUAL_API int zmDual_program_timeAreaChangeDialPicAdd_G56(uint16_t areaId, const uint8_t* png,
                                                           int length);
ZMDUAL_API int zmDual_program_timeAreaRemoveDialPic(uint16_t areaId);

/* Generation-5 sensors. Display bytes one int each (low byte used); title GBK
 * (NULL or "": none); digit size in pixels; font file (NULL or "": the font
 * fontconfig gives for the default family); unit size as a percent of the
 * digit size. The glyph table is rendered now, with the screen settings now
 * set. -1 for a digit size or resulting unit size outside 1-255.
 * Temperature: display byte 1 chooses the unit, 0 Celsius, 1 Fahrenheit,
 * other none. */
ZMDUAL_API int zmDual_program_SetSensorAreaTemperature_G5(uint16_t areaId, int d0, int d1, int d2,
                                                          int d3, int d4, int d5, int d6, int d7,
                                                          int d8, const char* title, int digitSize,
                                                          const char* fontPath, int unitPercent);
ZMDUAL_API int zmDual_program_SetSensorAreaHumidity_G5(uint16_t areaId, int d0, int d1, int d2,
                                                       int d3, int d4, int d5, int d6,
                                                       const char* title, int digitSize,
                                                       const char* fontPath, int unitPercent);
ZMDUAL_API int zmDual_program_SetSensorAreaNoise_G5(uint16_t areaId, int d0, int d1, int d2,
                                                    int d3, int d4, int d5, int d6,
                                                    const char* title, int digitSize,
                                                    const char* fontPath, int unitPercent);

/* Generation 6. For an id with no generation-6 clock these print
 * "Error:program_<name without zmDual_program_>==>Can not find the area.please
 * check areaID.\n" and return -1, changing nothing; NULL records give -1. */

/* Battle time: set (the 9 bytes go to the card as given) and cancel. */
ZMDUAL_API int zmDual_program_timeAreaSetBattleTime_G6(uint16_t areaId,
                                                       const ClockBattleTime* battle);
ZMDUAL_API int zmDual_program_timeAreaCancleBattleTime_G6(uint16_t areaId);
/* Content, as the generation-5 forms (date format 8, the month name, too). */
ZMDUAL_API int zmDual_program_timeAreaAddContent_G6(uint16_t areaId, const ClockContent* content);
ZMDUAL_API int zmDual_program_fontPath_timeAreaAddContent_G6(uint16_t areaId,
                                                             const ClockContent* content);
ZMDUAL_API int zmDual_program_timeAreaChangeContent_G6(uint16_t areaId,
                                                       const ClockContent* content);
/* Analog clock with generation-6 hands; colours are converted for the screen
 * set now, so set the screen first. */
ZMDUAL_API int zmDual_program_timeAreaAddAnalogClock_G6(uint16_t areaId, const ClockHandsG6* hands,
                                                        int dialStyle,
                                                        const ClockDialColors* colors);
ZMDUAL_API int zmDual_program_timeAreaChangeAnalogClock_G6(uint16_t areaId,
                                                           const ClockHandsG6* hands,
                                                           int dialStyle,
                                                           const ClockDialColors* colors);
/* Counter mode: the counter record, the four unit words (GBK; NULL keeps the
 * clock's word) and the title text (GBK; NULL empty). -1, nothing changed, in
 * colour mode 4 (counters need colour modes 1-3). Its missing-area line is
 * "Error:zmDual_program_timeAreaAddCounterTimer_G6==>Can not find the area.
 * please check areaID.\n". */
ZMDUAL_API int zmDual_program_timeAreaAddCounterTimer_G6(uint16_t areaId,
                                                         const ClockCounter* counter,
                                                         const char* dayWord, const char* hourWord,
                                                         const char* minuteWord,
                                                         const char* secondWord,
                                                         const char* counterText);
ZMDUAL_API int zmDual_program_timeAreaChangeDialPic_G6(uint16_t areaId, const char* pngPath);
ZMDUAL_API int zmDual_program_timeAreaRemoveDialPic_G6(uint16_t areaId);

/* Generation-6 sensor of any type (0 temperature, 1 humidity, 2 noise, 3-4
 * particles, 5 wind direction, 6 wind speed, 7 pressure, 8 speed, 9 light,
 * 12 ions; others carry no glyphs). Steps in order, each failure returning at
 * once and keeping what the steps before it stored (the refused value itself
 * is never stored):
 *   no generation-6 sensor with the id: -2 (nothing printed);
 *   type, param1 and unitSelector stored;
 *   title (GBK, NULL empty) of 256 bytes or more: -3;
 *   font path of 256 bytes or more: -4 (NULL or "": the default family's file);
 *   digit size (its low byte) 0: -5;
 *   entry {entryD, entryC, entryA, entryB}, param3, param4 stored; limit (low
 *   byte) above 128: -7;
 *   value stored; unit size = digit size x unitPercent / 100 outside 1-100: -8;
 *   else 0. The glyphs are rendered when the program is written. */
ZMDUAL_API int zmDual_program_SetSensorArea_G6(uint16_t areaId, int sensorType, int param1,
                                               int unitSelector, const char* title,
                                               const char* fontPath, int digitSize, int entryA,
                                               int entryB, uint32_t entryC, int entryD,
                                               int param3, int param4, int limit, uint32_t value,
                                               int unitPercent);

/* ==== Relay server ====================================================== */

/* One card reachable through the relay: its barcode (zero-terminated unless it
 * has 16 characters) and its relay port. */
typedef struct CardListEntry {
    char barcode[16];
    int32_t port;
} CardListEntry;
ZMDUAL_STATIC_ASSERT(sizeof(CardListEntry) == 20, "CardListEntry is 20 bytes");

/* One relay per process: the servers share one running flag and one card list.
 * Opens the relay's listening port for cards on every interface and starts
 * accepting them; a non-zero handle, or 0 (port outside 1 to 65535, port
 * unusable). At most 256 card connections wait for identification at once; a
 * connection beyond them is closed as soon as it is accepted. */
ZMDUAL_API int zmDual_Start_Server(int port);
/* Stops every relay loop (stopping any handle stops every server) and joins the
 * accept thread of handle; 0, or -1 when every zmDual_Start_Server and
 * zmDual_InitSdk had already been balanced by a stop or a release. The result
 * does not tell whether handle named a server. */
ZMDUAL_API int zmDual_Stop_Server(int handle);
/* The relay port of the card with this barcode, or -1. */
ZMDUAL_API int zmDual_Get_Port_Barcode(const char* barcode);
/* Writes one entry per connected card in ascending barcode order and returns
 * their number; the array must hold one entry per connected card. With NULL,
 * writes nothing and returns the number connected now: allow for cards that
 * connect before the second call (a few spare entries, and call again when the
 * result fills the array). */
ZMDUAL_API int zmDual_Get_CardList(CardListEntry* entries);


#pragma pack(pop)

#ifdef __cplusplus
}
#endif

#endif /* ZM_SDK_DUAL_SERVER_H */

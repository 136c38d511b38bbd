/*
 * A plain C host program that uses only the installed header and library:
 * ping and identity, status, set the clock, write a file into the `ofs` store,
 * list the store, size and read the file back, compare, delete it.
 *
 *   host ADDRESS PORT        e.g. host 127.0.0.1 5005
 *
 * Exits 0 when every step succeeded. It writes a file "HOST" on the card:
 * point it at a card whose store you may change (or at zmdual-cardsim).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zm_sdk_dual_server.h>

#define FILE_SIZE 5000

static int failed;

static int check(const char* step, int rc) {
    printf("%-28s %s", step, rc == 0 ? "ok" : "FAILED");
    if (rc != 0) {
        printf(" (result %d)", rc);
        ++failed;
    }
    printf("\n");
    return rc == 0;
}

static void printName(const uint8_t* p) {
    int i;
    for (i = 0; i < 4; ++i) putchar(p[i] >= 0x20 && p[i] < 0x7F ? p[i] : '.');
}

int main(int argc, char** argv) {
    const char* ip;
    int port;
    ControllerInfo info;
    uint8_t status[61];
    uint8_t* data;
    uint8_t* back;
    OfsDirBlock dir;
    char sizeName[4];
    uint32_t announced;
    int i;

    if (argc != 3) {
        fprintf(stderr, "usage: %s ADDRESS PORT\n", argv[0]);
        return 2;
    }
    ip = argv[1];
    port = atoi(argv[2]);
    printf("zm_sdk_dual_server %d.%d.%d\n", ZMDUAL_VERSION_MAJOR, ZMDUAL_VERSION_MINOR,
           ZMDUAL_VERSION_PATCH);
    zmDual_InitSdk();

    memset(&info, 0, sizeof info);
    if (!check("ping and identity", zmDual_cmd_tcpPing(ip, port, &info))) {
        zmDual_ReleaseSdk();
        return 1;
    }
    printf("  controller type 0x%04X\n", info.ControllerType);

    memset(status, 0, sizeof status);
    check("controller status", zmDual_cmd_check_controllerStatus(ip, port, status));
    check("set the clock", zmDual_cmd_check_time(ip, port));

    data = (uint8_t*)malloc(FILE_SIZE);
    if (data == NULL) return 1;
    for (i = 0; i < FILE_SIZE; ++i) data[i] = (uint8_t)(i * 7 + (i >> 8));
    /* File type 1, flag 1, as the demo writes its files. */
    check("write file \"HOST\"", zmDual_cmd_ofsWriteFile(ip, port, "HOST", 1, FILE_SIZE, 1, data));

    /* Zero the block before the first read; free the table after each read. */
    memset(&dir, 0, sizeof dir);
    if (check("list the ofs store", zmDual_cmd_ofsReedDirBlock(ip, port, &dir))) {
        for (i = 0; i < dir.count; ++i) {
            OfsFileAttr attr;
            if (zmDual_cmd_getFileAttr(&dir, i, &attr) == 0) {
                printf("  \"");
                printName(attr.bytes);
                printf("\"\n");
            }
        }
    }
    zmDual_cmd_ofs_freeDirBlock(&dir);

    /* The length comes back in the 4 bytes of the name: pass a writable copy. */
    memcpy(sizeName, "HOST", 4);
    announced = 0;
    if (check("size the file", zmDual_cmd_ofsStartReedFile(ip, port, sizeName))) {
        memcpy(&announced, sizeName, 4); /* little-endian u32 */
        printf("  %lu bytes\n", (unsigned long)announced);
    }
    if (announced != FILE_SIZE) {
        printf("  the card announced %lu bytes, %d were written\n", (unsigned long)announced, FILE_SIZE);
        ++failed;
    } else {
        /* The card decides how many bytes arrive; one block of room beyond the
         * length keeps a card that sends more than it announced inside it. */
        back = (uint8_t*)calloc(announced + 1024u, 1);
        if (back != NULL && check("read the file back", zmDual_cmd_ofsReedFileBlock(ip, port, "HOST", back))) {
            if (memcmp(back, data, FILE_SIZE) == 0) {
                printf("  %d bytes, identical\n", FILE_SIZE);
            } else {
                printf("  the bytes read back differ\n");
                ++failed;
            }
        }
        free(back);
    }
    check("delete the file", zmDual_cmd_ofsDeleteFormatFile(ip, port, 1, "HOST"));

    free(data);
    zmDual_ReleaseSdk();
    if (failed == 0) {
        printf("all steps passed\n");
    } else {
        printf("%d step(s) failed\n", failed);
    }
    return failed == 0 ? 0 : 1;
}

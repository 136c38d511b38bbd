// The serial (`_uart`) exports against the simulated card on a pseudo-terminal:
// request bytes, chunked writes, block reads, the directory, the configuration
// file and the line speed.
#include <gtest/gtest.h>

#include <termios.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "PtyCard.h"
#include "zm_sdk_dual_server.h"

using cardsim::Bytes;
using cardsim::FileStores;

namespace {

uint32_t g_a, g_b, g_c;
uint8_t g_s;

struct SerialCase {
    const char* name;
    std::function<int(const char*)> call;
    uint8_t group, code;
    const char* data;
};

TEST(SerialCommands, EachCommandSendsItsDataBytes) {
    uint8_t table[49];
    for (int i = 0; i < 49; ++i) table[i] = static_cast<uint8_t>(i);
    const std::vector<SerialCase> cases = {
        {"coerceOnOff_uart", [](const char* p) { return zmDual_cmd_coerceOnOff_uart(p, kFastBaud, 0); }, 0xA2, 0x05,
         "00"},
        {"setBrightness_uart",
         [&](const char* p) { return zmDual_cmd_setBrightness_uart(p, kFastBaud, table); }, 0xA2, 0x07,
         "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F "
         "20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30"},
        {"uart_programLock",
         [](const char* p) { return zmDual_cmd_uart_programLock(p, kFastBaud, 1, 2, "P001", 0x01020304); }, 0xA2,
         0x0E, "01 02 50 30 30 31 04 03 02 01"},
        {"uart_programLock_6G (byte 6 is 0)",
         [](const char* p) { return zmDual_cmd_uart_programLock_6G(p, kFastBaud, 1, 2, "P001", 0x01020304); },
         0xA2, 0x0E, "01 02 50 30 30 31 00 04 03 02 01"},
        {"uart_ofsFormat", [](const char* p) { return zmDual_cmd_uart_ofsFormat(p, kFastBaud); }, 0xA1, 0x00, ""},
        {"uart_ofsStartFileTransf", [](const char* p) { return zmDual_cmd_uart_ofsStartFileTransf(p, kFastBaud); },
         0xA1, 0x08, ""},
        {"uart_ofsEndFileTransf", [](const char* p) { return zmDual_cmd_uart_ofsEndFileTransf(p, kFastBaud); },
         0xA1, 0x09, ""},
        {"uart_ofsDeleteFormatFile",
         [](const char* p) { return zmDual_cmd_uart_ofsDeleteFormatFile(p, kFastBaud, 1, "P001"); }, 0xA1, 0x01,
         "01 00 50 30 30 31"},
        {"uart_confDeleteFormatFile",
         [](const char* p) { return zmDual_cmd_uart_confDeleteFormatFile(p, kFastBaud, 2, "C000C001"); }, 0xA1,
         0x0A, "02 00 43 30 30 30 43 30 30 31"},
        {"uart_ofsGetMemoryVolume",
         [](const char* p) { return zmDual_cmd_uart_ofsGetMemoryVolume(p, kFastBaud, &g_a, &g_b); }, 0xA1, 0x12,
         ""},
        {"uart_ofsGetTransStatus",
         [](const char* p) { return zmDual_cmd_uart_ofsGetTransStatus(p, kFastBaud, &g_s, &g_a, &g_b, &g_c); },
         0xA1, 0x13, ""},
    };
    PtyCard card;
    ASSERT_TRUE(card.started) << card.pty.error();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        card.sim.clearRequests();
        EXPECT_EQ(c.call(card.path()), 0);
        auto sent = card.commands(c.group, c.code);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0].valid()) << sent[0].error;
        EXPECT_EQ(ToHex(sent[0].data), ToHex(HexBytes(c.data)));
        EXPECT_EQ(card.count(), 2u);  // the identification and the command
    }
}

TEST(SerialCommands, ClockAndLineSpeed) {
    PtyCard card;
    ASSERT_EQ(zmDual_cmd_check_time_uart(card.path(), 1), 0);
    termios t{};
    ASSERT_TRUE(card.pty.lineSettings(t));
    EXPECT_EQ(cfgetospeed(&t), B9600);
    auto sent = card.commands(0xA2, 0x02);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data.size(), 8u);

    card.sim.clearRequests();
    EXPECT_EQ(zmDual_cmd_check_time_uart(card.path(), 3), -1);
    EXPECT_EQ(card.count(), 0u);
    EXPECT_EQ(zmDual_cmd_check_time_uart("/dev/zmdual-no-such-port", kFastBaud), -1);
}

Bytes fileBytes(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
}

TEST(SerialFileStores, WritesAreChunkedForBothStores) {
    PtyCard card;
    ASSERT_EQ(zmDual_set_packetLen(100), 0);
    const Bytes file = fileBytes(250);
    ASSERT_EQ(zmDual_cmd_uart_ofsWriteFile(card.path(), kFastBaud, "S001", 2, 250, 1, file.data()), 0);
    EXPECT_EQ(chunksOf(card, 0x03), (std::vector<WriteChunk>{{0, 100, 0}, {100, 100, 0}, {200, 50, 1}}));
    zmDual_set_packetLen(900);

    const Bytes big = fileBytes(1001);
    ASSERT_EQ(zmDual_cmd_uart_confWriteFile(card.path(), kFastBaud, "S002", 2, 1001, 1, big.data()), 0);
    EXPECT_EQ(chunksOf(card, 0x0C), (std::vector<WriteChunk>{{0, 1000, 0}, {1000, 1, 1}}));
    card.stores([&](FileStores& fs) {
        EXPECT_EQ(fs.ofs.files["S001"].bytes, file);
        EXPECT_EQ(fs.conf.files["S002"].bytes, big);
        return 0;
    });
    EXPECT_EQ(zmDual_cmd_uart_ofsWriteFile(card.path(), kFastBaud, "S003", 2, 3, 1, file.data()), -1);
}

TEST(SerialFileStores, ReadsDirectoryAndStartRead) {
    PtyCard card;
    const Bytes file = fileBytes(100);
    card.stores([&](FileStores& fs) {
        fs.ofs.files["S010"].bytes = file;
        fs.ofs.files["S011"].bytes = fileBytes(5);
        fs.ofs.files["S012"].bytes = fileBytes(6);
        fs.conf.files["S020"].bytes = file;
        fs.readSchedule = {40, 40, 20};
        fs.dirEntriesPerBlock = 2;
        return 0;
    });
    std::vector<uint8_t> dest(200, 0xEE);
    ASSERT_EQ(zmDual_cmd_uart_ofsReedFileBlock(card.path(), kFastBaud, "S010", dest.data()), 0);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), dest.begin()));
    EXPECT_EQ(dest[100], 0xEE);
    EXPECT_EQ(card.commands(0xA1, 0x05).size(), 3u);
    std::fill(dest.begin(), dest.end(), 0xEE);
    ASSERT_EQ(zmDual_cmd_uart_confReedFileBlock(card.path(), kFastBaud, "S020", dest.data()), 0);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), dest.begin()));

    OfsDirBlock block{0, 0, nullptr};
    ASSERT_EQ(zmDual_cmd_uart_ofsReedDirBlock(card.path(), kFastBaud, &block), 0);
    EXPECT_EQ(+block.count, 3);
    OfsFileAttr attr;
    ASSERT_EQ(zmDual_cmd_getFileAttr(&block, 2, &attr), 0);
    EXPECT_EQ(ToHex(attr.bytes, 9), "53 30 31 32 00 06 00 00 00");
    EXPECT_EQ(zmDual_cmd_uart_ofsFreeDirBlock(&block), 0);

    char name[4] = {'S', '0', '1', '0'};
    ASSERT_EQ(zmDual_cmd_uart_ofsStartReedFile(card.path(), kFastBaud, name), 0);
    EXPECT_EQ(ToHex(reinterpret_cast<uint8_t*>(name), 4), "64 00 00 00");
    char confName[4] = {'S', '0', '2', '0'};
    uint32_t type = 9, flag = 9;
    ASSERT_EQ(zmDual_cmd_uart_confStartReedFile(card.path(), kFastBaud, confName, &type, &flag), 0);
    EXPECT_EQ(ToHex(reinterpret_cast<uint8_t*>(confName), 4), "64 00 00 00");
}

TEST(SerialFileStores, ConfigurationFileCarriesItsCrc) {
    PtyCard card(cardsim::Identity::gen5());
    ConfigFileG5 config;
    for (int i = 0; i < 36; ++i) config.config[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(zmDual_cmd_uart_sendConfigFile(card.path(), kFastBaud, &config), 0);
    EXPECT_EQ(ToHex(reinterpret_cast<uint8_t*>(&config) + 36, 2), "EF 57");
    EXPECT_EQ(ToHex(card.commands(0xA1, 0x0B).at(0).data), "43 30 30 30 01 26 00 00 00 01 22 23 EF 57");
    EXPECT_EQ(card.commands(0xA1, 0x0C).at(0).data.size(), 47u);
}

}  // namespace

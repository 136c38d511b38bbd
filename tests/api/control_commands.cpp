// Control and query exports against the simulated card over loopback TCP:
// the request data of every command (worked out by hand), the answer copies
// and their truncation, the raw exchanges and the identification gate.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "LoopbackCard.h"
#include "cardsim/Codec.h"
#include "zm_sdk_dual_server.h"

using cardsim::Answer;
using cardsim::Bytes;
using cardsim::Identity;
using cardsim::Match;

namespace {

// One row of the request table: a call with fixed arguments and the command it must put on the
// wire. The address and port are passed in at run time because every test card has its own port.
struct RequestCase {
    const char* name;
    std::function<int(const char*, int)> call;
    uint8_t group;
    uint8_t code;
    const char* data;  // hex of the request data
};

// Plain decimal numbers, four per table entry. The export sends them as BCD, so 30 leaves as 0x30
// and 22 as 0x22, which is why the expected hex reads like the decimal source.
const uint8_t kTiming1[] = {7, 30, 22, 5};
const uint8_t kTiming2[] = {0, 0, 23, 59, 12, 45, 6, 9};
// Eleven different values, so a swapped, repeated or dropped byte changes the expected data.
const uint8_t kTimingReset[11] = {0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA};
const uint8_t kFirmware[4] = {0xDE, 0xAD, 0xBE, 0xEF};

// Shared targets for answers that the request tests do not look at. Being globals, they can be
// used by lambdas without captures. The buffer is larger than the 1024 bytes that the biggest
// answer copy in copyCases may take.
uint8_t g_buf[2048];
uint32_t g_u32a, g_u32b, g_u32c;
uint8_t g_u8;

// Many arguments are deliberately wider than their field on the wire, so the rows also pin down
// the truncation: 0x101 leaves as 01, 0x1FF as FF. Wider fields go low byte first: 0x10203 in two
// bytes is 03 02, and 0x01020304 in four is 04 03 02 01.
std::vector<RequestCase> requestCases() {
    return {
        {"sysReset", [](const char* ip, int p) { return zmDual_cmd_sysReset(ip, p); }, 0xA2, 0x01, ""},
        {"coerceOnOff", [](const char* ip, int p) { return zmDual_cmd_coerceOnOff(ip, p, 0x101); }, 0xA2, 0x05, "01"},
        {"timingOnOff none", [](const char* ip, int p) { return zmDual_cmd_timingOnOff(ip, p, 0, nullptr); },
         0xA2, 0x06, "00"},
        {"timingOnOff one", [](const char* ip, int p) { return zmDual_cmd_timingOnOff(ip, p, 1, kTiming1); },
         0xA2, 0x06, "01 07 30 22 05"},
        {"timingOnOff two", [](const char* ip, int p) { return zmDual_cmd_timingOnOff(ip, p, 2, kTiming2); },
         0xA2, 0x06, "02 00 00 23 59 12 45 06 09"},
        {"cancelTimingOnOff", [](const char* ip, int p) { return zmDual_cmd_cancelTimingOnOff(ip, p); },
         0xA2, 0x08, ""},
        {"screenLock", [](const char* ip, int p) { return zmDual_cmd_screenLock(ip, p, 1, 0x1FF); }, 0xA2, 0x0D,
         "01 FF"},
        {"programLock",
         [](const char* ip, int p) { return zmDual_cmd_programLock(ip, p, 1, 2, "P001", 0x01020304); }, 0xA2,
         0x0E, "01 02 50 30 30 31 04 03 02 01"},
        {"setPassword",
         [](const char* ip, int p) {
             // Six characters of each password travel back to back. The NUL that ends each literal
             // is not part of the request data.
             return zmDual_cmd_setPassword(ip, p, reinterpret_cast<const uint8_t*>("123456"),
                                           reinterpret_cast<const uint8_t*>("abcdef"));
         },
         0xA2, 0x10, "31 32 33 34 35 36 61 62 63 64 65 66"},
        {"deletePassword",
         [](const char* ip, int p) {
             return zmDual_cmd_deletePassword(ip, p, reinterpret_cast<const uint8_t*>("123456"));
         },
         0xA2, 0x11, "31 32 33 34 35 36"},
        {"setDelayTime", [](const char* ip, int p) { return zmDual_cmd_setDelayTime(ip, p, 0x10203); }, 0xA2,
         0x12, "03 02"},
        {"setBtnFunc", [](const char* ip, int p) { return zmDual_cmd_setBtnFunc(ip, p, 0x1234); }, 0xA2, 0x13,
         "34 00 00 00 00 00"},
        {"setTimingReset", [](const char* ip, int p) { return zmDual_cmd_setTimingReset(ip, p, kTimingReset); },
         0xA2, 0x14, "B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 BA"},
        {"setDispMode", [](const char* ip, int p) { return zmDual_cmd_setDispMode(ip, p, 7); }, 0xA2, 0x15,
         "07 00 00 00 00 00"},
        {"setSpeedAdjust", [](const char* ip, int p) { return zmDual_cmd_setSpeedAdjust(ip, p, 0xABCD); }, 0xA2,
         0x1A, "CD AB"},
        {"setScreenAddress", [](const char* ip, int p) { return zmDual_cmd_setScreenAddress(ip, p, 0x12345); },
         0xA2, 0x1B, "45 23"},
        {"SetExternalRelay", [](const char* ip, int p) { return zmDual_cmd_SetExternalRelay(ip, p, 0x1FF); },
         0xA2, 0x32, "FF 00"},
        {"setGlobalVolume", [](const char* ip, int p) { return zmDual_cmd_setGlobalVolume(ip, p, 3, 9); }, 0xA2,
         0x35, "03 00*10 09"},
        {"firmwareActivate", [](const char* ip, int p) { return zmDual_cmd_firmwareActivate(ip, p, kFirmware); },
         0xA2, 0x03, "DE AD BE EF"},
        {"readControllerID", [](const char* ip, int p) { return zmDual_cmd_readControllerID(ip, p, g_buf); },
         0xA2, 0x0A, ""},
        {"check_controllerStatus",
         [](const char* ip, int p) { return zmDual_cmd_check_controllerStatus(ip, p, g_buf); }, 0xA2, 0x0F, ""},
        {"battieTime", [](const char* ip, int p) { return zmDual_cmd_battieTime(ip, p, 0x103, g_buf); }, 0xA2,
         0x17, "03"},
        {"getStopwatch", [](const char* ip, int p) { return zmDual_cmd_getStopwatch(ip, p, 5, g_buf); }, 0xA2,
         0x18, "05"},
        {"getSensorBrightnessValue",
         [](const char* ip, int p) { return zmDual_cmd_getSensorBrightnessValue(ip, p, g_buf); }, 0xA2, 0x19, ""},
        {"tcpNetworkSearch_6G", [](const char* ip, int p) { return zmDual_cmd_tcpNetworkSearch_6G(ip, p, g_buf); },
         0xA4, 0x03, ""},
        {"ofsFormat", [](const char* ip, int p) { return zmDual_cmd_ofsFormat(ip, p); }, 0xA1, 0x00, ""},
        {"ofsStartFileTransf", [](const char* ip, int p) { return zmDual_cmd_ofsStartFileTransf(ip, p); }, 0xA1,
         0x08, ""},
        {"ofsEndFileTransf", [](const char* ip, int p) { return zmDual_cmd_ofsEndFileTransf(ip, p); }, 0xA1, 0x09,
         ""},
        {"ofsDeleteFormatFile none",
         [](const char* ip, int p) { return zmDual_cmd_ofsDeleteFormatFile(ip, p, 0, nullptr); }, 0xA1, 0x01,
         "00 00"},
        {"ofsDeleteFormatFile two",
         [](const char* ip, int p) { return zmDual_cmd_ofsDeleteFormatFile(ip, p, 2, "P001P002"); }, 0xA1, 0x01,
         "02 00 50 30 30 31 50 30 30 32"},
        {"confDeleteFormatFile two (whole last name)",
         [](const char* ip, int p) { return zmDual_cmd_confDeleteFormatFile(ip, p, 2, "C000C001"); }, 0xA1, 0x0A,
         "02 00 43 30 30 30 43 30 30 31"},
        {"ofsGetMemoryVolume",
         [](const char* ip, int p) { return zmDual_cmd_ofsGetMemoryVolume(ip, p, &g_u32a, &g_u32b); }, 0xA1, 0x12,
         ""},
        {"ofsGetTransStatus",
         [](const char* ip, int p) {
             return zmDual_cmd_ofsGetTransStatus(ip, p, &g_u8, &g_u32a, &g_u32b, &g_u32c);
         },
         0xA1, 0x13, ""},
    };
}

// The parameter is the controller type, handed to Identity::forType, so the whole request table
// runs once per card generation.
class RequestBytes : public ::testing::TestWithParam<uint16_t> {};

TEST_P(RequestBytes, EachCommandSendsItsDataBytes) {
    LoopbackCard card(Identity::forType(GetParam()));
    ASSERT_TRUE(card.started);
    for (const auto& c : requestCases()) {
        SCOPED_TRACE(c.name);
        // The card lives through the whole table, so its record is emptied before each row;
        // otherwise the counts below would add up over the rows.
        card.sim.clearRequests();
        EXPECT_EQ(c.call(kLoopback, card.port()), 0);
        auto sent = card.commands();
        // Has to be an ASSERT, since the lines below index sent[0].
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].group, c.group);
        EXPECT_EQ(sent[0].code, c.code);
        // The frame version follows the card type found by the identification: 5 for type 0x0051,
        // 7 for 0x0062. The command data are the same for both.
        EXPECT_EQ(sent[0].version, GetParam() == 0x0051 ? 5 : 7);
        EXPECT_TRUE(sent[0].valid()) << sent[0].error;
        // Both sides go through ToHex, so the spacing used in the table does not matter and a
        // failure prints readable bytes.
        EXPECT_EQ(ToHex(sent[0].data), ToHex(HexBytes(c.data)));
        // Every call identifies the card anew; nothing learned in an earlier row is reused. The
        // search is counted apart from the commands, which is why both counts are 1.
        EXPECT_EQ(card.searches(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, RequestBytes, ::testing::Values(0x0051, 0x0062));

TEST(ControlCommands, BrightnessTableTravelsUnchanged) {
    LoopbackCard card;
    uint8_t table[49];
    // Gives 0xC0 to 0xF0, 49 distinct values without wrap-around, so any reordering or conversion
    // of the table would show.
    for (int i = 0; i < 49; ++i) table[i] = static_cast<uint8_t>(0xC0 + i);
    ASSERT_EQ(zmDual_cmd_setBrightness(kLoopback, card.port(), table), 0);
    auto sent = card.commands(0xA2, 0x07);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data, Bytes(table, table + 49));
    // Checks the other end as well: the simulated card must have stored the same 49 bytes, not
    // merely received them.
    EXPECT_EQ(card.settings([](cardsim::CardSettings& s) { return s.brightness; }), Bytes(table, table + 49));
}

// Both clock stamps around the call are acceptable: the second may tick.
Bytes bcdStamp(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    // Packs a number from 0 to 99 into two decimal digits: 59 gives 5 * 16 + 9 = 0x59.
    auto b = [](int v) { return static_cast<uint8_t>((v / 10) * 16 + v % 10); };
    int year = tm.tm_year + 1900;
    // The year is split with its lower half first, so 2021 becomes 21 20. The month needs + 1
    // because tm_mon counts from 0; tm_wday is used as it is, with Sunday as 0.
    return {b(year % 100), b(year / 100), b(tm.tm_mon + 1), b(tm.tm_mday), b(tm.tm_hour), b(tm.tm_min),
            b(tm.tm_sec), b(tm.tm_wday)};
}

TEST(ControlCommands, CheckTimeSendsTheLocalClockInBcd) {
    LoopbackCard card;
    std::time_t before = std::time(nullptr);
    ASSERT_EQ(zmDual_cmd_check_time(kLoopback, card.port()), 0);
    std::time_t after = std::time(nullptr);
    auto sent = card.commands(0xA2, 0x02);
    ASSERT_EQ(sent.size(), 1u);
    bool matches = false;
    // Tries every second from before to after the call, so a clock tick during the exchange cannot
    // fail the test.
    for (std::time_t t = before; t <= after; ++t) matches = matches || sent[0].data == bcdStamp(t);
    EXPECT_TRUE(matches) << ToHex(sent[0].data);
}

TEST(ControlCommands, TimingTableOfMoreThanSeventeenEntriesIsRefusedUnsent) {
    LoopbackCard card;
    // Room for 18 entries, one more than is accepted, so the first refused count still describes
    // memory that exists.
    uint8_t table[18 * 4] = {};
    // The whole count is looked at: 256 is no empty table, 273 no table of 17.
    for (int count : {18, 256, 273, -256, -1, INT_MAX, INT_MIN}) {
        EXPECT_EQ(zmDual_cmd_timingOnOff(kLoopback, card.port(), count, table), -1) << count;
    }
    // No connection was accepted during the refused calls, so the check comes before even the
    // identification.
    EXPECT_EQ(card.server.accepted(), 0u);
    EXPECT_EQ(zmDual_cmd_timingOnOff(kLoopback, card.port(), 17, table), 0);
    auto sent = card.commands(0xA2, 0x06);
    ASSERT_EQ(sent.size(), 1u);
    // One count byte and 17 entries of 4 bytes: 1 + 17 * 4 = 69. This also shows that 17 itself is
    // still allowed.
    EXPECT_EQ(sent[0].data.size(), 69u);
}

TEST(ControlCommands, NullArgumentsAreRefusedBeforeConnecting) {
    LoopbackCard card;
    const int p = card.port();
    EXPECT_EQ(zmDual_cmd_sysReset(nullptr, p), -1);
    EXPECT_EQ(zmDual_cmd_setBrightness(kLoopback, p, nullptr), -1);
    EXPECT_EQ(zmDual_cmd_programLock(kLoopback, p, 1, 2, nullptr, 0), -1);
    EXPECT_EQ(zmDual_cmd_readControllerID(kLoopback, p, nullptr), -1);
    EXPECT_EQ(zmDual_cmd_tcpPing(kLoopback, p, nullptr), -1);
    EXPECT_EQ(zmDual_cmd_timingOnOff(kLoopback, p, 1, nullptr), -1);
    // One counter covers all the calls above: a single export that connected before checking its
    // pointers would make it non-zero.
    EXPECT_EQ(card.server.accepted(), 0u);
}

// ---- answers ---------------------------------------------------------------

struct CopyCase {
    const char* name;
    // Unlike in RequestCase, the caller supplies the answer buffer, so that the test can place
    // guard bytes behind the permitted length.
    std::function<int(const char*, int, uint8_t*)> call;
    uint8_t group, code;
    // The most bytes the export may copy for this command. The caller's buffer length is never
    // passed, so this number is the size a caller has to provide.
    size_t room;
};

std::vector<CopyCase> copyCases() {
    return {
        {"readControllerID", [](const char* ip, int p, uint8_t* b) { return zmDual_cmd_readControllerID(ip, p, b); },
         0xA2, 0x0A, 8},
        {"check_controllerStatus",
         [](const char* ip, int p, uint8_t* b) { return zmDual_cmd_check_controllerStatus(ip, p, b); }, 0xA2,
         0x0F, 61},
        {"tcpNetworkSearch_6G",
         [](const char* ip, int p, uint8_t* b) { return zmDual_cmd_tcpNetworkSearch_6G(ip, p, b); }, 0xA4, 0x03,
         342},
        {"getStopwatch", [](const char* ip, int p, uint8_t* b) { return zmDual_cmd_getStopwatch(ip, p, 1, b); },
         0xA2, 0x18, 1024},
        {"getSensorBrightnessValue",
         [](const char* ip, int p, uint8_t* b) { return zmDual_cmd_getSensorBrightnessValue(ip, p, b); }, 0xA2,
         0x19, 1024},
    };
}

// Steps by 7 modulo 256. As 7 is odd, the values repeat only after 256 bytes, so a copy shifted by
// a few bytes does not match.
Bytes pattern(size_t n, uint8_t first) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + i * 7);
    return b;
}

TEST(AnswerCopies, FittingAnswersAreCopiedLongerOnesCutWithResultOne) {
    LoopbackCard card;
    for (const auto& c : copyCases()) {
        SCOPED_TRACE(c.name);
        // Lengths on both sides of the limit: for a room of 8 these are 5, 8, 9 and 48. The step
        // from 8 to 9 is where the result changes from 0 to 1.
        for (size_t sentLen : {c.room - 3, c.room, c.room + 1, c.room + 40}) {
            SCOPED_TRACE(sentLen);
            Bytes answer = pattern(sentLen, 0x21);
            card.sim.setAnswer(c.group, c.code, Answer::data(answer));
            std::vector<uint8_t> buf(c.room + 16, 0xEE);
            const int rc = c.call(kLoopback, card.port(), buf.data());
            const size_t copied = std::min(sentLen, c.room);
            EXPECT_EQ(rc, sentLen > c.room ? 1 : 0);
            EXPECT_TRUE(std::equal(answer.begin(), answer.begin() + copied, buf.begin()));
            // Covers two things at once: nothing is written past the room, and a short answer
            // leaves the rest of the buffer untouched instead of zeroing it. An answer of 5 bytes
            // into a room of 8 keeps three bytes of 0xEE.
            for (size_t i = copied; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xEE) << "byte " << i;
        }
    }
}

TEST(AnswerCopies, RefusalReturnsTheCardsErrorCodeAndCopiesNothing) {
    LoopbackCard card;
    // An error code with two different non-zero bytes shows that the full 16-bit value is
    // returned, in the right byte order.
    card.sim.setAnswer(0xA2, 0x0A, Answer::refuse(0x0102));
    uint8_t id[8];
    std::memset(id, 0xEE, sizeof id);
    EXPECT_EQ(zmDual_cmd_readControllerID(kLoopback, card.port(), id), 0x0102);
    for (uint8_t b : id) EXPECT_EQ(b, 0xEE);
}

// The ping test below compares the record byte for byte with the card's answer, which works only
// while the members sit at the offsets of the wire layout. Padding inserted by the compiler would
// shift them and fail here first.
TEST(Ping, IdentityFieldsSitAtTheirOffsets) {
    EXPECT_EQ(offsetof(ControllerInfo, ControllerType), 0u);
    EXPECT_EQ(offsetof(ControllerInfo, barcodeFlag), 30u);
    EXPECT_EQ(offsetof(ControllerInfo, barcode), 31u);
    EXPECT_EQ(offsetof(ControllerInfo, cardData2), 47u);
    EXPECT_EQ(offsetof(RawCommand, dataLen), 2u);
}

TEST(Ping, FillsTheIdentityRecordAndZeroesWhatTheCardDidNotSend) {
    LoopbackCard card;
    ControllerInfo info;
    // Filled with a non-zero value so that a byte the export leaves alone cannot pass for one it
    // cleared.
    std::memset(&info, 0xEE, sizeof info);
    ASSERT_EQ(zmDual_cmd_tcpPing(kLoopback, card.port(), &info), 0);
    const Bytes expected = card.sim.identity().searchAnswerData();
    ASSERT_EQ(expected.size(), 52u);
    EXPECT_EQ(Bytes(reinterpret_cast<uint8_t*>(&info), reinterpret_cast<uint8_t*>(&info) + 52), expected);
    // The unary plus hands over a promoted copy of the value; EXPECT_EQ would otherwise bind a
    // reference to the member itself.
    EXPECT_EQ(+info.ControllerType, 0x0062);

    // Thirty bytes cover offsets 0 to 29, so barcodeFlag at offset 30 is the first member not
    // sent. Everything from there to byte 51 must read 0, unlike the plain answer copies, which
    // leave the remainder alone.
    card.scriptPingAnswer(Answer::data(pattern(30, 0x01)));
    std::memset(&info, 0xEE, sizeof info);
    ASSERT_EQ(zmDual_cmd_tcpPing(kLoopback, card.port(), &info), 0);
    const auto* raw = reinterpret_cast<const uint8_t*>(&info);
    EXPECT_EQ(Bytes(raw, raw + 30), pattern(30, 0x01));
    for (int i = 30; i < 52; ++i) EXPECT_EQ(raw[i], 0) << "byte " << i;
}

// The zeroing of unsent bytes belongs to a successful answer. After a refusal the caller still has
// the former contents and gets the card's code as the result.
TEST(Ping, RefusalLeavesTheRecordAsItWas) {
    LoopbackCard card;
    card.scriptPingAnswer(Answer::refuse(5));
    ControllerInfo info;
    std::memset(&info, 0xEE, sizeof info);
    EXPECT_EQ(zmDual_cmd_tcpPing(kLoopback, card.port(), &info), 5);
    const auto* raw = reinterpret_cast<const uint8_t*>(&info);
    for (int i = 0; i < 52; ++i) EXPECT_EQ(raw[i], 0xEE);
}

TEST(BatteryTime, ConvertsTheBcdAnswerToPlainNumbers) {
    LoopbackCard card;
    card.sim.setAnswer(0xA2, 0x17, Answer::data(HexBytes("21 20 12 31 23 59 58")));
    uint8_t out[20];
    std::memset(out, 0xEE, sizeof out);
    ASSERT_EQ(zmDual_cmd_battieTime(kLoopback, card.port(), 0, out), 0);
    // The year arrives as 21 20, meaning 2021 = 0x07E5, and is stored low byte first as E5 07. The
    // other five bytes convert singly: BCD 31 becomes 0x1F and BCD 59 becomes 0x3B.
    EXPECT_EQ(ToHex(out, 7), ToHex(HexBytes("E5 07 0C 1F 17 3B 3A")));
    for (int i = 7; i < 20; ++i) EXPECT_EQ(out[i], 0xEE) << "byte " << i;
}

// ---- raw exchanges -----------------------------------------------------------

// The frame's bytes as they are, with their own length.
int sendFrame(LoopbackCard& card, const Bytes& frame, uint8_t* answer, int* len) {
    return zmDual_Net_SendRecvData(kLoopback, card.port(), frame.data(), static_cast<int>(frame.size()), 0, answer,
                                   len);
}

TEST(RawSendRecv, BytesGoOutUnframedAndTheAnswerComesBack) {
    LoopbackCard card;
    const Bytes frame = cardsim::encodeSearchRequest(2);
    uint8_t answer[1024];
    // A value that no call in these tests reports, so a later 0 or positive length proves that the
    // export wrote it.
    int len = -7;
    ASSERT_EQ(sendFrame(card, frame, answer, &len), 0);
    auto all = card.sim.requests();
    ASSERT_EQ(all.size(), 2u);  // the identification, then our bytes
    EXPECT_EQ(all[1].wire, frame);
    // The length counts the whole answer as it was on the wire, framing included, not just its
    // data part.
    ASSERT_EQ(static_cast<size_t>(len), all[1].answer.size());
    EXPECT_EQ(Bytes(answer, answer + len), all[1].answer);
}

TEST(RawSendRecv, FailuresLeaveTheLengthAtZero) {
    LoopbackCard card;
    const Bytes frame = cardsim::encodeSearchRequest(2);
    uint8_t answer[1024];
    int len = -7;
    // A negative length is refused before connecting, yet the length output has already been set
    // to 0.
    EXPECT_EQ(zmDual_Net_SendRecvData(kLoopback, card.port(), frame.data(), -1, 0, answer, &len), -1);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(card.server.accepted(), 0u);

    // The identification is answered normally, our frame with a wrong end byte.
    card.sim.injectFault(Match::command(0xA2, 0x00), cardsim::Fault{}, 1);
    // Both faults match the same command with a count of 1 and are used up in the order of
    // injection: the identification takes the plain one, the caller's frame the one with the wrong
    // end byte. Swapping them would break the identification instead.
    card.sim.injectFault(Match::command(0xA2, 0x00), cardsim::Fault::wrongEnd(), 1);
    len = -7;
    EXPECT_EQ(sendFrame(card, frame, answer, &len), -1);
    EXPECT_EQ(len, 0);

    card.server.stop();
    len = -7;
    EXPECT_EQ(sendFrame(card, frame, answer, &len), -1);
    EXPECT_EQ(len, 0);
}

TEST(RawSendRecv, OneReceiveTakesAtMost1024Bytes) {
    LoopbackCard card;
    const Bytes frame = cardsim::encodeSearchRequest(2);
    // An answer of more than 1024 wire bytes: the first 1024 do not end with the end byte.
    card.scriptPingAnswer(Answer::data(Bytes(1100, 0x11)));
    std::vector<uint8_t> answer(1200, 0xEE);
    int len = -7;
    EXPECT_EQ(sendFrame(card, frame, answer.data(), &len), -1);
    EXPECT_EQ(len, 0);
    // Bytes below 1024 are not checked, because a failed exchange may have written there although
    // the reported length is 0. Only the part beyond the receive limit has to stay untouched.
    for (size_t i = 1024; i < answer.size(); ++i) ASSERT_EQ(answer[i], 0xEE) << "byte " << i;
}

// Builds the variable-length record the raw export expects: the fixed header with the data
// directly behind it in one block. dataLen has 16 bits, so data must stay below 65536 bytes for
// the length to be true.
std::vector<uint8_t> rawCommand(uint8_t group, uint8_t code, const Bytes& data) {
    std::vector<uint8_t> rec(sizeof(RawCommand) + data.size());
    auto* cmd = reinterpret_cast<RawCommand*>(rec.data());
    cmd->group = group;
    cmd->code = code;
    cmd->dataLen = static_cast<uint16_t>(data.size());
    std::copy(data.begin(), data.end(), rec.begin() + sizeof(RawCommand));
    return rec;
}

// The record rec (a RawCommand and its data) as one command exchange.
int sendCommand(LoopbackCard& card, std::vector<uint8_t>& rec, uint8_t* answer, int* len) {
    return zmDual_NetData_SendRecv(kLoopback, card.port(), reinterpret_cast<RawCommand*>(rec.data()), 0, 0, answer,
                                   len);
}

TEST(RawCommandExchange, ReportsTheDataBytesCopied) {
    LoopbackCard card;
    uint8_t answer[1100];
    int len = -7;
    auto rec = rawCommand(0xA2, 0x0D, HexBytes("01 02"));
    EXPECT_EQ(sendCommand(card, rec, answer, &len), 0);
    EXPECT_EQ(len, 0) << "an acknowledgement copies nothing";
    EXPECT_EQ(ToHex(card.commands(0xA2, 0x0D).at(0).data), "01 02");

    // No answer is scripted for this command, so the 8 bytes come from the card's built-in reply.
    rec = rawCommand(0xA2, 0x0A, {});
    ASSERT_EQ(sendCommand(card, rec, answer, &len), 0);
    EXPECT_EQ(len, 8);

    card.sim.injectFault(Match::command(0xA2, 0x0A), cardsim::Fault::scrambled(0x42), 1);
    len = -7;
    ASSERT_EQ(sendCommand(card, rec, answer, &len), 0);
    EXPECT_EQ(len, 8) << "a scrambled data answer still counts its bytes";

    // A refusal with error code 1 returns 1 like a cut answer, but copies nothing.
    card.sim.scriptAnswer(Match::command(0xA2, 0x0A), Answer::refuse(1), 1);
    len = -7;
    EXPECT_EQ(sendCommand(card, rec, answer, &len), 1);
    // The length is what separates the two meanings of result 1: 0 bytes for a refusal with code
    // 1, 1024 for the cut answer below.
    EXPECT_EQ(len, 0);

    card.sim.setAnswer(0xA2, 0x40, Answer::data(pattern(1100, 3)));
    rec = rawCommand(0xA2, 0x40, {});
    EXPECT_EQ(sendCommand(card, rec, answer, &len), 1);
    // 1100 bytes were sent and 1024 copied; the length reports the copied part, not the size of
    // the card's answer.
    EXPECT_EQ(len, 1024);
    EXPECT_TRUE(std::equal(answer, answer + 1024, pattern(1100, 3).begin()));
}

TEST(RawCommandExchange, ACommandTooLongForAFrameIsRefusedUnsent) {
    LoopbackCard card;
    // 40000 still fits the 16-bit dataLen, so the record itself is consistent and the refusal
    // comes from the frame limit, not from a wrapped length.
    auto rec = rawCommand(0xA2, 0x40, Bytes(40000, 0x11));
    uint8_t answer[1024];
    int len = -7;
    EXPECT_EQ(sendCommand(card, rec, answer, &len), -1);
    EXPECT_EQ(len, 0);
    EXPECT_TRUE(card.commands().empty());
}

// ---- identification --------------------------------------------------------

std::vector<std::pair<const char*, std::function<int(const char*, int)>>> gatedCalls() {
    // A sample of different kinds of export: a plain command, one with a computed body, one with
    // an answer, two file calls and the raw exchange. Both identification tests run the same list,
    // so a new kind of export belongs here.
    return {
        {"sysReset", [](const char* ip, int p) { return zmDual_cmd_sysReset(ip, p); }},
        {"check_time", [](const char* ip, int p) { return zmDual_cmd_check_time(ip, p); }},
        {"readControllerID", [](const char* ip, int p) { return zmDual_cmd_readControllerID(ip, p, g_buf); }},
        {"ofsWriteFile",
         [](const char* ip, int p) {
             return zmDual_cmd_ofsWriteFile(ip, p, "P001", 1, 8, 1, reinterpret_cast<const uint8_t*>("12345678"));
         }},
        {"ofsReedDirBlock",
         [](const char* ip, int p) {
             OfsDirBlock b{0, 0, nullptr};
             return zmDual_cmd_ofsReedDirBlock(ip, p, &b);
         }},
        {"NetData_SendRecv",
         [](const char* ip, int p) {
             auto rec = rawCommand(0xA2, 0x01, {});
             int len = 0;
             return zmDual_NetData_SendRecv(ip, p, reinterpret_cast<RawCommand*>(rec.data()), 0, 0, g_buf, &len);
         }},
    };
}

TEST(Identification, AnUnknownAnswerVersionStopsEveryExportBeforeItsCommand) {
    Identity id = Identity::gen6();
    // Versions 5 and 7 are the ones the request tests see in use; 6 lies between them and is not
    // accepted, which gives the separate result -4.
    id.frameVersion = 6;
    LoopbackCard card(id);
    for (const auto& [name, call] : gatedCalls()) {
        SCOPED_TRACE(name);
        card.sim.clearRequests();
        EXPECT_EQ(call(kLoopback, card.port()), -4);
        EXPECT_EQ(card.searches(), 1u);
        EXPECT_TRUE(card.commands().empty());
    }
}

TEST(Identification, ACardTypeWithoutFrameWriterGetsNoCommand) {
    // Here the identification answer itself is acceptable, but no command can be built for this
    // type. The result is therefore -1 and not the -4 of an unknown version.
    LoopbackCard card(Identity::forType(0x0056));
    for (const auto& [name, call] : gatedCalls()) {
        SCOPED_TRACE(name);
        card.sim.clearRequests();
        EXPECT_EQ(call(kLoopback, card.port()), -1);
        EXPECT_TRUE(card.commands().empty());
    }
}

TEST(Identification, ARefusedConnectionGivesMinusOne) {
    int port;
    {
        // The inner block destroys the card before the call, leaving a port number that was valid
        // a moment ago and now has no listener.
        LoopbackCard card;
        port = card.port();
    }
    EXPECT_EQ(zmDual_cmd_sysReset(kLoopback, port), -1);
}

}  // namespace

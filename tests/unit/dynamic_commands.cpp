// Dynamic-area commands: the delete payload, the sound commands, the send step
// and the log line, against vectors worked out by hand.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "LoopbackCard.h"
#include "areas/SoundRecord.h"
#include "cardsim/DynamicAreas.h"
#include "dynamic/DynamicAreaDelCmd.h"
#include "dynamic/DynamicDelete.h"
#include "dynamic/DynamicLog.h"
#include "dynamic/DynamicSend.h"
#include "dynamic/SoundIndepend.h"
#include "link/KS_command.h"
#include "link/SerialPortPeer.h"

namespace {

std::string Hex(const ByteBlock& b) { return ToHex(b.data(), b.m_nDataLen); }
std::string H(const char* text) { return ToHex(HexBytes(text)); }

// Records what Send gets and lets the simulated card answer each whole frame.
class RecordingLine : public KS_command {
public:
    explicit RecordingLine(uint16_t type) : card(cardsim::Identity::forType(type)) {
        cardsim::installDynamicAreas(card);
        m_DeviceType = type;
    }
    int Send(const uint8_t* bytes, int len) override {
        sends.push_back(static_cast<size_t>(len));
        pending.insert(pending.end(), bytes, bytes + len);
        return 0;
    }
    int Recv(uint8_t* buf, int& len, int) override {
        const cardsim::Bytes answer = card.handle(pending);
        pending.clear();
        if (answer.empty() || answer.size() > static_cast<size_t>(len)) return -1;
        std::memcpy(buf, answer.data(), answer.size());
        len = static_cast<int>(answer.size());
        return 0;
    }
    cardsim::CardSim card;
    cardsim::Bytes pending;
    std::vector<size_t> sends;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(DynamicAreaDelCmd, PayloadsByCount) {
    struct Case {
        uint8_t count;
        std::vector<uint8_t> ids;
        const char* hex;
    };
    const std::vector<Case> cases = {
        {0xFF, {}, "01 A7 01 00 00 FF"},
        {1, {7}, "01 A7 01 00 00 01 07"},
        {3, {1, 2, 3}, "01 A7 01 00 00 03 01 02 03"},
        {0, {}, "01 A7 01 00 00 00"},
        {127, std::vector<uint8_t>(127, 0x11), "01 A7 01 00 00 7F 11*127"},
        {3, {1, 2}, "01 A7 01 00 00 03"},  // a list that does not match sends no ids
    };
    for (const Case& c : cases) {
        DynamicAreaDelCmd cmd;
        cmd.m_cCount = c.count;
        cmd.m_ids = c.ids;
        EXPECT_EQ(Hex(cmd.GetData()), ToHex(HexBytes(c.hex))) << int(c.count);
    }
}

TEST(DynamicAreaDelCmd, DeleteReachesTheCardOnceOrNotAtAll) {
    LoopbackCard card(cardsim::Identity::forType(0x0051));
    ASSERT_TRUE(card.started);
    // count 255 with a one-byte heap array: delete-all, the array never read past.
    auto one = std::make_unique<uint8_t[]>(1);
    one[0] = 9;
    EXPECT_EQ(dynamicArea_DelAreas(kLoopback, card.port(), 255, one.get(), DynamicTransport::Tcp), 0);
    EXPECT_EQ(dynamicArea_DelAreas(kLoopback, card.port(), 1, one.get(), DynamicTransport::Tcp), 0);
    auto sent = card.commands(0xA7, 0x01);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ToHex(sent[0].command), "01 A7 01 00 00 FF");
    EXPECT_EQ(ToHex(sent[1].command), "01 A7 01 00 00 01 09");
    card.sim.clearRequests();
    for (int count : {128, 200, 254, 256, 300, -1}) {
        EXPECT_EQ(dynamicArea_DelAreas(kLoopback, card.port(), count, one.get(), DynamicTransport::Tcp), -1) << count;
    }
    EXPECT_EQ(dynamicArea_DelAreas(kLoopback, card.port(), 0, nullptr, DynamicTransport::Tcp), -1);
    EXPECT_EQ(card.sim.requests().size(), 0u);
    EXPECT_EQ(card.server.accepted(), 2u);
}

TEST(SoundCommands, InsertAndUpdateVectors) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    const uint8_t five[] = {1, 2, 3, 4, 5};
    SoundIndepend_Insert_6G insert;
    insert.m_cFirst = 2;   // the export's fifth argument
    insert.m_cSecond = 1;  // and its fourth
    for (int i = 0; i < 16; ++i) insert.m_sound.m_settings[i] = static_cast<uint8_t>(0x30 + i);
    insert.m_sound.m_nTextLen = 3;
    insert.m_sound.m_pText = abc;
    const ByteBlock ins = insert.GetData();
    EXPECT_EQ(Hex(ins),
              H("01 A7 07 00 00 02 01 00 00 00 17 00 00 00 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F "
              "03 00 00 00 61 62 63"));
    EXPECT_EQ(ins.m_nDataLen, 37u);

    SoundIndepend_Update_6G update;
    update.m_cValue = 5;
    update.m_cCount = 2;
    SoundIndependItem a, b;
    a.m_cItem = 0xA1;
    a.m_sound.m_nTextLen = 3;
    a.m_sound.m_pText = abc;
    b.m_cItem = 0xB2;
    b.m_sound.m_nTextLen = 5;
    b.m_sound.m_pText = five;
    update.m_items = {a, b};
    EXPECT_EQ(Hex(update.GetData()),
              H("01 A7 02 00 00 05 02 "
              "A1 17 00 00 00 00*12 03 00 00 00 03 00 00 00 61 62 63 "
              "B2 19 00 00 00 00*12 03 00 00 00 05 00 00 00 01 02 03 04 05"));
    EXPECT_EQ(update.GetData().m_nDataLen, 65u);
}

TEST(SoundCommands, RecordRefusesWhatItCannotSize) {
    SoundRecord r;
    EXPECT_EQ(Hex(r.GetData()), H("00*12 03 00 00 00 00 00 00 00"));
    std::vector<uint8_t> text(65516, 'x');
    r.m_pText = text.data();
    r.m_nTextLen = 65515;
    EXPECT_EQ(r.GetSize(), 65535u);
    EXPECT_EQ(r.GetData().m_nDataLen, 65535u);
    r.m_nTextLen = 65516;
    EXPECT_EQ(r.GetSize(), 0u);
    EXPECT_EQ(r.GetData().m_nDataLen, 0u);
    r.m_nTextLen = 2;
    r.m_pText = nullptr;
    EXPECT_FALSE(r.Fits());
    SoundIndepend_Insert_6G insert;
    insert.m_sound = r;
    EXPECT_EQ(insert.GetData().m_nDataLen, 0u);
}

TEST(DynamicSend, OneFrameUpTo32768BytesThenPieces) {
    for (uint32_t size : {32768u, 32769u}) {
        RecordingLine line(0x0051);
        const ByteBlock payload(std::vector<uint8_t>(size, 0x41));
        EXPECT_EQ(SendDynamicPayload(line, payload), 0) << size;
        // bulk frame: 8 preamble + 16 header + payload + CRC + end byte, nothing to escape
        // (the CRC bytes of these payloads escape to none either; see the total below)
        size_t total = 0;
        for (size_t s : line.sends) total += s;
        if (size == 32768u) {
            ASSERT_EQ(line.sends.size(), 1u);
        } else {
            ASSERT_EQ(line.sends.size(), total / 1000 + (total % 1000 != 0));
            for (size_t i = 0; i + 1 < line.sends.size(); ++i) EXPECT_EQ(line.sends[i], 1000u);
        }
        auto reqs = line.card.requests();
        ASSERT_EQ(reqs.size(), 1u);
        EXPECT_TRUE(reqs[0].valid()) << reqs[0].error;
        EXPECT_EQ(reqs[0].command.size(), size);
    }
}

TEST(DynamicSend, SoundAlwaysGoesInPieces) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    for (uint32_t textLength : {3u, 40000u}) {
        RecordingLine line(0x0062);
        std::vector<uint8_t> text(textLength, 'a');
        if (textLength == 3) text.assign(abc, abc + 3);
        SoundIndepend_Insert_6G insert;
        insert.m_sound.m_nTextLen = textLength;
        insert.m_sound.m_pText = text.data();
        EXPECT_EQ(SendDynamicPayloadInPieces(line, insert.GetData()), 0);
        for (size_t i = 0; i + 1 < line.sends.size(); ++i) EXPECT_EQ(line.sends[i], 1000u);
        EXPECT_LE(line.sends.back(), 1000u);
        EXPECT_EQ(line.sends.size(), textLength == 3 ? 1u : 41u);  // 40034 payload bytes + 19 of frame
        auto reqs = line.card.requests();
        ASSERT_EQ(reqs.size(), 1u);
        EXPECT_TRUE(reqs[0].valid()) << reqs[0].error;
        EXPECT_EQ(reqs[0].command.size(), textLength + 34u);
    }
}

TEST(DynamicSend, EscapedFrameOfEndBytesDecodesIntact) {
    RecordingLine line(0x0062);
    line.card.setAnswer(0xA7, 0x00, cardsim::Answer::ack());  // raw bytes, not a record
    std::vector<uint8_t> bytes(32768, 0x5A);
    bytes[0] = 0x01;
    bytes[1] = 0xA7;
    bytes[2] = 0x00;
    bytes[3] = bytes[4] = 0;
    const ByteBlock payload(bytes);
    EXPECT_EQ(SendDynamicPayload(line, payload), 0);
    ASSERT_EQ(line.sends.size(), 1u);
    EXPECT_GT(line.sends[0], 65536u);  // nearly every byte doubled
    auto reqs = line.card.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_TRUE(reqs[0].valid()) << reqs[0].error;
    EXPECT_EQ(reqs[0].command, bytes);
}

TEST(DynamicSend, CardCodesArriveAsSigned16Bits) {
    RecordingLine line(0x0051);
    line.card.setAnswer(0xA7, 0x01, cardsim::Answer::refuse(0x8001));
    DynamicAreaDelCmd cmd;
    cmd.m_cCount = 0xFF;
    EXPECT_EQ(SendDynamicPayload(line, cmd.GetData()), -32767);
    line.card.setAnswer(0xA7, 0x01, cardsim::Answer::data({1, 2}).withGroupCode(0xA7, 0x80));
    EXPECT_EQ(SendDynamicPayload(line, cmd.GetData()), -6);
}

class DynamicLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::setlocale(LC_ALL, "C");
        ::unlink("testDemoLog");
        SetDynamicLogClock([] { return std::time_t{1622556605}; });
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        SetDynamicLogClock(nullptr);
        ::unlink("testDemoLog");
    }
};

TEST_F(DynamicLogTest, LineIsCutAndAppended) {
    const std::string longText(600, 'x');
    DynamicLog(DynamicLogLevel::Error, "%s", longText.c_str());
    const std::string first = "[2021-06-01 14:10:05] [TEST] [ERROR   ] # DEMO # " + std::string(255, 'x') + "\n";
    EXPECT_EQ(first.size(), 305u);
    EXPECT_EQ(ReadFile("testDemoLog"), first);
    DynamicLog(DynamicLogLevel::Debug, "uWidth=%d", 64);
    EXPECT_EQ(ReadFile("testDemoLog"), first + "[2021-06-01 14:10:05] [TEST] [DEBUG   ] # DEMO # uWidth=64\n");
}

TEST_F(DynamicLogTest, DirectoryOrLinkLosesTheLine) {
    ASSERT_EQ(::mkdir("testDemoLog", 0755), 0);
    DynamicLog(DynamicLogLevel::Error, "lost");
    ASSERT_EQ(::rmdir("testDemoLog"), 0);

    { std::ofstream("target.txt") << "keep"; }
    ASSERT_EQ(::symlink("target.txt", "testDemoLog"), 0);
    DynamicLog(DynamicLogLevel::Error, "lost too");
    EXPECT_EQ(ReadFile("target.txt"), "keep");
    ::unlink("target.txt");
}

TEST(DynamicSend, APathThatIsNoTerminalIsClosedAtOnce) {
    { std::ofstream("plain-file"); }
    KW_serialPort port;
    EXPECT_EQ(port.init("plain-file", 2), -1);
    testing::internal::CaptureStdout();
    const uint8_t frame[] = {0xA5, 0x01, 0x5A};
    EXPECT_EQ(port.Send(frame, sizeof frame), -1);  // nothing open to write into
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFile("plain-file"), "");
    ::unlink("plain-file");
}

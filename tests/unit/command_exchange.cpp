// The exchange layer over a scripted line: what it hands to Send, how it uses
// Recv, and how it turns answers into results.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "link/KS_command.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A line to an identified card of the given type.
class ScriptedLine : public KS_command {
public:
    explicit ScriptedLine(uint16_t type) {
        m_DeviceType = type;
        m_cAnswerByte5 = 0;
        m_nSerial = 4;  // the search frame took serial 2
    }
    int Send(const uint8_t* bytes, int len) override {
        if (static_cast<int>(sent.size()) == failingSend) return -1;
        sent.emplace_back(bytes, bytes + len);
        return 0;
    }
    int Recv(uint8_t* buf, int& len, int tries) override {
        ++recvCalls;
        roomSeen = len;
        triesSeen = tries;
        if (recvResult != 0) return recvResult;
        const size_t n = answer.size() < static_cast<size_t>(len) ? answer.size() : static_cast<size_t>(len);
        std::copy(answer.begin(), answer.begin() + static_cast<long>(n), buf);
        len = static_cast<int>(n);
        return 0;
    }

    std::vector<Bytes> sent;
    Bytes answer;
    int failingSend = -1;
    int recvResult = 0;
    int recvCalls = 0;
    int roomSeen = 0;
    int triesSeen = 0;
};

// Generation-5 answer header of card type 0x0051, answer byte 5 = 0x11, serial 4.
Bytes G5Answer(std::initializer_list<uint8_t> tail) {
    Bytes b = {0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0x00, 0x80, 0xFE, 0xFF, 0x05, 0x11, 0x51,
               0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x84, 0x96, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    b.reserve(b.size() + tail.size());
    for (uint8_t x : tail) b.push_back(x);  // insert() trips a false array-bounds warning at -O2
    return b;
}

// A0/01 refusal with card error code 0x8001.
const Bytes kAckError8001 = G5Answer(
    {0x09, 0x00, 0x17, 0x3C, 0xF0, 0x01, 0xA0, 0x01, 0x00, 0x00, 0x01, 0x80, 0x00, 0x00, 0x5A});
// A0/00 acceptance.
const Bytes kAckOk =
    G5Answer({0x09, 0x00, 0x07, 0xE8, 0x34, 0x01, 0xA0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5A});
// A7/80 data answer with two data bytes.
const Bytes kA7Data = G5Answer(
    {0x0B, 0x00, 0x5F, 0x93, 0x15, 0x01, 0xA7, 0x80, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x11, 0x22, 0x5A});
// A2/93 data answer with data 51 00 5A A5 (escaped on the wire).
const Bytes kA2Data4 = G5Answer({0x0D, 0x00, 0x61, 0x62, 0xDC, 0x01, 0xA2, 0x93, 0x00, 0x00, 0x00, 0x00, 0x04,
                                 0x00, 0x51, 0x00, 0x5B, 0x02, 0xA6, 0x02, 0x5A});

}  // namespace

TEST(ExecCmd, Generation5RequestAndAnswer) {
    ScriptedLine line(0x0051);
    line.answer = kA2Data4;
    const uint8_t data[] = {0x34, 0x00, 0x00, 0x00, 0x00, 0x00};
    uint8_t out[8] = {};
    int16_t capacity = sizeof out;
    EXPECT_EQ(line.exec_cmd(0xA2, 0x13, data, sizeof data, out, capacity), 0);
    ASSERT_EQ(line.sent.size(), 1u);
    EXPECT_EQ(line.sent[0], (Bytes{0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xFE, 0xFF, 0x00, 0x80,
                                   0x05, 0x00, 0x51, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x84, 0x96, 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0B, 0x00, 0xFE, 0xDA, 0xEC, 0x01,
                                   0xA2, 0x13, 0x06, 0x00, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5A}));
    EXPECT_EQ(line.roomSeen, 65536);
    EXPECT_EQ(line.triesSeen, 4);
    EXPECT_EQ(capacity, 4);
    EXPECT_EQ(Bytes(out, out + 5), (Bytes{0x51, 0x00, 0x5A, 0xA5, 0x00}));
}

TEST(ExecCmd, Generation6Request) {
    ScriptedLine line(0x0062);
    line.recvResult = -1;
    const uint8_t data[] = {0x34, 0x00, 0x00, 0x00, 0x00, 0x00};
    int16_t capacity = 0;
    EXPECT_EQ(line.exec_cmd(0xA2, 0x13, data, sizeof data, nullptr, capacity), -1);
    ASSERT_EQ(line.sent.size(), 1u);
    EXPECT_EQ(line.sent[0], (Bytes{0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xFE, 0xFF, 0x00, 0x80, 0x07,
                                   0x00, 0x62, 0x00, 0x00, 0x00, 0x04, 0x00, 0xFF, 0x00, 0x96, 0x00, 0x00, 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0x0B, 0x00, 0xFE, 0xDA, 0x00, 0xA6, 0x01, 0x01, 0xA2,
                                   0x13, 0x06, 0x00, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5A}));
}

TEST(ExecCmd, NothingIsSentWithoutAFrame) {
    for (uint16_t type : {uint16_t{0xFFFE}, uint16_t{0x0056}, uint16_t{0x005F}}) {
        ScriptedLine line(type);
        int16_t capacity = 0;
        EXPECT_EQ(line.exec_cmd(0xA2, 0x01, nullptr, 0, nullptr, capacity), -1) << type;
        EXPECT_TRUE(line.sent.empty());
        EXPECT_EQ(line.recvCalls, 0);
    }
}

TEST(ExecCmd, FailingStepsEndTheExchange) {
    ScriptedLine line(0x0051);
    line.failingSend = 0;
    int16_t capacity = 0;
    EXPECT_EQ(line.exec_cmd(0xA2, 0x01, nullptr, 0, nullptr, capacity), -1);
    EXPECT_EQ(line.recvCalls, 0);

    line.failingSend = -1;
    line.answer = kAckError8001;
    EXPECT_EQ(line.exec_cmd(0xA2, 0x01, nullptr, 0, nullptr, capacity), 0x8001);  // not narrowed here
}

TEST(BulkSenders, ResultsAndLines) {
    struct Case {
        const char* name;
        Bytes answer;
        int recvResult;
        int expected;
        std::string lines;
    };
    const Case cases[] = {
        {"accepted", kAckOk, 0, 0, ""},
        {"refused 0x8001", kAckError8001, 0, -32767, "Unpack failed. nTotalLen ======= -32767 \n"},
        {"data answer", kA7Data, 0, -6, "nCmdDataLen <= 0 \n Unpack failed. nTotalLen ======= -6 \n"},
        {"no answer", {}, -1, -1, "Recv failed. nTotalLen ======= -1 \n"},
    };
    const uint8_t cmd[] = {0x01, 0xA7, 0x05, 0x00, 0x00};
    for (bool pieces : {false, true}) {
        for (const Case& c : cases) {
            ScriptedLine line(0x0051);
            line.answer = c.answer;
            line.recvResult = c.recvResult;
            uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
            int16_t capacity = 0;
            testing::internal::CaptureStdout();
            const int rc = pieces ? line.send_recv_cmd_1K(cmd, sizeof cmd, out, capacity)
                                  : line.send_recv_cmd(cmd, sizeof cmd, out, capacity);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), c.lines) << c.name;
            EXPECT_EQ(rc, c.expected) << c.name << " pieces=" << pieces;
            EXPECT_EQ(line.roomSeen, 1000);
            EXPECT_EQ(line.triesSeen, 4);
            EXPECT_EQ(out[0], 0xEE);
        }
    }
}

TEST(BulkSenders, WholeFrameInOneSend) {
    // 32,768 command bytes that all need escaping.
    const Bytes cmd(32768, 0x5A);
    ScriptedLine line(0x0051);
    line.answer = kAckOk;
    int16_t capacity = 0;
    EXPECT_EQ(line.send_recv_cmd(cmd.data(), static_cast<uint16_t>(cmd.size()), nullptr, capacity), 0);
    ASSERT_EQ(line.sent.size(), 1u);
    const Bytes& f = line.sent[0];
    ASSERT_GE(f.size(), 27u + 32768u);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 22),
              (Bytes{0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xFE, 0xFF, 0x00, 0x80, 0xF0, 0x00, 0x51,
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}));
    EXPECT_EQ(f[22], 0x00);
    EXPECT_EQ(f[23], 0x00);
    EXPECT_EQ(f[24], 0x5B);
    EXPECT_EQ(f[25], 0x02);
    EXPECT_EQ(f.back(), 0x5A);
}

TEST(BulkSenders, PiecesOfAThousand) {
    // Zero commands of these lengths give frames of n + 27 bytes (no byte needs escaping).
    struct Case {
        uint32_t n;
        std::vector<size_t> pieces;
    };
    const Case cases[] = {
        {2473, {1000, 1000, 500}},
        {2973, {1000, 1000, 1000}},
        {972, {999}},
    };
    for (const Case& c : cases) {
        const Bytes cmd(c.n, 0x00);
        ScriptedLine line(0x0051);
        line.answer = kAckOk;
        int16_t capacity = 0;
        EXPECT_EQ(line.send_recv_cmd_1K(cmd.data(), c.n, nullptr, capacity), 0);
        std::vector<size_t> sizes;
        Bytes joined;
        for (const Bytes& p : line.sent) {
            sizes.push_back(p.size());
            joined.insert(joined.end(), p.begin(), p.end());
        }
        EXPECT_EQ(sizes, c.pieces) << c.n;
        EXPECT_EQ(joined, line.PackF0Heap(cmd.data(), c.n).m_data) << c.n;
    }
}

TEST(BulkSenders, FailedPieceStopsTheSend) {
    const Bytes cmd(2473, 0x00);
    struct Case {
        int failing;
        std::string line;
    };
    const Case cases[] = {
        {0, "Send failed!!!!!!!!!!!!!!!!!!!!!!!!!!!!!! have sent bytes = 0 !\n"},
        {1, "Send failed!!!!!!!!!!!!!!!!!!!!!!!!!!!!!! have sent bytes = 1000 !\n"},
        {2, "Send failed, at nRemainder !!!!!!!!!!!!!!!!!!!!!!!!!!!!! will sent bytes = 500 !\n"},
    };
    for (const Case& c : cases) {
        ScriptedLine line(0x0051);
        line.failingSend = c.failing;
        int16_t capacity = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(line.send_recv_cmd_1K(cmd.data(), static_cast<uint32_t>(cmd.size()), nullptr, capacity), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        EXPECT_EQ(line.sent.size(), static_cast<size_t>(c.failing));
        EXPECT_EQ(line.recvCalls, 0);
    }
}

TEST(BulkSenders, FailedWholeSendIsReported) {
    ScriptedLine line(0x0051);
    line.failingSend = 0;
    const uint8_t cmd[] = {0x01, 0xA7, 0x05, 0x00, 0x00};
    int16_t capacity = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(line.send_recv_cmd(cmd, sizeof cmd, nullptr, capacity), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Send failed!*!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!! have sent bytes = 32,  err = -1 !\n");
}

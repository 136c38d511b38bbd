#include "link/KS_command.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kBulkAnswerRoom = 1000;
constexpr uint32_t kPiece = 1000;
// Lengths travel as signed 16-bit values; longer frames or answers are refused.
constexpr size_t kMaxFrame = 32767;

int Narrow(int result) { return static_cast<int16_t>(result); }

// The 0xA7 answer both bulk senders wait for.
int ReceiveBulkAnswer(KS_command& link, uint8_t* out, int16_t& capacity) {
    std::vector<uint8_t> answer(kBulkAnswerRoom, 0);
    int received = kBulkAnswerRoom;
    int rc = Narrow(link.Recv(answer.data(), received, 4));
    if (rc != 0) {
        std::printf("Recv failed. nTotalLen ======= %d \n", rc);
        return rc;
    }
    rc = Narrow(link.Unpack(answer.data(), static_cast<size_t>(received), 0xA7, 0, out, capacity));
    if (rc != 0) {
        std::printf("Unpack failed. nTotalLen ======= %d \n", rc);
        return rc;
    }
    return 0;
}

}  // namespace

int KS_command::exec_cmd(uint8_t group, uint8_t code, const uint8_t* data, uint16_t len,
                         uint8_t* out, int16_t& capacity) {
    if (data == nullptr && len > 0) return -1;
    std::vector<uint8_t> buf(kWorkBuffer, 0);
    size_t frameLen = 0;
    Pack(group, code, data, len, buf.data(), buf.size(), frameLen);
    // No writer for this card type, or too large: nothing goes on the line.
    if (frameLen == 0 || frameLen > kMaxFrame) return -1;
    int rc = Send(buf.data(), static_cast<int>(frameLen));
    if (rc != 0) return rc;
    int received = static_cast<int>(buf.size());
    rc = Recv(buf.data(), received, 4);
    if (rc != 0) return rc;
    if (received <= 0 || static_cast<size_t>(received) > kMaxFrame) return -1;
    return Unpack(buf.data(), static_cast<size_t>(received), group, code, out, capacity);
}

int KS_command::send_recv_cmd(const uint8_t* cmd, uint16_t len, uint8_t* out, int16_t& capacity) {
    if (cmd == nullptr && len > 0) return -1;
    // Room for the whole escaped frame: every body byte may double.
    std::vector<uint8_t> request(2 * (static_cast<size_t>(len) + 18) + 9, 0);
    size_t frameLen = 0;
    PackF0(cmd, len, request.data(), request.size(), frameLen);
    int rc = frameLen == 0 ? -1 : Narrow(Send(request.data(), static_cast<int>(frameLen)));
    if (rc != 0) {
        std::printf("Send failed!*!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!! have sent bytes = %d,  err = %d !\n",
                    static_cast<int>(frameLen), rc);
        return rc;
    }
    return ReceiveBulkAnswer(*this, out, capacity);
}

int KS_command::send_recv_cmd_1K(const uint8_t* cmd, uint32_t len, uint8_t* out, int16_t& capacity) {
    if (cmd == nullptr && len > 0) return -1;
    const ByteBlock block = PackF0Heap(cmd, len);
    const uint32_t total = block.m_nDataLen;
    if (total == 0 || block.m_data.size() < total) return -1;

    const uint32_t pieces = total / kPiece;
    for (uint32_t i = 0; i < pieces; ++i) {
        if (Send(block.data() + kPiece * i, static_cast<int>(kPiece)) != 0) {
            std::printf("Send failed!!!!!!!!!!!!!!!!!!!!!!!!!!!!!! have sent bytes = %d !\n",
                        static_cast<int>(kPiece * i));
            return -1;
        }
    }
    const uint32_t remainder = total % kPiece;
    if (remainder != 0 && Send(block.data() + kPiece * pieces, static_cast<int>(remainder)) != 0) {
        std::printf("Send failed, at nRemainder !!!!!!!!!!!!!!!!!!!!!!!!!!!!! will sent bytes = %d !\n",
                    static_cast<int>(remainder));
        return -1;
    }
    return ReceiveBulkAnswer(*this, out, capacity);
}

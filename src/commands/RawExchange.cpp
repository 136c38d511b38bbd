// The two exports through which a host sends bytes or a command of its own.
#include "commands/CardCall.h"
#include "zm_sdk_dual_server.h"

namespace {

constexpr int kRawAnswerRoom = 1024;

}  // namespace

extern "C" ZMDUAL_API int zmDual_Net_SendRecvData(const char* ip, int port, const uint8_t* bytes,
                                                  int length, int /*unused*/, uint8_t* answer,
                                                  int* answerLen) {
    if (answerLen != nullptr) {
        *answerLen = 0;
    }
    if (answerLen == nullptr || answer == nullptr || length < 0 || (length > 0 && bytes == nullptr)) {
        return -1;
    }
    return withCard(CardLink::tcp(ip, port), [&](KS_command& card) {
        if (length == 0) {
            return -1;  // nothing to send
        }
        int rc = card.Send(bytes, length);
        if (rc != 0) {
            return rc;
        }
        int received = kRawAnswerRoom;
        rc = card.Recv(answer, received, 4);
        if (rc == 0) {
            *answerLen = received;
        }
        return rc;
    });
}

extern "C" ZMDUAL_API int zmDual_NetData_SendRecv(const char* ip, int port, const RawCommand* cmd,
                                                  int /*unused1*/, int /*unused2*/, uint8_t* answer,
                                                  int* answerLen) {
    if (answerLen != nullptr) {
        *answerLen = 0;
    }
    if (cmd == nullptr || answer == nullptr || answerLen == nullptr || cmd->dataLen > kMaxRequestData) {
        return -1;
    }
    return withCard(CardLink::tcp(ip, port), [&](KS_command& card) {
        int16_t capacity = kAnswerRoom;
        int rc = exchange(card, cmd->group, cmd->code, cmd->data, cmd->dataLen, answer, capacity);
        // An acknowledgement leaves the body length in the capacity word;
        // only copied data bytes are reported.
        if ((rc == 0 || rc == 1) && card.lastAnswerHadData()) {
            *answerLen = capacity;
        }
        return rc;
    });
}

#include "link/SearchExchange.h"

#include <vector>

int ExchangeSearch(KS_command& link) {
    std::vector<uint8_t> buf(LedKWPacket::kWorkBuffer, 0);
    size_t frameLen = 0;
    link.PackSearch(buf.data(), buf.size(), frameLen);
    int rc = link.Send(buf.data(), static_cast<int>(frameLen));
    if (rc != 0) return rc;
    int received = static_cast<int>(buf.size());
    rc = link.Recv(buf.data(), received, 4);
    if (rc != 0) return rc;
    // A broadcast receive that heard nothing leaves the length at the whole room
    // and our own request in the buffer: never read that as an answer.
    if (received <= 0 || static_cast<size_t>(received) > LedKWPacket::kMaxAnswerWire) return -1;
    return link.TakeSearchAnswer(buf.data(), static_cast<size_t>(received));
}

/*
 * Treats a datagram as one whole request to the simulator and returns the reply to the datagram
 * service, marked for broadcast if the options ask for it.
 */
#include "cardsim/UdpCard.h"

namespace cardsim {

UdpCard::UdpCard(CardSim& sim, Options o)
    : sim_(sim),
      opt_(std::move(o)),
      service_({opt_.address, opt_.port, opt_.copies}, [this](const Bytes& d) { return answer(d); }) {}

UdpCard::~UdpCard() { stop(); }

bool UdpCard::start() { return service_.start(); }

void UdpCard::stop() { service_.stop(); }

std::optional<DatagramService::Outgoing> UdpCard::answer(const Bytes& datagram) {
    ++received_;
    const Reply reply = sim_.process(datagram);
    // There is no connection to close here, so a closing reply comes out as no answer at all.
    if (reply.closeBefore || reply.silent()) return std::nullopt;
    DatagramService::Outgoing out;
    out.bytes = reply.leading;
    out.bytes.insert(out.bytes.end(), reply.bytes.begin(), reply.bytes.end());
    out.delay = reply.delay;
    out.broadcast = opt_.replyTo == ReplyTo::Broadcast;
    return out;
}

}  // namespace cardsim

#pragma once
// The card's UDP side: hears datagrams sent to its port (broadcast included) and
// answers each from its own address, straight back to the sender or by broadcast.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "cardsim/CardSim.h"
#include "cardsim/DatagramService.h"

namespace cardsim {

class UdpCard {
public:
    enum class ReplyTo { Sender, Broadcast };
    struct Options {
        std::string address = "127.0.0.1";  // the card's own address (answers come from it)
        uint16_t port = 5007;
        ReplyTo replyTo = ReplyTo::Sender;
        int copies = 1;  // datagrams sent per answer (a card heard on two segments answers twice)
    };
    UdpCard(CardSim& sim, Options o);
    ~UdpCard();
    UdpCard(const UdpCard&) = delete;
    UdpCard& operator=(const UdpCard&) = delete;

    // Binds and starts answering; false (see error()) on failure.
    bool start();
    void stop();
    const std::string& error() const { return service_.error(); }
    size_t received() const { return received_.load(); }

private:
    std::optional<DatagramService::Outgoing> answer(const Bytes& datagram);

    CardSim& sim_;
    Options opt_;
    std::atomic<size_t> received_{0};
    DatagramService service_;  // last: its thread stops before the members above go
};

}  // namespace cardsim

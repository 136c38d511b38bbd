#pragma once
// The card's UDP side: hears datagrams sent to its port (broadcast included) and
// answers each from its own address, straight back to the sender or by broadcast.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "cardsim/CardSim.h"
#include "cardsim/Io.h"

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
    const std::string& error() const { return error_; }
    size_t received() const { return received_.load(); }

private:
    void loop();

    CardSim& sim_;
    Options opt_;
    int inFd_ = -1;   // 0.0.0.0:port, hears broadcasts
    int outFd_ = -1;  // address:port, the sender of every answer
    std::string error_;
    StopSignal stop_;
    std::thread thread_;
    std::atomic<size_t> received_{0};
    bool started_ = false;
};

// Datagram socket bound to (address, port) with SO_REUSEADDR and SO_BROADCAST; -1 and
// error set on failure.
int openDatagramSocket(const std::string& address, uint16_t port, std::string& error);
// Sends one datagram to (address, port); false on failure.
bool sendDatagram(int fd, const Bytes& bytes, const std::string& address, uint16_t port);

}  // namespace cardsim

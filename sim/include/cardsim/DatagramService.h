#pragma once
// One UDP port of a simulated device: hears datagrams sent to the port (broadcast
// included) and sends each answer from the device's own address.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "cardsim/Bytes.h"
#include "cardsim/Io.h"

namespace cardsim {

class DatagramService {
public:
    struct Outgoing {
        Bytes bytes;
        Millis delay{0};         // before it is sent
        bool broadcast = false;  // to 255.255.255.255 instead of back to the sender
    };
    // The answer to one datagram; nullopt: stay silent. Runs on the service's thread.
    using Handler = std::function<std::optional<Outgoing>(const Bytes& datagram)>;
    struct Options {
        std::string address;  // the device's own address (answers come from it)
        uint16_t port = 0;
        int copies = 1;  // datagrams sent per answer (a device heard on two segments answers twice)
    };
    DatagramService(Options o, Handler h);
    ~DatagramService();
    DatagramService(const DatagramService&) = delete;
    DatagramService& operator=(const DatagramService&) = delete;

    // Binds and starts answering; false (see error()) on failure.
    bool start();
    void stop();
    const std::string& error() const { return error_; }

private:
    void loop();

    Options opt_;
    Handler handler_;
    int inFd_ = -1;   // 0.0.0.0:port, hears broadcasts
    int outFd_ = -1;  // address:port, the sender of every answer
    std::string error_;
    StopSignal stop_;
    std::thread thread_;
    bool started_ = false;
};

// Datagram socket bound to (address, port) with SO_REUSEADDR and SO_BROADCAST; -1 and
// error set on failure.
int openDatagramSocket(const std::string& address, uint16_t port, std::string& error);
// Sends one datagram to (address, port); false on failure.
bool sendDatagram(int fd, const Bytes& bytes, const std::string& address, uint16_t port);

}  // namespace cardsim

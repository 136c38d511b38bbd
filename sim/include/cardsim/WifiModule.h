#pragma once
// A card's Wi-Fi module: hears AT texts on its UDP port (broadcast included), keeps
// them in order and answers each from its own address as its responder says.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cardsim/DatagramService.h"

namespace cardsim {

class WifiModule {
public:
    // The answer to one text; nullopt: stay silent.
    using Responder = std::function<std::optional<std::string>(const std::string& text)>;
    struct Options {
        std::string address = "127.0.0.1";  // the module's own address
        uint16_t port = 13769;
        int copies = 1;  // datagrams sent per answer (heard on two segments, it answers twice)
    };
    explicit WifiModule(Options o);
    ~WifiModule();
    WifiModule(const WifiModule&) = delete;
    WifiModule& operator=(const WifiModule&) = delete;

    // Default: "+ok" to every text.
    void setResponder(Responder r);
    bool start();
    void stop();
    const std::string& error() const { return service_.error(); }

    std::vector<std::string> texts() const;
    void clearTexts();

private:
    std::optional<DatagramService::Outgoing> answer(const Bytes& datagram);

    Options opt_;
    mutable std::mutex m_;
    Responder responder_;
    std::vector<std::string> texts_;
    DatagramService service_;  // last: its thread stops before the members above go
};

}  // namespace cardsim

#pragma once
// A card's Wi-Fi module: hears AT texts on its UDP port (broadcast included), keeps
// them in order and answers each from its own address as its responder says.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cardsim/Io.h"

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
    const std::string& error() const { return error_; }

    std::vector<std::string> texts() const;
    void clearTexts();

private:
    void loop();

    Options opt_;
    mutable std::mutex m_;
    Responder responder_;
    std::vector<std::string> texts_;
    int inFd_ = -1;
    int outFd_ = -1;
    std::string error_;
    StopSignal stop_;
    std::thread thread_;
    bool started_ = false;
};

}  // namespace cardsim

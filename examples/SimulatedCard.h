#pragma once
// A simulated card on a loopback port, for running the demo without hardware.
#include <cstddef>
#include <cstdint>
#include <memory>

class SimulatedCard {
public:
    SimulatedCard();
    ~SimulatedCard();
    bool start();
    uint16_t port() const;
    // Bytes of the `ofs` write in progress that the card has taken so far.
    size_t bytesReceived();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

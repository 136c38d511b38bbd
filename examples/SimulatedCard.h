#pragma once
// A simulated card on a loopback port, for running the demo without hardware.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SimulatedCard {
public:
    // A card of this type; showDir, when given, receives the pages of its
    // dynamic areas and of every program file it stores (under showDir/NAME/)
    // as PNG files.
    explicit SimulatedCard(uint16_t type = 0x0062, const std::string& showDir = "");
    ~SimulatedCard();
    bool start();
    uint16_t port() const;
    // Bytes of the `ofs` write in progress that the card has taken so far.
    size_t bytesReceived();
    // The screen the card reads program pages for (colour mode, type, dual pixel).
    void setProgramScreen(int colourMode, uint16_t controllerType, int dualPixel);
    // After a program file was stored under name: the card's decode errors
    // (false when it has no such program) and the PNGs it wrote.
    bool programRead(const std::string& name, std::vector<std::string>& errors,
                     std::vector<std::string>& shown);
    // The PNG files of the dynamic areas the card shows now.
    std::vector<std::string> shownPages();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

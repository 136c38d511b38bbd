#pragma once
// A simulated generation-6 card (type 0x0062) on loopback for the demo's
// generation-6 program: it reads each program file with its data file once
// both are stored and draws the pages as PNGs under showDir/NAME/.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ProgramCardG6 {
public:
    explicit ProgramCardG6(const std::string& showDir);
    ~ProgramCardG6();
    bool start();
    uint16_t port() const;
    // The card's last line about the program stored under name, its decode
    // errors and the PNGs it wrote; false when it has read no such program.
    bool verdict(const std::string& name, std::string& line, std::vector<std::string>& errors,
                 std::vector<std::string>& shown);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

#pragma once
// The common road of a call that adds dynamic areas, for both generations:
// learn the controller type (TCP ping, or the serial port's identification,
// the port staying open for the send), build the payload in the content step
// (which renders under g_sdkLock), then send it on a new TCP connection or the
// open port, and close.
#include <cstdint>
#include <functional>

#include "dynamic/DynamicSend.h"
#include "link/ByteBlock.h"

struct DynamicTarget {
    DynamicTransport kind = DynamicTransport::Tcp;
    const char* address = nullptr;  // IP text or serial port name
    int port = 0;                   // TCP port or speed index
};

struct DynamicAddOptions {
    // Printed when the content step or the send throws.
    const char* catchLine = "";
    // How the serial failure line names the speed index ("nSpeedIndex").
    const char* speedIndexName = "nSpeedIndex";
    // The TCP body prints the controller type after a successful ping.
    bool printPingLines = false;
};

// Builds the payload for a card of this controller type; an empty block ends
// the call with -1.
using DynamicContentStep = std::function<ByteBlock(uint16_t controllerType)>;

// The ping's result whole when it fails; -1 when the serial port does not open
// or identify, the payload is empty, or the body throws; else the exchange's
// result as a signed 16-bit number.
int RunDynamicAddCall(const DynamicTarget& target, const DynamicAddOptions& options,
                      const DynamicContentStep& content);

// Font names whose copy with A-Z made small contains ".ttf" or ".ttc" are font files.
bool IsFontFilePath(const char* fontName);
// True for a path that opens for reading (and is no directory).
bool OpensForReading(const char* path);

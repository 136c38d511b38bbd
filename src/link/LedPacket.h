#pragma once
// Root of the transport class tree.
class LedPacket {
public:
    virtual ~LedPacket() = default;
};

#pragma once
// Generation-6 picture background of kinds 4, 5 and 6: the gradient background's
// record with its own attribute byte.
#include "areas/ZmProtocolG6_BackGroundGradient.h"

class ZmProtocolG6_BackGround : public ZmProtocolG6_BackGroundGradient {
public:
    static constexpr uint8_t kPictureAttribute = 101;

    ZmProtocolG6_BackGround();
    ~ZmProtocolG6_BackGround() override;

    // Kept with the area and never written: the record has no place for it.
    uint8_t m_extraByte = 0;
};

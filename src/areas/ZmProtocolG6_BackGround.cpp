#include "areas/ZmProtocolG6_BackGround.h"

ZmProtocolG6_BackGround::ZmProtocolG6_BackGround() {
    m_attribute = kPictureAttribute;
    m_ownKind = 6;
}

ZmProtocolG6_BackGround::~ZmProtocolG6_BackGround() = default;

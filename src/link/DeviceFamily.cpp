#include "link/DeviceFamily.h"

int FrameGenerationOf(uint16_t deviceType) {
    switch (deviceType & 0xFFu) {
    case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x5E:
        return 5;
    case 0x58: case 0x62: case 0x63: case 0x64: case 0x66: case 0x74:
        return 6;
    default:
        return 0;
    }
}

#include "areas/PageWindows.h"

ScrollWindows planScrollWindows(uint8_t, double, int32_t, int32_t) { return {}; }
std::vector<int32_t> windowOffsets(const ScrollWindows&, int32_t) { return {}; }
std::vector<int32_t> verticalScrollOffsets(double, int32_t) { return {}; }

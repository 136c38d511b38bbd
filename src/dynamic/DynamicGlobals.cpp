#include "dynamic/DynamicGlobals.h"

std::atomic<int> g_dualPixel{1};
std::atomic<int> g_transportSelector{1};

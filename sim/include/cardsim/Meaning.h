#pragma once
// Readable names of the card commands, for log lines.
#include <cstdint>

namespace cardsim {

// Name of request group/code, or nullptr when the simulator knows none.
const char* commandMeaning(uint8_t group, uint8_t code);

}  // namespace cardsim

#pragma once
// Readable names of the card commands, for log lines.
#include <cstdint>
#include <string>

#include "cardsim/Request.h"

namespace cardsim {

// Name of request group/code, or nullptr when the simulator knows none.
const char* commandMeaning(uint8_t group, uint8_t code);
// What the request's data says, where the simulator reads it ("" otherwise).
std::string requestDetail(const Request& r);

}  // namespace cardsim

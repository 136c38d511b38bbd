#pragma once
// The answers a freshly built card gives when nothing else is scripted.
#include "cardsim/Answer.h"
#include "cardsim/CardState.h"
#include "cardsim/Request.h"

namespace cardsim {

// Data answers for the queries (search, controller ID, status, battery clock,
// stopwatch, sensor brightness, network information, memory volume, transfer
// status), an acknowledgement for every other command.
Answer defaultAnswer(const Request& r, CardState& s);

}  // namespace cardsim

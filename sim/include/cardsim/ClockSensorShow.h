#pragma once
// What a clock or sensor area shows: its background with the glyphs the card
// picks for the moment, analog hands, a counter or a sensor reading, composed
// in the simulator's own layout (see sim/README.md).
#include "cardsim/ClockSensorView.h"
#include "cardsim/PixelFormat.h"
#include "cardsim/ProgramView.h"

namespace cardsim {

// Fills area.composed (and the units' `shown`) for a decoded clock or sensor
// area; leaves other areas alone.
void composeClockSensor(AreaView& area, const ScreenFormat& f, const ShowMoment& moment);

// The same for every area of a program.
void composeClockSensors(ProgramView& v, const ShowMoment& moment);

}  // namespace cardsim

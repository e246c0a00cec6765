#pragma once

#include "clock_face.h"
#include "time_format.h"
#include "wall_clock.h"

namespace teklo {

// The clock tick: the time text becomes the current time of day, rendered in
// the long time format. The same text as before changes nothing.
void ShowTime(TClockFace& face, const WallClock& clock, const TTimeFormatSettings& settings);

}  // namespace teklo

#pragma once

#include "clock_face.h"
#include "time_format.h"
#include "wall_clock.h"

namespace teklo {

// What each of the four interval timers does to the face at a tick.

// The clock tick: the time text becomes the current time of day, rendered in
// the long time format. The same text as before changes nothing.
void ShowTime(TClockFace& face, const WallClock& clock, const TTimeFormatSettings& settings);

// The hide tick: the menu hint goes out of sight.
inline void HideHintTick(TClockFace& face) {
    face.SetHintVisible(false);
}

// The show tick: the menu hint comes back.
inline void ShowHintTick(TClockFace& face) {
    face.SetHintVisible(true);
}

// The arming tick: switches the show timer on. Its later ticks find the
// switch on already and change nothing, so the show timer keeps its phase.
inline void ArmHintTick(TClockFace& face) {
    face.SetHintShowOn(true);
}

}  // namespace teklo

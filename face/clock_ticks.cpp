/*
 * Reads the clock once and writes its hour, minute and second, in the long time format, into the
 * face's time text.
 */
#include "clock_ticks.h"

namespace teklo {

void ShowTime(TClockFace& face, const WallClock& clock, const TTimeFormatSettings& settings) {
    const TimeOfDay now = clock.Now();
    face.SetTimeText(FormatLongTime(now.Hour, now.Minute, now.Second, settings).View());
}

}  // namespace teklo

#pragma once

#include <cstdint>
#include <stdexcept>

#include "clock_face.h"

namespace teklo {

// One timer of the "Меню" hint's blink.
struct BlinkTimer {
    int timer;               // the main window's timer: 2 is Timer2
    std::uint32_t interval;  // milliseconds
    bool runsAtStart;        // as the window is built
    void (*tick)(TClockFace& face);
    // The face's switch that turns the timer on and off; none for a timer
    // that runs throughout.
    bool (TClockFace::*switchedBy)() const;
};

// The hint's blink, all of it. The hide timer hides the hint every second,
// from the start on. The arming timer ticks every 500 ms from the start and
// switches the show timer on at its first tick; the show timer then brings
// the hint back half a second after each hide. Later arming ticks find the
// switch on and change nothing, so the show timer keeps its phase. (When the
// first arming tick comes a little late, the timer queue still counts the
// show timer from the moment that tick was due, so it keeps sharing the
// hide timer's wakeups.) A skin pick turns both switches off: from the next
// hide tick on, the hint stays hidden.
//
// A fresh face holds each switch as its timer runs at the start.
inline constexpr BlinkTimer kHintBlink[] = {
    // timer, interval, runs at the start, its tick, its switch
    {2, 1000, true, [](TClockFace& face) { face.SetHintVisible(false); }, nullptr},
    {3, 1000, false, [](TClockFace& face) { face.SetHintVisible(true); }, &TClockFace::HintShowOn},
    {4, 500, true, [](TClockFace& face) { face.SetHintShowOn(true); }, &TClockFace::HintArmOn},
};

// The row of the window's timer `timer`; throws std::out_of_range for a
// timer that has no part in the blink.
constexpr const BlinkTimer& HintBlinkTimer(int timer) {
    for (const BlinkTimer& row : kHintBlink) {
        if (row.timer == timer) {
            return row;
        }
    }
    throw std::out_of_range("no blink timer");
}

}  // namespace teklo

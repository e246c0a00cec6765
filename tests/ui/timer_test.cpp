#include "ui/timer.h"

#include <gtest/gtest.h>

#include "ui/virtual_scheduler.h"

namespace teklo::ui {
namespace {

TEST(Timer, CreatingStartsNothing) {
    VirtualScheduler scheduler;
    TTimer timer(scheduler, "Timer1");
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(scheduler.RunningTimers(), 0u);
}

}  // namespace
}  // namespace teklo::ui

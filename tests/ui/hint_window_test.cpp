#include "ui/hint_window.h"

#include <gtest/gtest.h>

#include <ostream>

namespace teklo::ui {
namespace {

struct PlacementCase {
    const char* name;
    TRect monitor;
    TPoint pointer;
    TPoint expected;  // the tooltip's top-left corner
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr TSize kTooltip{120, 20};
constexpr TRect kScreen{0, 0, 640, 480};

class HintPlacement : public ::testing::TestWithParam<PlacementCase> {};

// Wherever it goes, the tooltip leaves the pointer's hot spot uncovered and
// stays on the monitor.
TEST_P(HintPlacement, GoesBelowAboveOrBesideThePointerNeverUnderIt) {
    const PlacementCase& c = GetParam();
    const TRect placed = PlaceHint(kTooltip, c.pointer, c.monitor);
    EXPECT_EQ((TPoint{placed.Left, placed.Top}), c.expected);
    EXPECT_EQ(placed.Width(), kTooltip.Width);
    EXPECT_EQ(placed.Height(), kTooltip.Height);
    EXPECT_FALSE(placed.Contains(c.pointer));
    EXPECT_TRUE(c.monitor.Contains(placed));
}

INSTANTIATE_TEST_SUITE_P(
    Places, HintPlacement,
    ::testing::Values(
        PlacementCase{"RoomBelow", kScreen, {100, 200}, {100, 220}},
        PlacementCase{"JustRoomBelow", kScreen, {100, 440}, {100, 460}},
        // 8 to 18 pixels above the bottom: moved up to stay on the screen it
        // would cover the pointer, so it goes above it.
        PlacementCase{"TenAboveTheBottom", kScreen, {100, 470}, {100, 448}},
        PlacementCase{"OnTheLastRow", kScreen, {100, 479}, {100, 457}},
        PlacementCase{"AtTheRightEdge", kScreen, {600, 470}, {520, 448}},
        PlacementCase{
            "OnASecondMonitorBelowTheFirst", TRect{0, 480, 640, 960}, {10, 950}, {10, 928}},
        // Too low a monitor for above or below: beside the pointer, to its
        // right, or to its left where the right has no room.
        PlacementCase{"LowMonitorToTheRight", TRect{0, 0, 640, 30}, {100, 15}, {120, 5}},
        PlacementCase{"LowMonitorToTheLeft", TRect{0, 0, 640, 30}, {600, 15}, {478, 5}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

}  // namespace
}  // namespace teklo::ui

#pragma once

#include <span>
#include <string>
#include <string_view>

#include "face/time_format.h"

namespace teklo::fuzz {

// One of the six patterns a locale's settings are built with.
struct TimePatternForm {
    std::string_view pattern;
    bool leadingZero = false;  // the hour written with two digits
    enum Designator { kNone, kAfter, kBefore } designator = kNone;
};

std::span<const TimePatternForm> TimePatternForms();

// What FormatLongTime must write for `form`, put together from its parts:
// the hour (on the 12-hour clock when the form has a designator), minute and
// second with the separator between them, and the designator before or after
// them, set off by a space. Not cut to any length.
std::string ExpectedTimeText(const TimePatternForm& form, int hour, int minute, int second,
                             const TTimeFormatSettings& settings);

}  // namespace teklo::fuzz

/*
 * Rebuilds from plain string pieces the text expected for each of the six locale forms, without
 * calling FormatLongTime. The fuzzers then compare the formatter's output with this model.
 */
#include "fuzz/time_text_model.h"

#include <cstdio>

namespace teklo::fuzz {
namespace {

constexpr TimePatternForm kForms[] = {
    {"h:mm:ss", false, TimePatternForm::kNone},
    {"hh:mm:ss", true, TimePatternForm::kNone},
    {"h:mm:ss AMPM", false, TimePatternForm::kAfter},
    {"hh:mm:ss AMPM", true, TimePatternForm::kAfter},
    {"AMPM h:mm:ss", false, TimePatternForm::kBefore},
    {"AMPM hh:mm:ss", true, TimePatternForm::kBefore},
};

std::string Digits(int value, bool twoDigits) {
    char text[8];
    // Values here are 0 to 59, so the 8-byte buffer always fits. For example, 5 becomes "05" with
    // two digits and "5" without.
    std::snprintf(text, sizeof text, twoDigits ? "%02d" : "%d", value);
    return text;
}

}  // namespace

std::span<const TimePatternForm> TimePatternForms() {
    return kForms;
}

std::string ExpectedTimeText(const TimePatternForm& form, int hour, int minute, int second,
                             const TTimeFormatSettings& settings) {
    const bool twelveHour = form.designator != TimePatternForm::kNone;
    // With a designator the hour is on the 12-hour clock: 0 shows 12, 12 shows 12 and 13 shows 1.
    // Without one, 13 stays 13.
    const int shownHour = twelveHour && hour % 12 == 0 ? 12 : twelveHour ? hour % 12 : hour;
    // An absent separator joins the fields directly. For example, h:mm:ss at 1:02:03 gives
    // "10203".
    const std::string separator = settings.Separator.value_or("");
    const std::string time = Digits(shownHour, form.leadingZero) + separator +
                             Digits(minute, true) + separator + Digits(second, true);
    // Hours 0 to 11 take AmText and hours 12 to 23 take PmText.
    const std::string& designator = hour < 12 ? settings.AmText : settings.PmText;
    switch (form.designator) {
        case TimePatternForm::kNone:
            break;
        case TimePatternForm::kAfter:
            return time + " " + designator;
        case TimePatternForm::kBefore:
            return designator + " " + time;
    }
    return time;
}

}  // namespace teklo::fuzz

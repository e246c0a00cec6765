// The time settings a locale gives, from any T_FMT (its composite
// conversions written out) and any designators: ReadHourValues, then
// BuildTimeFormatSettings, then the text FormatLongTime writes with them.
// Also the writing out itself, with the T_FMT standing for %X and %r, and
// the strings as they are read: well-formed UTF-8.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "face/locale_time_format.h"
#include "face/utf8.h"
#include "fuzz/property.h"
#include "fuzz/time_text_model.h"
#include "fuzz/well_formed_utf8.h"

using teklo::fuzz::CodePoints;
using teklo::fuzz::IsWellFormedUtf8;
using teklo::fuzz::Require;

namespace {

// What ReadHourValues found must come from the format.
void CheckHourValues(std::string_view format, const teklo::LocaleTimeValues& values) {
    // Clock24 and LeadingZero are both read from the hour conversion, so either both are set or
    // neither is.
    const bool hasHour = values.Clock24.has_value();
    Require(hasHour == values.LeadingZero.has_value(), "the hour's clock and zero come together");
    // For example, with Clock24 false the designator's place must be known; with Clock24 true or
    // absent it must not be.
    Require(values.DesignatorFirst.has_value() == (hasHour && !*values.Clock24),
            "the designator's place is read for the 12-hour clock only");
    Require(hasHour || !values.Separator, "no separator without an hour");
    if (hasHour) {
        // The letter is looked for anywhere in the format, not only after a '%', so this only
        // bounds what ReadHourValues may claim.
        Require(format.find_first_of(*values.Clock24 ? "Hk" : "Il") != std::string_view::npos,
                "the clock comes from an hour conversion of the format");
    }
    if (values.Separator) {
        // The separator must occur in the format as it stands, not be made up.
        Require(format.find(*values.Separator) != std::string_view::npos,
                "the separator is text of the format");
    }
}

// What a locale's string becomes when it is read: well-formed, and the same
// text when it was well-formed already.
void CheckReadAsWellFormed(std::string_view given) {
    // Applied to the format and to both designators, because each reaches the settings through
    // this reading.
    const std::string read = teklo::ToWellFormedUtf8(given);
    Require(IsWellFormedUtf8(read), "a locale's string is read as well-formed UTF-8");
    if (IsWellFormedUtf8(given)) {
        Require(read == given, "a well-formed string is read as it is");
    }
    // Utf8Length is checked against CodePoints, which does not use the decoder under test.
    Require(teklo::Utf8Length(read) == CodePoints(read), "Utf8Length counts the code points");
}

// The designator the settings carry for one the locale gave (or none).
void CheckDesignator(const std::optional<std::string>& given, const std::string& built,
                     const char* fallback) {
    if (!given) {
        Require(built == fallback, "a missing designator gets its default");
        return;
    }
    // Whether or not the given text is well-formed, the built designator must be a prefix of it.
    Require(given->starts_with(built), "a designator is only ever cut");
    // Only well-formed text has a character count to compare; ill-formed text is held just to the
    // prefix rule above.
    if (IsWellFormedUtf8(*given)) {
        Require(IsWellFormedUtf8(built), "a designator is cut between characters");
        // The designator keeps the smaller of its own character count and kMaxDesignatorChars.
        Require(CodePoints(built) == std::min(CodePoints(*given), teklo::kMaxDesignatorChars),
                "a designator is cut to kMaxDesignatorChars characters");
    }
}

void CheckSettings(const teklo::LocaleTimeValues& values,
                   const teklo::TTimeFormatSettings& settings) {
    CheckDesignator(values.AmText, settings.AmText, "am");
    CheckDesignator(values.PmText, settings.PmText, "pm");
    // An empty separator from the locale is the one case that gives no separator. An absent one
    // falls back to ':'.
    if (values.Separator && values.Separator->empty()) {
        Require(!settings.Separator, "an empty separator gives none");
    } else {
        Require(settings.Separator.has_value(), "only an empty separator gives none");
        Require(settings.Separator == ":" || settings.Separator == values.Separator,
                "the separator is the locale's or ':'");
        if (IsWellFormedUtf8(*settings.Separator)) {
            // Ill-formed separators are not counted, since their characters are not defined.
            Require(CodePoints(*settings.Separator) == 1, "the separator is one character");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int hour = input.ConsumeIntegralInRange(0, 23);
    const int minute = input.ConsumeIntegralInRange(0, 59);
    const int second = input.ConsumeIntegralInRange(0, 59);
    // The format is consumed before the designators, so PmText can take all the remaining bytes.
    const std::string format = input.ConsumeRandomLengthString(512);
    teklo::LocaleTimeValues values;
    if (input.ConsumeBool()) {
        values.AmText = input.ConsumeRandomLengthString(1100);
    }
    if (input.ConsumeBool()) {
        values.PmText = input.ConsumeRemainingBytesAsString();
    }

    // The format is also given as the text for %X and %r. The written-out result must then be
    // absent or within kMaxExpandedTimeFormatBytes.
    const std::optional<std::string> expanded = teklo::ExpandTimeFormat(format, {format, format});
    Require(!expanded || expanded->size() <= teklo::kMaxExpandedTimeFormatBytes,
            "a format is written out within its bound, or not at all");
    CheckReadAsWellFormed(format);
    CheckReadAsWellFormed(values.AmText.value_or(""));
    CheckReadAsWellFormed(values.PmText.value_or(""));

    // ReadHourValues fills `values` in place, next to the designators already set above.
    teklo::ReadHourValues(format, values);
    CheckHourValues(format, values);
    const teklo::TTimeFormatSettings settings = teklo::BuildTimeFormatSettings(values);
    CheckSettings(values, settings);

    const auto forms = teklo::fuzz::TimePatternForms();
    const auto form = std::find_if(forms.begin(), forms.end(),
                                   [&](const auto& f) { return f.pattern == settings.Pattern; });
    // The check that comes right after this one dereferences `form`, so this check has to hold
    // first.
    Require(form != forms.end(), "the pattern is one of the six");
    Require(form->leadingZero == values.LeadingZero.value_or(false),
            "the hour has two digits when the locale writes its zero");
    auto designator = teklo::fuzz::TimePatternForm::kNone;
    // An absent Clock24 counts as the 12-hour clock, and an absent DesignatorFirst puts the
    // designator after. For example, a format with no hour conversion expects kAfter.
    if (!values.Clock24.value_or(false)) {
        designator = values.DesignatorFirst.value_or(false) ? teklo::fuzz::TimePatternForm::kBefore
                                                            : teklo::fuzz::TimePatternForm::kAfter;
    }
    Require(form->designator == designator, "the designator stands where the locale puts it");

    const teklo::TimeText text = teklo::FormatLongTime(hour, minute, second, settings);
    const std::string expected =
        teklo::fuzz::ExpectedTimeText(*form, hour, minute, second, settings);
    // For well-formed model text, the output must be exactly its first kMaxTimeTextChars code
    // points.
    if (IsWellFormedUtf8(expected)) {
        Require(text.View() == teklo::fuzz::FirstCodePoints(expected, teklo::kMaxTimeTextChars),
                "the locale's text is written as its pattern says");
    } else {
        // For ill-formed model text, the output must still be a prefix of it.
        Require(expected.starts_with(text.View()), "the locale's text is cut, never changed");
    }
    return 0;
}

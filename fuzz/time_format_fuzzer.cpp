// FormatLongTime with settings and a time of day made from the input: one of
// the six patterns a locale gives, whose text is known in advance, or any
// pattern at all.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "face/time_format.h"
#include "fuzz/property.h"
#include "fuzz/time_text_model.h"
#include "fuzz/well_formed_utf8.h"

using teklo::fuzz::CodePoints;
using teklo::fuzz::IsWellFormedUtf8;
using teklo::fuzz::Require;

namespace {

bool HasFieldLetter(std::string_view pattern) {
    // The ':' is listed too; a pattern holding any of these characters is checked only against the
    // general bounds.
    return pattern.find_first_of("hHmMsSaA:") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int hour = input.ConsumeIntegralInRange(0, 23);
    const int minute = input.ConsumeIntegralInRange(0, 59);
    const int second = input.ConsumeIntegralInRange(0, 59);
    const auto forms = teklo::fuzz::TimePatternForms();
    // Past the six patterns of a locale, the rest of the input is the pattern.
    const std::size_t form = input.ConsumeIntegralInRange<std::size_t>(0, forms.size());
    teklo::TTimeFormatSettings settings;
    if (input.ConsumeBool()) {
        // Either a separator of up to 16 bytes or none at all.
        settings.Separator = input.ConsumeRandomLengthString(16);
    } else {
        settings.Separator.reset();
    }
    settings.AmText = input.ConsumeRandomLengthString(1100);
    settings.PmText = input.ConsumeRandomLengthString(1100);
    // A form index reads no more of the input, so any bytes left over are ignored.
    settings.Pattern = form < forms.size() ? std::string(forms[form].pattern)
                                           : input.ConsumeRemainingBytesAsString();

    const teklo::TimeText text = teklo::FormatLongTime(hour, minute, second, settings);
    const std::string_view out = text.View();
    Require(text.Chars() <= teklo::kMaxTimeTextChars, "at most kMaxTimeTextChars characters");
    // Four bytes is the longest UTF-8 sequence, so the byte size follows from the character cap.
    Require(out.size() <= 4 * teklo::kMaxTimeTextChars, "at most four bytes a character");

    // The UTF-8 checks apply only when every piece copied into the output is well-formed.
    const bool wellFormed = IsWellFormedUtf8(settings.Pattern) &&
                            IsWellFormedUtf8(settings.Separator.value_or("")) &&
                            IsWellFormedUtf8(settings.AmText) && IsWellFormedUtf8(settings.PmText);
    if (wellFormed) {
        Require(IsWellFormedUtf8(out), "well-formed settings give well-formed UTF-8");
        Require(CodePoints(out) == text.Chars(), "Chars() counts the code points written");
    }

    if (form < forms.size()) {
        const std::string expected =
            teklo::fuzz::ExpectedTimeText(forms[form], hour, minute, second, settings);
        // Even with ill-formed pieces, the written text must be a prefix of the model's.
        Require(expected.starts_with(out), "a locale pattern's text is cut, never changed");
        if (wellFormed) {
            Require(out == teklo::fuzz::FirstCodePoints(expected, teklo::kMaxTimeTextChars),
                    "a locale pattern's text is cut only at kMaxTimeTextChars characters");
        }
    } else if (!HasFieldLetter(settings.Pattern) && wellFormed) {
        Require(out == teklo::fuzz::FirstCodePoints(settings.Pattern, teklo::kMaxTimeTextChars),
                "a pattern without fields is copied");
    }
    return 0;
}

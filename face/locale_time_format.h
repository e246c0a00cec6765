#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "time_format.h"

namespace teklo {

// The six values of a locale that shape the time text. A value the locale
// cannot supply is empty and its default applies.
struct LocaleTimeValues {
    std::optional<std::string> Separator{};  // the text between hour and minute, UTF-8
    std::optional<std::string> AmText{};     // UTF-8
    std::optional<std::string> PmText{};     // UTF-8
    std::optional<bool> LeadingZero{};       // hours written with two digits
    std::optional<bool> Clock24{};           // false: the 12-hour clock
    std::optional<bool> DesignatorFirst{};   // the day-half designator stands before the time
    friend bool operator==(const LocaleTimeValues&, const LocaleTimeValues&) = default;
};

// Builds the settings from the six values: the separator if it is one
// character that is not a letter (none if empty, ":" otherwise), the
// designators cut to 255 characters ("am" and "pm" when missing), and one
// of the six patterns.
TTimeFormatSettings BuildTimeFormatSettings(const LocaleTimeValues& values);

// Whether a one-character UTF-8 text is a letter of any script.
bool IsLetter(std::string_view character);

// Reads the hour's form, the clock, the designator's place and the
// separator from a strftime time format in UTF-8 whose composite
// conversions (%T, %r ...) are written out. The hour is the first of %H,
// %k, %I, %l; the separator is the text between it and a %M that follows,
// and when a %S follows that minute, only if the same text stands between
// them too.
void ReadHourValues(std::string_view format, LocaleTimeValues& values);

// What a locale's composite conversions stand for: %X its T_FMT, %r its
// T_FMT_AMPM (an empty one counts as "%I:%M:%S %p").
struct CompositeTimeFormats {
    std::string_view Time;
    std::string_view AmPmTime;
};

// The longest a time format may be once its composite conversions are
// written out: the bytes of the longest time text.
inline constexpr std::size_t kMaxExpandedTimeFormatBytes = kMaxTimeTextChars * 4;

// `format` with its composite conversions (%T, %R, %r, %X) written out, to a
// depth of four, past which one stays as it is (a T_FMT may name itself).
// None, a format that cannot be read, when the text would grow past
// kMaxExpandedTimeFormatBytes: the work stops there, so conversions that
// repeat one another cost no more than that.
std::optional<std::string> ExpandTimeFormat(std::string_view format,
                                            const CompositeTimeFormats& composites);

// Derives the six values from a glibc locale's LC_TIME (T_FMT, with %T, %R,
// %r and %X expanded; AM_STR, PM_STR), converted to UTF-8 from the locale's
// character set. A locale that cannot be loaded supplies nothing; a T_FMT
// that ExpandTimeFormat cannot read supplies none of the hour's values.
LocaleTimeValues ReadLocaleTimeValues(const std::string& localeName);

// The name of the locale that governs LC_TIME for this user (see
// ResolveTimeLocaleName).
std::string UserTimeLocaleName();

// Reads the settings of the user's LC_TIME locale, as often as its regional
// settings change. The locale it loaded stays loaded while the locale's
// name stays the same: glibc keeps a copy of LOCPATH with every locale it
// loads and never frees it, so a load at every notice would grow the
// program by that copy each time.
class TimeFormatReader {
  public:
    TimeFormatReader();
    ~TimeFormatReader();
    TimeFormatReader(const TimeFormatReader&) = delete;
    TimeFormatReader& operator=(const TimeFormatReader&) = delete;

    TTimeFormatSettings Read();

  private:
    struct Loaded;
    std::unique_ptr<Loaded> m_loaded;  // the locale of the last name read
};

}  // namespace teklo

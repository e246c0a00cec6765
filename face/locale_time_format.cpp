/*
 * Turns a glibc locale's LC_TIME data into the clock's time-format settings. ReadLoadedTimeValues
 * takes the day-half designators and T_FMT through nl_langinfo_l. It writes out T_FMT's composite
 * conversions with ExpandTimeFormat, converts the result to UTF-8, and lets ReadHourValues pick
 * out the hour's form, the clock and the separator. BuildTimeFormatSettings then fills in the
 * defaults and chooses the pattern. TimeFormatReader keeps the last locale it loaded and loads
 * again only when the resolved name changes or the earlier load failed.
 */
#include "locale_time_format.h"

#include "locale_files.h"
#include "utf8.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace teklo {

namespace {

// Lets a unique_ptr own a locale_t, so freelocale runs on every path out of the scope.
struct LocaleDeleter {
    void operator()(locale_t locale) const { freelocale(locale); }
};
using LocaleHandle = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>;

}  // namespace

bool IsLetter(std::string_view character) {
    // A text that does not decode gives code point 0, which isalpha rejects, so it counts as no
    // letter.
    const char32_t c = FirstCodePoint(character).value_or(0);
    if (c < 0x80) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
    }
    // glibc's C.UTF-8 classes the letters of every script; should it ever
    // be missing, a character beyond ASCII counts as a letter so no unit
    // word becomes a separator. It is loaded once: every load keeps memory
    // that glibc never frees.
    static const LocaleHandle unicode(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr));
    return !unicode || iswalpha_l(static_cast<wint_t>(c), unicode.get()) != 0;
}

TTimeFormatSettings BuildTimeFormatSettings(const LocaleTimeValues& values) {
    TTimeFormatSettings settings;
    // A missing separator, one of two or more characters, or a letter falls back to ":". For
    // example, "%Hh%M" yields "h", which is a letter and so becomes ":". An empty separator passes
    // both tests and means no separator at all.
    if (!values.Separator || Utf8Length(*values.Separator) > 1 || IsLetter(*values.Separator)) {
        settings.Separator = ":";
    } else if (values.Separator->empty()) {
        settings.Separator.reset();
    } else {
        settings.Separator = *values.Separator;
    }
    // Designators are cut to at most kMaxDesignatorChars characters.
    settings.AmText = values.AmText ? Utf8Prefix(*values.AmText, kMaxDesignatorChars) : "am";
    settings.PmText = values.PmText ? Utf8Prefix(*values.PmText, kMaxDesignatorChars) : "pm";

    // Values the locale leaves empty default to an unpadded hour on the 12-hour clock with the
    // designator after the time, giving "h:mm:ss AMPM". With LeadingZero and Clock24 both true,
    // the pattern is "hh:mm:ss".
    const std::string hour = values.LeadingZero.value_or(false) ? "hh" : "h";
    std::string prefix;
    std::string suffix;
    if (!values.Clock24.value_or(false)) {
        if (values.DesignatorFirst.value_or(false)) {
            prefix = "AMPM ";
        } else {
            suffix = " AMPM";
        }
    }
    settings.Pattern = prefix + hour + ":mm:ss" + suffix;
    return settings;
}

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};

// Text in the locale's character set, converted to well-formed UTF-8. A
// locale of UTF-8 (or ASCII) may still hold bytes that are none: each such
// part becomes U+FFFD, so that no text drawn stops at it.
std::optional<std::string> ToUtf8(const char* text, const char* codeset) {
    // UTF-8 and ASCII text skips iconv and only has its ill-formed parts replaced; glibc names
    // ASCII "ANSI_X3.4-1968".
    if (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0) {
        return ToWellFormedUtf8(text);
    }
    iconv_t cd = iconv_open("UTF-8", codeset);
    // A character set that iconv does not know yields no text, so the caller treats that value as
    // missing.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser> guard(cd);
    std::string in(text);
    // Four output bytes for each input byte, plus slack, leaves room for every converted
    // character, so a single iconv call converts the whole text.
    std::string out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    // Any invalid or incomplete input sequence fails the whole conversion; nothing is replaced
    // here.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}

// One strftime conversion: "%", flags, width, an E or O modifier, a letter.
struct Directive {
    // Offset of the '%'.
    std::size_t begin = 0;
    // One past the conversion letter, where the next scan starts.
    std::size_t end = 0;
    char flag = 0;  // the last of the flags - _ 0 ^ #, or 0
    char conversion = 0;
};

std::optional<Directive> NextDirective(std::string_view format, std::size_t from) {
    for (std::size_t i = from; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        Directive d;
        d.begin = i;
        std::size_t j = i + 1;
        // Each flag overwrites the one before, so "%-_H" keeps '_'. "%%" comes back as a directive
        // whose conversion is '%', so its second '%' never starts another directive.
        while (j < format.size() && std::strchr("-_0^#", format[j]) != nullptr) {
            d.flag = format[j++];
        }
        // Width digits are skipped and not kept.
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
            ++j;
        }
        if (j < format.size() && (format[j] == 'E' || format[j] == 'O')) {
            ++j;
        }
        // A '%' with nothing left after its flags, width and modifier ends the scan, and callers
        // treat the rest as plain text.
        if (j >= format.size()) {
            return std::nullopt;
        }
        d.conversion = format[j];
        d.end = j + 1;
        return d;
    }
    return std::nullopt;
}

// Appends `format` with its composite conversions written out to `out`;
// false once `out` would pass kMaxExpandedTimeFormatBytes.
bool AppendExpanded(std::string_view format, const CompositeTimeFormats& composites, int depth,
                    std::string& out) {
    const auto append = [&out](std::string_view text) {
        // Compares the text against the room that is left rather than adding the sizes, so out
        // never passes kMaxExpandedTimeFormatBytes and the subtraction never wraps.
        if (text.size() > kMaxExpandedTimeFormatBytes - out.size()) {
            return false;
        }
        out.append(text);
        return true;
    };
    std::size_t pos = 0;
    while (auto d = NextDirective(format, pos)) {
        if (!append(format.substr(pos, d->begin - pos))) {
            return false;
        }
        const std::string_view piece = format.substr(d->begin, d->end - d->begin);
        std::string_view expansion = piece;
        switch (d->conversion) {
            case 'T':
                expansion = "%H:%M:%S";
                break;
            case 'R':
                expansion = "%H:%M";
                break;
            case 'r':
                // An empty T_FMT_AMPM falls back to the POSIX 12-hour form.
                expansion = composites.AmPmTime.empty() ? "%I:%M:%S %p" : composites.AmPmTime;
                break;
            case 'X':
                // With an empty T_FMT, %X expands to nothing.
                expansion = composites.Time;
                break;
            default:
                break;
        }
        // Only a conversion whose expansion differs from itself is expanded further, so a T_FMT of
        // exactly "%X" stays "%X". Nesting stops at depth four, where the directive is copied as
        // written.
        const bool expanded = expansion != piece && depth < 4
                                  ? AppendExpanded(expansion, composites, depth + 1, out)
                                  : append(piece);
        if (!expanded) {
            return false;
        }
        pos = d->end;
    }
    // The text after the last directive, or the whole format when it has no directive.
    return append(format.substr(pos));
}

}  // namespace

std::optional<std::string> ExpandTimeFormat(std::string_view format,
                                            const CompositeTimeFormats& composites) {
    std::string out;
    if (!AppendExpanded(format, composites, 0, out)) {
        return std::nullopt;
    }
    return out;
}

namespace {

bool IsHourConversion(char c) {
    return c == 'H' || c == 'k' || c == 'I' || c == 'l';
}

}  // namespace

void ReadHourValues(std::string_view format, LocaleTimeValues& values) {
    bool designatorSeen = false;
    std::optional<Directive> hour;
    // Designators met before the hour are noted. The scan stops at the first hour conversion, so a
    // designator after the hour leaves DesignatorFirst false.
    for (auto d = NextDirective(format, 0); d; d = NextDirective(format, d->end)) {
        if (d->conversion == 'p' || d->conversion == 'P') {
            designatorSeen = true;
        } else if (IsHourConversion(d->conversion)) {
            hour = d;
            break;
        }
    }
    if (!hour) {
        return;
    }
    const bool paddedByDefault = hour->conversion == 'H' || hour->conversion == 'I';
    values.LeadingZero =
        paddedByDefault ? (hour->flag != '-' && hour->flag != '_') : hour->flag == '0';
    values.Clock24 = hour->conversion == 'H' || hour->conversion == 'k';
    // DesignatorFirst is set only for the 12-hour clock and stays empty for 24-hour formats.
    if (!*values.Clock24) {
        values.DesignatorFirst = designatorSeen;
    }
    const auto minute = NextDirective(format, hour->end);
    // The separator is read only when the very next directive after the hour is %M. In "%H.%M" it
    // is "."; in "%H %p %M" the next directive is %p, so there is none.
    if (!minute || minute->conversion != 'M') {
        return;
    }
    const std::string_view beforeMinute = format.substr(hour->end, minute->begin - hour->end);
    // A text between hour and minute that differs from the one between
    // minute and second is a unit word ("時" ... "分"), not a separator.
    const auto second = NextDirective(format, minute->end);
    // For "%H:%M:%S" both texts are ":" and the separator is taken. For "%Hh%Mm%S" they differ
    // ("h" and "m"), so Separator stays empty. Without a following %S, the text before the minute
    // is taken as it is.
    if (second && second->conversion == 'S' &&
        format.substr(minute->end, second->begin - minute->end) != beforeMinute) {
        return;
    }
    values.Separator = std::string(beforeMinute);
}

namespace {

// The six values of a loaded locale.
LocaleTimeValues ReadLoadedTimeValues(locale_t locale) {
    LocaleTimeValues values;
    // AM_STR, PM_STR and T_FMT are all in this character set, and each is converted from it.
    const char* codeset = nl_langinfo_l(CODESET, locale);
    values.AmText = ToUtf8(nl_langinfo_l(AM_STR, locale), codeset);
    values.PmText = ToUtf8(nl_langinfo_l(PM_STR, locale), codeset);
    const auto text = [locale](nl_item item) -> std::string_view {
        const char* value = nl_langinfo_l(item, locale);
        // A null answer counts as an empty format.
        return value != nullptr ? value : "";
    };
    const CompositeTimeFormats composites{text(T_FMT), text(T_FMT_AMPM)};
    // The format is expanded before it is converted. One that grows too long or fails to convert
    // leaves the hour values empty, while the designators read above stay set.
    const std::optional<std::string> format = ExpandTimeFormat(composites.Time, composites);
    if (const auto utf8 = format ? ToUtf8(format->c_str(), codeset) : std::nullopt) {
        ReadHourValues(*utf8, values);
    }
    return values;
}

LocaleHandle LoadTimeLocale(const std::string& localeName) {
    // LC_CTYPE is loaded along with LC_TIME because CODESET belongs to LC_CTYPE; without it, the
    // character set would not be the locale's own.
    return LocaleHandle(newlocale(LC_TIME_MASK | LC_CTYPE_MASK, localeName.c_str(), nullptr));
}

}  // namespace

LocaleTimeValues ReadLocaleTimeValues(const std::string& localeName) {
    const LocaleHandle locale = LoadTimeLocale(localeName);
    // A name that cannot be loaded yields all-empty values, so every default applies.
    return locale ? ReadLoadedTimeValues(locale.get()) : LocaleTimeValues{};
}

std::string UserTimeLocaleName() {
    return ResolveTimeLocaleName(DefaultLocaleFiles());
}

struct TimeFormatReader::Loaded {
    std::string name;
    LocaleHandle locale;  // none: the name could not be loaded
};

TimeFormatReader::TimeFormatReader() = default;
TimeFormatReader::~TimeFormatReader() = default;

TTimeFormatSettings TimeFormatReader::Read() {
    // The name is resolved again on every call, which reads the locale files again, so a changed
    // regional setting is picked up.
    std::string name = UserTimeLocaleName();
    // A name that could not be loaded is tried again: its locale may have
    // been installed since.
    if (!m_loaded || m_loaded->name != name || !m_loaded->locale) {
        LocaleHandle locale = LoadTimeLocale(name);
        // Replacing m_loaded frees the locale held before through its handle.
        m_loaded = std::make_unique<Loaded>(Loaded{std::move(name), std::move(locale)});
    }
    const locale_t locale = m_loaded->locale.get();
    // After a failed load, Read still returns the defaults: ":", "am", "pm" and "h:mm:ss AMPM".
    return BuildTimeFormatSettings(locale ? ReadLoadedTimeValues(locale) : LocaleTimeValues{});
}

}  // namespace teklo

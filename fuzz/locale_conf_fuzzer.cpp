// LocaleConfValue over any text, for the two keys the clock asks and for any
// other key.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "face/locale_files.h"
#include "fuzz/property.h"

using teklo::fuzz::Require;

namespace {

// Whether `key` can stand on a line of its own as the key of an assignment.
bool WritableKey(std::string_view key) {
    // Carriage return counts as blank along with space and tab.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    // True only for a non-empty key that neither starts nor ends with a blank, does not start with
    // '#', and holds no newline or '='. The appended-assignment checks at the end run only for
    // such keys.
    return !key.empty() && !blank(key.front()) && !blank(key.back()) && key.front() != '#' &&
           key.find_first_of("\n=") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::string key;
    // Values 0 and 1 pick the two keys the clock asks for; 2 takes up to 32 input bytes as any key
    // at all.
    switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            key = "LANG";
            break;
        case 1:
            key = "LC_TIME";
            break;
        default:
            key = input.ConsumeRandomLengthString(32);
            break;
    }
    // Taken before the text, so the text is everything left of the input.
    const std::string comment = input.ConsumeRandomLengthString(64);
    const std::string text = input.ConsumeRemainingBytesAsString();

    const std::optional<std::string> value = teklo::LocaleConfValue(text, key);
    // An absent value puts no demand on the text; the checks below still compare against it.
    if (value) {
        Require(!value->empty(), "an empty value counts as missing");
        Require(text.find(*value) != std::string::npos, "the value is text of the file");
        Require(value->find('\n') == std::string::npos, "the value lies on one line");
    }
    // The comment is appended only when it fits on its one '#' line; a newline in it would start a
    // further line of the file.
    if (comment.find('\n') == std::string::npos) {
        Require(teklo::LocaleConfValue(text + "\n#" + comment, key) == value,
                "a comment line changes nothing");
    }
    if (WritableKey(key)) {
        // The appended line is the file's last, so its value must win over anything the text gave.
        // The quotes around C are not part of the value read.
        Require(teklo::LocaleConfValue(text + "\n" + key + "=\"C\"", key) == "C",
                "the last assignment wins");
        // An empty last assignment makes the key absent, even when an earlier line gave it a
        // value.
        Require(!teklo::LocaleConfValue(text + "\n" + key + "=", key),
                "a last empty assignment leaves the key missing");
    }
    return 0;
}

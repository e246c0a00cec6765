#include "app/time_text_fit.h"

#include <algorithm>

namespace teklo::app {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The largest height from `high` down to `low` for which `fits` holds;
// nothing when none does.
template <typename Fits>
std::optional<int> Largest(int high, int low, Fits&& fits) {
    for (int h = high; h >= low; --h) {
        if (fits(h)) {
            return h;
        }
    }
    return std::nullopt;
}

}  // namespace

TimeTextParts SplitTimeText(std::string_view text) {
    const auto first = std::find_if(text.begin(), text.end(), IsDigit);
    if (first == text.end()) {
        return {text, {}, false};
    }
    const auto last = std::find_if(text.rbegin(), text.rend(), IsDigit).base();
    const std::string_view before = TrimSpaces(std::string_view(text.begin(), first));
    const std::string_view after = TrimSpaces(std::string_view(last, text.end()));
    const std::string_view digits(first, last);
    if (!before.empty() && after.empty()) {
        return {digits, before, true};
    }
    if (before.empty()) {
        return {digits, after, false};
    }
    // Text on both sides reads as no one designator.
    return {text, {}, false};
}

FittedTime FitTimeText(std::string_view text, const TimeTextBox& box, const FitMeasures& measures) {
    const int skin = box.height;
    const int left = box.topLeft.X;
    const int room = box.field.Right - left;
    const int twoThirds = (2 * skin + 2) / 3;
    const int smallest = std::min(box.smallest, twoThirds);
    const int skinLine = measures.LineHeight(text, skin);
    // A smaller line keeps the skin line's vertical centre.
    auto centredTop = [&](int height) {
        return box.topLeft.Y + (skinLine - measures.LineHeight(text, height)) / 2;
    };
    auto endsInside = [&](std::string_view part, int from, int height) {
        return from + measures.Width(part, height) <= box.field.Right;
    };
    auto oneLine = [&](int height, int from) {
        return FittedTime{{text, height, {from, centredTop(height)}, box.field.Right - from}, {}};
    };

    // One line from the skin's left edge, down to two thirds of its height.
    if (const auto height =
            Largest(skin, twoThirds, [&](int h) { return endsInside(text, left, h); })) {
        return oneLine(*height, left);
    }

    const TimeTextParts parts = SplitTimeText(text);
    if (!parts.designator.empty()) {
        // The digits' line first: as large as leaves room in the field for
        // the designator at a legible size, down to two thirds of the
        // skin's height; at two thirds where nothing leaves that room.
        const int fieldHeight = box.field.Height();
        // The lines' ink stands a fifth of the smallest legible height
        // apart (2 pixels at 96 pixels per inch): the upper line takes the
        // height its ink reaches and that gap, and the lower line's top
        // rises into it by the room its faces keep above its ink (or sinks
        // by as much as its ink reaches above it). What a line takes of the
        // block is its span.
        const int gap = std::max(1, smallest / 5);
        const bool designatorUpper = parts.designatorFirst;
        auto upperSpan = [&](std::string_view part, int h) {
            return measures.Ink(part, h).Bottom + gap;
        };
        // Less than nothing where its ink reaches above its line's top.
        auto rise = [&](std::string_view part, int h) { return measures.Ink(part, h).Top; };
        auto span = [&](std::string_view part, int h, bool upper) {
            return upper ? upperSpan(part, h) : measures.LineHeight(part, h) - rise(part, h);
        };
        const int smallestSpan = span(parts.designator, smallest, designatorUpper);
        auto digitsEnd = [&](int h) { return endsInside(parts.digits, left, h); };
        const int digits =
            Largest(skin, twoThirds, [&](int h) {
                return digitsEnd(h) &&
                       span(parts.digits, h, !designatorUpper) + smallestSpan <= fieldHeight;
            }).value_or(Largest(twoThirds, smallest, digitsEnd).value_or(smallest));
        const int digitsSpan = span(parts.digits, digits, !designatorUpper);
        // The designator as large as the digits at most, at the largest
        // height that ends inside the field and leaves both lines in it;
        // else at the smallest legible size, where as much of it shows as
        // can, cut at its end.
        const int designator =
            Largest(digits, smallest, [&](int h) {
                return endsInside(parts.designator, left, h) &&
                       digitsSpan + span(parts.designator, h, designatorUpper) <= fieldHeight;
            }).value_or(smallest);
        const int designatorSpan = span(parts.designator, designator, designatorUpper);
        const int block = digitsSpan + designatorSpan;
        const int top = std::clamp(box.topLeft.Y + (skinLine - block) / 2, box.field.Top,
                                   std::max(box.field.Top, box.field.Bottom - block));
        const int digitsRoom = std::max(room, measures.Width(parts.digits, digits));
        const FittedLine designatorLine0{parts.designator, designator, {left, top}, room};
        const FittedLine digitsLine0{parts.digits, digits, {left, top}, digitsRoom};
        FittedTime fitted;
        if (parts.designatorFirst) {
            fitted.first = designatorLine0;
            fitted.second = digitsLine0;
            fitted.second->topLeft.Y = top + designatorSpan - rise(parts.digits, digits);
        } else {
            fitted.first = digitsLine0;
            fitted.second = designatorLine0;
            fitted.second->topLeft.Y = top + digitsSpan - rise(parts.designator, designator);
        }
        return fitted;
    }

    // Digits alone, too wide even at two thirds: smaller still, and from
    // the field's left edge where the skin's is too far right; never cut.
    if (const auto height =
            Largest(twoThirds - 1, smallest, [&](int h) { return endsInside(text, left, h); })) {
        return oneLine(*height, left);
    }
    const int fieldLeft = box.field.Left;
    if (const auto height =
            Largest(skin, smallest, [&](int h) { return endsInside(text, fieldLeft, h); })) {
        return oneLine(*height, fieldLeft);
    }
    FittedTime fitted = oneLine(smallest, fieldLeft);
    fitted.first.room = std::max(fitted.first.room, measures.Width(text, smallest));
    return fitted;
}

}  // namespace teklo::app

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

// After GoogleTest: Xlib defines None and Bool as macros.
#include "app/time_text_fit.h"
#include "face/locale_time_format.h"
#include "face/utf8.h"
#include "tests/rendering/rendered_window.h"
#include "tools/artgen/contrast.h"
#include "ui/x11/xft_fonts.h"

namespace teklo::testing {
namespace {

// Every locale the machine has, as `locale -a` lists them.
std::vector<std::string> InstalledLocales() {
    std::vector<std::string> names;
    FILE* list = popen("locale -a", "r");
    if (list == nullptr) {
        return names;
    }
    char line[256];
    while (fgets(line, sizeof line, list) != nullptr) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
            name.pop_back();
        }
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    pclose(list);
    return names;
}

// The sanitizers, unwinding every allocation in full, slow the sweep's
// thousands of layouts and read-backs by more than thirty times; their
// build, which looks for memory faults rather than layouts, sweeps every
// sixteenth format (Latin, Arabic, Indic and CJK among them), the other
// build all of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kFormatStep = 16;
#else
constexpr std::size_t kFormatStep = 1;
#endif

// The locales' time formats, each once, with the first locale that has it.
std::vector<std::pair<std::string, TTimeFormatSettings>> DistinctFormats() {
    std::vector<std::pair<std::string, TTimeFormatSettings>> formats;
    for (const std::string& name : InstalledLocales()) {
        const TTimeFormatSettings settings = BuildTimeFormatSettings(ReadLocaleTimeValues(name));
        bool known = false;
        for (const auto& [_, seen] : formats) {
            known = known || seen == settings;
        }
        if (!known) {
            formats.emplace_back(name, settings);
        }
    }
    return formats;
}

constexpr TimeOfDay kSampleTimes[] = {{0, 0, 0}, {9, 5, 7}, {12, 0, 0}, {13, 45, 59}, {23, 59, 59}};

bool Differs(Rgb a, Rgb b) {
    return a.r != b.r || a.g != b.g || a.b != b.b;
}

// Characters that draw no glyph of their own: spaces and the marks that
// only steer the text's direction.
bool DrawsNoGlyph(char32_t c) {
    return c <= U' ' || c == U'\u200E' || c == U'\u200F' || c == U'\u061C' ||
           (c >= U'\u202A' && c <= U'\u202E') || (c >= U'\u2066' && c <= U'\u2069');
}

// What the sweep found, in counts.
struct Findings {
    int texts = 0;             // time texts drawn, each in one skin
    int twoLines = 0;          // of those, drawn with the designator on a line of its own
    int digitsCut = 0;         // a digit or separator lost ink to the label's box
    int designatorCut = 0;     // the designator lost ink at its line's end
    int designatorBroken = 0;  // the designator lost ink other than at its end
    int outsideField = 0;      // ink drawn outside the skin's field
    int linesTouch = 0;        // two lines with no row of pixels between their ink
    int missingGlyph = 0;      // a character no installed face has
    int lowContrast = 0;       // under 90 % of the pixels beneath the glyphs at 3:1
};

std::string Describe(const ui::TRect& r) {
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " +
           std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")";
}

// Saves a rendering as a binary PPM, for looking at what failed.
void SavePpm(const art::RgbImage& image, const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", image.width, image.height);
    for (const Rgb& p : image.pixels) {
        const unsigned char rgb[3] = {p.r, p.g, p.b};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

class LocaleSweep : public ::testing::TestWithParam<int> {};

// Every time format the machine's locales have, at five times of day, in
// every skin: the digits and separators are drawn whole, the text stays in
// its skin's field (a designator too long even for a line of its own may
// lose its end), every character has a glyph, and the text stands out from
// the picture beneath it. The counts are printed for the record.
TEST_P(LocaleSweep, EveryLocalesTimeReadsInEverySkin) {
    const auto formats = DistinctFormats();
    ASSERT_FALSE(formats.empty()) << "no locale could be listed";
    RenderedWindow window(24, GetParam());
    app::TForm1& form = window.Form();
    ui::TLabel& label = *form.Label1();
    const ui::x11::XftFonts& fonts = window.Host().Context().fonts;
    Display* display = window.Host().Context().display.Get();
    Findings found;
    std::map<std::string, std::vector<std::string>> failures;  // locale: what failed
    for (int skin = 1; skin <= 10; ++skin) {
        form.Face().ApplySkin(skin);
        label.SetVisible(false);
        const art::RgbImage picture = window.Capture();
        label.SetVisible(true);
        std::set<std::string> drawn;
        for (std::size_t f = 0; f < formats.size(); f += kFormatStep) {
            const auto& [locale, settings] = formats[f];
            window.Settings() = settings;
            form.SettingsChanged();
            for (const TimeOfDay time : kSampleTimes) {
                window.Clock().time = time;
                form.Timer1Timer(label);
                const std::string text = label.Caption();
                if (!drawn.insert(text).second) {
                    continue;
                }
                ++found.texts;
                // TEKLO_SWEEP_SHOTS names a folder for the renderings that fail.
                const char* shots = std::getenv("TEKLO_SWEEP_SHOTS");
                const art::RgbImage* shownShot = nullptr;
                const auto fail = [&](const char* what) {
                    if (shots != nullptr && shownShot != nullptr) {
                        SavePpm(*shownShot, std::string(shots) + "/" + std::to_string(GetParam()) +
                                                "-" + locale + "-" + std::to_string(skin) + "-" +
                                                std::to_string(found.texts) + ".ppm");
                    }
                    failures[locale].push_back("skin " + std::to_string(skin) + " \"" + text +
                                               "\": " + what);
                };
                const art::RgbImage shown = window.Capture();
                shownShot = &shown;
                // The same text with the label's box opened out to the right
                // and below: what that adds is what the box cut.
                const ui::TRect box = label.BoundsRect();
                label.SetBounds(box.Left, box.Top, box.Width() + 400, box.Height() + 400);
                const art::RgbImage whole = window.Capture();
                label.SetBoundsRect(box);

                const std::optional<ui::TLabelLines>& lines = label.Lines();
                found.twoLines += lines ? 1 : 0;
                const app::TimeTextParts parts = app::SplitTimeText(text);
                // Which line the digits are on, when there are two: the
                // second unless the designator comes first.
                const bool digitsBelow = lines && parts.designatorFirst;
                const int secondTop = lines ? box.Top + lines->secondTop : box.Bottom + 400;
                const int designatorSmallest = form.TimeBox().smallest;
                bool digitsCut = false, endCut = false, otherCut = false;
                const ui::TRect field = form.TimeBox().field;
                ui::TRect outsideInk;
                const Rgb ink = ResolveTextColor(label.Font().Color, StandardSystemColors{});
                const std::uint8_t inkBytes[3] = {ink.r, ink.g, ink.b};
                artgen::Readability readable;
                for (int y = 0; y < shown.height; ++y) {
                    for (int x = 0; x < shown.width; ++x) {
                        const Rgb under = picture.At(x, y);
                        if (Differs(whole.At(x, y), shown.At(x, y))) {
                            const bool digitsLine =
                                !lines || (digitsBelow ? y >= secondTop : y < secondTop);
                            if (digitsLine) {
                                digitsCut = true;
                            } else if (x >= box.Right && y < box.Bottom) {
                                endCut = true;
                            } else {
                                otherCut = true;
                            }
                        }
                        if (Differs(shown.At(x, y), under)) {
                            if (!field.Contains(ui::TPoint{x, y})) {
                                outsideInk = outsideInk.Union(ui::TRect::Bounds(x, y, 1, 1));
                            }
                            const std::uint8_t underBytes[3] = {under.r, under.g, under.b};
                            ++readable.pixels;
                            readable.readable +=
                                artgen::ContrastRatio(inkBytes, underBytes) >= 3.0 ? 1 : 0;
                        }
                    }
                }
                // The box cuts no ink above or left of it either: each line's
                // ink begins inside it, measured as it is drawn.
                {
                    ui::TFont font = label.Font();
                    std::string_view upper = text, lower;
                    if (lines) {
                        upper = std::string_view(text).substr(0, lines->firstEnd);
                        lower = std::string_view(text).substr(lines->secondBegin);
                    }
                    const ui::TRect upperInk = ui::LineInk(upper, font, fonts);
                    font.Height = lines ? lines->secondHeight : font.Height;
                    const ui::TRect lowerInk = ui::LineInk(lower, font, fonts);
                    const ui::TPoint origin = label.TextOrigin();
                    const bool upperCut =
                        upperInk.Top + origin.Y < 0 || upperInk.Left + origin.X < 0;
                    const bool lowerCut =
                        !lowerInk.IsEmpty() &&
                        (lowerInk.Left + origin.X < 0 || lowerInk.Top + lines->secondTop < 0);
                    // Two lines keep at least a row of pixels between their ink.
                    if (lines && !lowerInk.IsEmpty() &&
                        lowerInk.Top + lines->secondTop <= upperInk.Bottom + origin.Y) {
                        ++found.linesTouch;
                        fail("the lines' ink touches");
                    }
                    if (upperCut || lowerCut) {
                        const bool onDigits = !lines || (digitsBelow ? lowerCut : upperCut);
                        (onDigits ? digitsCut : otherCut) = true;
                    }
                }
                if (digitsCut) {
                    ++found.digitsCut;
                    fail("digits cut");
                }
                if (endCut) {
                    ++found.designatorCut;
                    if (!lines || lines->secondHeight > designatorSmallest) {
                        fail("designator cut above the smallest height");
                    }
                }
                if (otherCut) {
                    ++found.designatorBroken;
                    fail("designator cut other than at its end");
                }
                if (!outsideInk.IsEmpty()) {
                    ++found.outsideField;
                    fail(("ink outside the field at " + Describe(outsideInk) + ", field " +
                          Describe(field) + ", label " + Describe(box))
                             .c_str());
                }
                if (readable.percent() < 90.0) {
                    ++found.lowContrast;
                    fail(("contrast " + std::to_string(readable.percent()) + " %").c_str());
                }
                std::string missing;
                for (std::string_view rest = text; !rest.empty();) {
                    const std::optional<char32_t> decoded = FirstCodePoint(rest);
                    const char32_t c = decoded.value_or(U'\uFFFD');
                    rest.remove_prefix(decoded ? EncodedLength(c) : 1);
                    if (!DrawsNoGlyph(c) &&
                        !XftCharExists(display, fonts.FaceFor(label.Font(), c), c)) {
                        char code[16];
                        std::snprintf(code, sizeof code, " U+%04X", static_cast<unsigned>(c));
                        missing += code;
                    }
                }
                if (!missing.empty()) {
                    ++found.missingGlyph;
                    fail(("characters without a glyph:" + missing).c_str());
                }
            }
        }
    }
    std::printf(
        "%zu time formats of %zu locales at %d pixels per inch: %d texts drawn in their "
        "skins, %d on two lines; digits cut %d, designator cut at its end %d, designator "
        "cut elsewhere %d, ink outside the field %d, lines touching %d, missing glyphs %d, "
        "contrast under 3:1 %d\n",
        formats.size(), InstalledLocales().size(), GetParam(), found.texts, found.twoLines,
        found.digitsCut, found.designatorCut, found.designatorBroken, found.outsideField,
        found.linesTouch, found.missingGlyph, found.lowContrast);
    for (const auto& [locale, what] : failures) {
        for (const std::string& line : what) {
            ADD_FAILURE() << locale << ", " << GetParam() << " ppi, " << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, LocaleSweep, ::testing::Values(96, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "ppi";
                         });

}  // namespace
}  // namespace teklo::testing

#include "ui/x11/xft_fonts.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "ui/exceptions.h"
#include "ui/system_fonts.h"

namespace teklo::ui::x11 {

namespace {

// The faces tried after the requested one, in order; the last accepts
// whatever bold sans-serif face fontconfig offers.
constexpr const char* kFallbackFamilies[] = {"Liberation Sans", "Arimo"};
constexpr const char* kAnySans = "sans-serif";

}  // namespace

XftFonts::XftFonts(XDisplay& display)
    : m_display(display), m_smallestLine(SmallestReadableLine(display.PixelsPerInch())) {}

XftFontHandle XftFonts::OpenAt(const std::string& family, int pixelSize, bool bold) const {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // On a palette screen glyphs are drawn solid in the colour's own cell
    // through the core protocol: smoothing would need colours the colormap
    // may not have.
    const bool smooth = m_display.IsTrueColor();
    FcPatternAddBool(pattern, FC_ANTIALIAS, smooth ? FcTrue : FcFalse);
    FcPatternAddBool(pattern, XFT_RENDER, smooth ? FcTrue : FcFalse);
    FcResult result = FcResultNoMatch;
    FcPattern* match = XftFontMatch(m_display.Get(), m_display.Screen(), pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return XftFontHandle(nullptr, {m_display.Get()});
    }
    FcChar8* matched = nullptr;
    std::string matchedFamily;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch) {
        matchedFamily = reinterpret_cast<const char*>(matched);
    }
    if (family != kAnySans && strcasecmp(matchedFamily.c_str(), family.c_str()) != 0) {
        FcPatternDestroy(match);
        return XftFontHandle(nullptr, {m_display.Get()});
    }
    // XftFontOpenPattern takes the pattern over, also when it fails.
    XftFont* font = XftFontOpenPattern(m_display.Get(), match);
    if (font == nullptr) {
        FcPatternDestroy(match);
    }
    return XftFontHandle(font, {m_display.Get()});
}

XftFont* XftFonts::Open(const TFont& font) const {
    const auto key = std::make_tuple(font.Name, font.Height, font.Bold);
    if (const auto found = m_fonts.find(key); found != m_fonts.end()) {
        return found->second.get();
    }
    XftFontHandle opened(nullptr, {m_display.Get()});
    auto tryFamily = [&](const std::string& family) {
        if (opened) {
            return;
        }
        const int requested = std::max(font.Height, 1);
        opened = OpenAt(family, requested, font.Bold);
        // A height whose line is shorter than the smallest readable one
        // grows until its line reaches it. The first step goes straight to
        // the size the line's proportion asks for, so only a font or two
        // more is opened: every font opened stays in Xft's cache.
        auto line = [&] { return opened->ascent + opened->descent; };
        if (opened && line() < m_smallestLine) {
            int size = std::max(requested + 1, requested * m_smallestLine / std::max(line(), 1));
            opened = OpenAt(family, size, font.Bold);
            while (opened && line() < m_smallestLine && size < m_smallestLine) {
                opened = OpenAt(family, ++size, font.Bold);
            }
        }
    };
    tryFamily(font.Name);
    for (const char* family : kFallbackFamilies) {
        tryFamily(family);
    }
    tryFamily(kAnySans);
    if (!opened) {
        throw Exception("No font available for \"" + font.Name + "\"");
    }
    return m_fonts.emplace(key, std::move(opened)).first->second.get();
}

int XftFonts::Advance(const TFont& font, std::string_view run) const {
    XGlyphInfo extents{};
    XftTextExtentsUtf8(m_display.Get(), Open(font), reinterpret_cast<const FcChar8*>(run.data()),
                       static_cast<int>(run.size()), &extents);
    return extents.xOff;
}

int XftFonts::LineHeight(const TFont& font) const {
    const XftFont* f = Open(font);
    return f->ascent + f->descent;
}

int XftFonts::AverageCharWidth(const TFont& font) const {
    return Advance(font, "x");
}

}  // namespace teklo::ui::x11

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

FcPattern* XftFonts::MatchForScreen(FcPattern* pattern) const {
    // On a palette screen glyphs are drawn solid in the colour's own cell
    // through the core protocol: smoothing would need colours the colormap
    // may not have.
    const bool smooth = m_display.IsTrueColor();
    FcPatternAddBool(pattern, FC_ANTIALIAS, smooth ? FcTrue : FcFalse);
    FcPatternAddBool(pattern, XFT_RENDER, smooth ? FcTrue : FcFalse);
    FcResult result = FcResultNoMatch;
    FcPattern* match = XftFontMatch(m_display.Get(), m_display.Screen(), pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

XftFontHandle XftFonts::OpenAt(const std::string& family, int pixelSize, bool bold) const {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPattern* match = MatchForScreen(pattern);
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

XftFont* XftFonts::FaceFor(const TFont& font, char32_t c) const {
    XftFont* primary = Open(font);
    if (XftCharExists(m_display.Get(), primary, static_cast<FcChar32>(c)) != False) {
        return primary;
    }
    const auto key = std::make_pair(static_cast<const XftFont*>(primary), c);
    if (const auto found = m_faceFor.find(key); found != m_faceFor.end()) {
        return found->second;
    }
    XftFont* face = FindFallback(primary, font, c);
    m_faceFor.emplace(key, face);
    return face;
}

XftFont* XftFonts::FindFallback(XftFont* primary, const TFont& font, char32_t c) const {
    // Any sans-serif face of the font's size and weight that has the
    // character; fontconfig weighs the character set above the family.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    double pixelSize = font.Height;
    FcPatternGetDouble(primary->pattern, FC_PIXEL_SIZE, 0, &pixelSize);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcPatternAddInteger(pattern, FC_WEIGHT, font.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, static_cast<FcChar32>(c));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    FcPattern* match = MatchForScreen(pattern);
    if (match == nullptr) {
        return primary;
    }
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    const auto key =
        std::make_tuple(std::string(file != nullptr ? reinterpret_cast<const char*>(file) : ""),
                        index, static_cast<int>(pixelSize * 64), font.Bold);
    if (const auto found = m_fallbacks.find(key); found != m_fallbacks.end()) {
        FcPatternDestroy(match);
        return XftCharExists(m_display.Get(), found->second.get(), static_cast<FcChar32>(c)) !=
                       False
                   ? found->second.get()
                   : primary;
    }
    // XftFontOpenPattern takes the pattern over, also when it fails.
    XftFont* opened = XftFontOpenPattern(m_display.Get(), match);
    if (opened == nullptr) {
        FcPatternDestroy(match);
        return primary;
    }
    XftFont* face =
        m_fallbacks.emplace(key, XftFontHandle(opened, {m_display.Get()})).first->second.get();
    // No installed face has it: the font's own box.
    return XftCharExists(m_display.Get(), face, static_cast<FcChar32>(c)) != False ? face : primary;
}

int XftFonts::RunAdvance(XftFont* face, std::string_view utf8) const {
    XGlyphInfo extents{};
    XftTextExtentsUtf8(m_display.Get(), face, reinterpret_cast<const FcChar8*>(utf8.data()),
                       static_cast<int>(utf8.size()), &extents);
    return extents.xOff;
}

int XftFonts::Advance(const TFont& font, std::string_view run) const {
    int advance = 0;
    ForEachFaceRun(font, run, [&](XftFont* face, std::string_view part) {
        advance += RunAdvance(face, part);
    });
    return advance;
}

int XftFonts::LineHeight(const TFont& font) const {
    const XftFont* f = Open(font);
    return f->ascent + f->descent;
}

int XftFonts::AverageCharWidth(const TFont& font) const {
    return Advance(font, "x");
}

CharacterExtents XftFonts::Extents(const TFont& font, char32_t c) const {
    XftFont* face = FaceFor(font, c);
    const FT_UInt glyph = XftCharIndex(m_display.Get(), face, static_cast<FcChar32>(c));
    XGlyphInfo info{};
    XftGlyphExtents(m_display.Get(), face, &glyph, 1, &info);
    // The glyph's image has its origin `info.x` pixels right of its left
    // edge and `info.y` below its top; the baseline is the font's ascent
    // below the line's top.
    const int top = Open(font)->ascent - info.y;
    return {info.xOff, TRect::Bounds(-info.x, top, info.width, info.height)};
}

}  // namespace teklo::ui::x11

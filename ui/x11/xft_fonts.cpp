#include "ui/x11/xft_fonts.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <strings.h>

#include <cstdio>
#include <variant>

#include "ui/exceptions.h"
#include "ui/needs_shaping.h"
#include "ui/system_fonts.h"
#include "ui/x11/line_shaper.h"

namespace teklo::ui::x11 {

namespace {

// The faces tried after the requested one, in order; the last accepts
// whatever bold sans-serif face fontconfig offers.
constexpr const char* kFallbackFamilies[] = {"Liberation Sans", "Arimo"};
constexpr const char* kAnySans = "sans-serif";

// Xft keeps up to 16 closed fonts for a later open by default. The display's
// options are taken as Xft would answer them (from the X resources, else
// its own defaults) with that cache switched off. The glyph memory limit
// of the display stays Xft's own unless a resource names one.
void SwitchOffClosedFontCache(Display* display, int screen) {
    FcPattern* defaults = FcPatternCreate();
    XftDefaultSubstitute(display, screen, defaults);
    if (XGetDefault(display, "Xft", XFT_MAX_GLYPH_MEMORY) == nullptr) {
        FcPatternDel(defaults, XFT_MAX_GLYPH_MEMORY);
    }
    FcPatternDel(defaults, XFT_MAX_UNREF_FONTS);
    FcPatternAddInteger(defaults, XFT_MAX_UNREF_FONTS, 0);
    // Xft takes the pattern over.
    if (XftDefaultSet(display, defaults) == False) {
        FcPatternDestroy(defaults);
    }
}

}  // namespace

XftFonts::MeasuringScope::MeasuringScope(const XftFonts& fonts) : m_fonts(fonts) {
    ++m_fonts.m_measuring;
}

XftFonts::MeasuringScope::~MeasuringScope() {
    --m_fonts.m_measuring;
}

XftFonts::XftFonts(XDisplay& display)
    : m_display(display), m_smallestLine(SmallestReadableLine(display.PixelsPerInch())) {
    SwitchOffClosedFontCache(display.Get(), display.Screen());
}

XftFonts::~XftFonts() = default;

LineShaper* XftFonts::Shaping() const {
    if (!m_shapingTried) {
        m_shapingTried = true;
        std::variant<ShapingLibrary, std::string> loaded = ShapingLibrary::Load();
        if (const std::string* why = std::get_if<std::string>(&loaded)) {
            std::fprintf(stderr,
                         "teklo: the text shaping libraries cannot be used (%s); texts that "
                         "need shaping are drawn unshaped\n",
                         why->c_str());
        } else {
            m_shaping = std::make_unique<LineShaper>(m_display.Get(),
                                                     std::get<ShapingLibrary>(std::move(loaded)));
        }
    }
    return m_shaping.get();
}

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

XftFonts::OpenFont& XftFonts::OpenEntry(const TFont& font) const {
    const auto key = std::make_tuple(font.Name, font.Height, font.Bold);
    if (const auto found = m_fonts.find(key); found != m_fonts.end()) {
        return found->second;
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
        // more is opened on the way, each closed by the next.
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
    return m_fonts.emplace(key, OpenFont{std::move(opened)}).first->second;
}

void XftFonts::MarkDrawn(OpenFont& font) const {
    if (m_measuring == 0) {
        font.usedInFrame = true;
    }
}

XftFont* XftFonts::Open(const TFont& font) const {
    OpenFont& opened = OpenEntry(font);
    MarkDrawn(opened);
    return opened.font.get();
}

XftFont* XftFonts::FaceFor(const TFont& font, char32_t c) const {
    XftFont* primary = Open(font);
    if (XftCharExists(m_display.Get(), primary, static_cast<FcChar32>(c)) != False) {
        return primary;
    }
    const auto key = std::make_pair(static_cast<const XftFont*>(primary), c);
    auto found = m_faceFor.find(key);
    if (found == m_faceFor.end()) {
        found = m_faceFor.emplace(key, FindFallback(primary, font, c)).first;
    }
    if (found->second == nullptr) {
        return primary;
    }
    MarkDrawn(*found->second);
    return found->second->font.get();
}

XftFonts::OpenFont* XftFonts::FindFallback(XftFont* primary, const TFont& font, char32_t c) const {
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
        return nullptr;
    }
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    const auto key =
        std::make_tuple(std::string(file != nullptr ? reinterpret_cast<const char*>(file) : ""),
                        index, static_cast<int>(pixelSize * 64), font.Bold);
    auto found = m_fallbacks.find(key);
    if (found != m_fallbacks.end()) {
        FcPatternDestroy(match);
    } else {
        // XftFontOpenPattern takes the pattern over, also when it fails.
        XftFont* opened = XftFontOpenPattern(m_display.Get(), match);
        if (opened == nullptr) {
            FcPatternDestroy(match);
            return nullptr;
        }
        found = m_fallbacks.emplace(key, OpenFont{XftFontHandle(opened, {m_display.Get()})}).first;
    }
    // No installed face has it: the font's own box.
    return XftCharExists(m_display.Get(), found->second.font.get(), static_cast<FcChar32>(c)) !=
                   False
               ? &found->second
               : nullptr;
}

template <typename Close>
void XftFonts::CloseFonts(Close&& close) const {
    auto forget = [&](auto& fonts) {
        for (auto it = fonts.begin(); it != fonts.end();) {
            if (!close(it->second)) {
                ++it;
                continue;
            }
            OpenFont* gone = &it->second;
            const XftFont* font = gone->font.get();
            if (m_shaping) {
                m_shaping->Forget(font);
            }
            std::erase_if(m_faceFor, [&](const auto& choice) {
                return choice.first.first == font || choice.second == gone;
            });
            it = fonts.erase(it);
        }
    };
    forget(m_fonts);
    forget(m_fallbacks);
}

void XftFonts::EndFrame(Clock::time_point now) const {
    bool closed = false;
    CloseFonts([&](OpenFont& f) {
        if (f.usedInFrame) {
            f.usedInFrame = false;
            f.lastFrame = now;
        }
        const bool stale = now - f.lastFrame > kKeptFor;
        closed = closed || stale;
        return stale;
    });
    // A closed font's glyph tables are handed back to the system, as the
    // pictures' decoding memory is after their upload.
    if (closed) {
        malloc_trim(0);
    }
}

int XftFonts::RunAdvance(XftFont* face, std::string_view utf8) const {
    XGlyphInfo extents{};
    XftTextExtentsUtf8(m_display.Get(), face, reinterpret_cast<const FcChar8*>(utf8.data()),
                       static_cast<int>(utf8.size()), &extents);
    return extents.xOff;
}

XftFonts::Measures& XftFonts::MeasuresOf(const TFont& font) const {
    const auto key = std::make_tuple(font.Name, font.Height, font.Bold);
    if (const auto found = m_measures.find(key); found != m_measures.end()) {
        return found->second;
    }
    const XftFont* f = OpenEntry(font).font.get();
    Measures measures;
    measures.line = f->ascent + f->descent;
    return m_measures.emplace(key, std::move(measures)).first->second;
}

std::optional<int> XftFonts::KnownAdvance(const Measures& measures, std::string_view run) {
    int advance = 0;
    bool known = true;
    ForEachCodePoint(run, [&](std::optional<char32_t> c, std::string_view) {
        if (!known) {
            return;
        }
        const auto found =
            c ? std::lower_bound(measures.advances.begin(), measures.advances.end(),
                                 std::make_pair(*c, 0),
                                 [](const auto& a, const auto& b) { return a.first < b.first; })
              : measures.advances.end();
        if (found == measures.advances.end() || found->first != *c) {
            known = false;
            return;
        }
        advance += found->second;
    });
    return known ? std::optional<int>(advance) : std::nullopt;
}

int XftFonts::MeasureUnshaped(const TFont& font, std::string_view run, Measures& measures) const {
    // Measured run by run in the faces that draw it; a face's advance for a
    // run is the sum of its characters' advances, so each character's is
    // kept for the next time.
    int advance = 0;
    ForEachFaceRun(font, run, [&](XftFont* face, std::string_view part) {
        advance += RunAdvance(face, part);
        ForEachCodePoint(part, [&](std::optional<char32_t> c, std::string_view bytes) {
            if (!c) {
                return;
            }
            auto& known = measures.advances;
            const auto at =
                std::lower_bound(known.begin(), known.end(), std::make_pair(*c, 0),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
            if (at == known.end() || at->first != *c) {
                known.insert(at, {*c, RunAdvance(face, bytes)});
            }
        });
    });
    return advance;
}

std::optional<int> XftFonts::KnownPiece(const Measures& measures, std::string_view piece,
                                        bool rightToLeft) {
    for (const ShapedPiece& known : measures.pieces) {
        if (known.rightToLeft == rightToLeft && known.text == piece) {
            return known.advance;
        }
    }
    return std::nullopt;
}

int XftFonts::ShapedAdvance(LineShaper& shaping, const TFont& font, std::string_view run) const {
    const std::span<const LinePiece> pieces = shaping.Pieces(run);
    auto textOf = [&](const LinePiece& piece) { return run.substr(piece.start, piece.length); };
    // From what was learnt, without a font.
    if (const auto found = m_measures.find(std::make_tuple(font.Name, font.Height, font.Bold));
        found != m_measures.end()) {
        int advance = 0;
        bool known = true;
        for (const LinePiece& piece : pieces) {
            const std::optional<int> part =
                piece.shaped ? KnownPiece(found->second, textOf(piece), piece.rightToLeft)
                             : KnownAdvance(found->second, textOf(piece));
            if (!part) {
                known = false;
                break;
            }
            advance += *part;
        }
        if (known) {
            return advance;
        }
    }
    const MeasuringScope measuring(*this);
    Measures& measures = MeasuresOf(font);
    int advance = 0;
    for (const LinePiece& piece : pieces) {
        const std::string_view text = textOf(piece);
        if (!piece.shaped) {
            advance += MeasureUnshaped(font, text, measures);
            continue;
        }
        if (const std::optional<int> known = KnownPiece(measures, text, piece.rightToLeft)) {
            advance += *known;
            continue;
        }
        const int width = shaping.LayPiece(*this, font, run, piece, 0, 0, nullptr);
        ShapedPiece learnt{std::string(text), piece.rightToLeft, width};
        if (measures.pieces.size() < kKeptPieces) {
            measures.pieces.push_back(std::move(learnt));
        } else {
            measures.pieces[measures.nextPiece] = std::move(learnt);
            measures.nextPiece = (measures.nextPiece + 1) % kKeptPieces;
        }
        advance += width;
    }
    return advance;
}

int XftFonts::Advance(const TFont& font, std::string_view run) const {
    // The characters of a text that needs shaping are not learnt one by one
    // (but where it is measured unshaped), so such a text is not known here.
    if (const auto found = m_measures.find(std::make_tuple(font.Name, font.Height, font.Bold));
        found != m_measures.end()) {
        if (const std::optional<int> known = KnownAdvance(found->second, run)) {
            return *known;
        }
    }
    if (NeedsShaping(run)) {
        if (LineShaper* shaping = Shaping()) {
            return ShapedAdvance(*shaping, font, run);
        }
    }
    const MeasuringScope measuring(*this);
    return MeasureUnshaped(font, run, MeasuresOf(font));
}

int XftFonts::LineHeight(const TFont& font) const {
    if (const auto found = m_measures.find(std::make_tuple(font.Name, font.Height, font.Bold));
        found != m_measures.end()) {
        return found->second.line;
    }
    const MeasuringScope measuring(*this);
    return MeasuresOf(font).line;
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

TRect XftFonts::Ink(const TFont& font, std::string_view run) const {
    if (NeedsShaping(run)) {
        if (LineShaper* shaping = Shaping()) {
            const MeasuringScope measuring(*this);
            const ShapedLine line = shaping->Lay(*this, font, run, 0, Open(font)->ascent);
            TRect ink;
            for (const XftGlyphFontSpec& glyph : line.glyphs) {
                XGlyphInfo info{};
                XftGlyphExtents(m_display.Get(), glyph.font, &glyph.glyph, 1, &info);
                ink = ink.Union(
                    TRect::Bounds(glyph.x - info.x, glyph.y - info.y, info.width, info.height));
            }
            return ink;
        }
    }
    return TextMetrics::Ink(font, run);
}

}  // namespace teklo::ui::x11

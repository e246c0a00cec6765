#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace teklo::artgen {

// Owning handles for the fontconfig and FreeType objects the generator
// creates. They live apart from the cairo handles because the measuring
// library links fontconfig and FreeType but not cairo.

struct FcPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FcPatternHandle = std::unique_ptr<FcPattern, FcPatternDeleter>;

struct FtLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using FtLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, FtLibraryDeleter>;

// A face must be released before the library it was opened from: declare
// the FtLibrary first so it is destroyed last.
struct FtFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FtFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FtFaceDeleter>;

// A new FreeType instance, or an empty handle when FreeType does not start.
inline FtLibrary StartFreeType() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return FtLibrary{};
    }
    return FtLibrary{library};
}

// Face `index` of the file at `path`, or an empty handle when FreeType
// cannot open it.
inline FtFace OpenFace(FT_Library library, const std::string& path, int index) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), index, &face) != 0) {
        return FtFace{};
    }
    return FtFace{face};
}

// A face opened at a pixel size, with the library it came from, and its
// line's ascent and height in whole pixels (rounded up).
struct SizedFace {
    FtLibrary library;  // first, so it goes last
    FtFace face;
    int ascent = 0;  // pixels
    int height = 0;  // pixels: ascent + descent
};

// Face `index` of the file at `path` at `pixelSize`; throws when FreeType
// does not start or cannot open it.
inline SizedFace OpenSizedFace(const std::string& path, int index, int pixelSize) {
    SizedFace sized{StartFreeType(), {}};
    if (!sized.library) {
        throw std::runtime_error("FreeType does not start");
    }
    sized.face = OpenFace(sized.library.get(), path, index);
    if (!sized.face) {
        throw std::runtime_error("FreeType cannot open " + path);
    }
    FT_Face face = sized.face.get();
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    sized.ascent = static_cast<int>((face->size->metrics.ascender + 63) / 64);
    sized.height = sized.ascent + static_cast<int>((-face->size->metrics.descender + 63) / 64);
    return sized;
}

}  // namespace teklo::artgen

#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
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

}  // namespace teklo::artgen

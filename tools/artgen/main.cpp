// teklo_artgen: renders the program's pictures from their drawings and
// writes them in the formats the program carries.
//
//   teklo_artgen OUTDIR [--preview SHEET.png] [--reduced SMALL.png] [--tiles DIR] [--report]
//
// OUTDIR receives picture1.jpg ... picture10.jpg, close.jpg, menu.bmp,
// mainicon.ico and teklo.svg, the scalable icon. --preview writes the
// preview sheet, --reduced a half-size copy of it, --tiles each skin at 4x
// as DIR/skinN.png, --report prints for each skin the share of picture
// pixels under "23:59:59" in its box and under its glyphs that reach 3:1,
// and whether the skin's text field holds it.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "artgen/bmp_writer.h"
#include "artgen/cairo_font.h"
#include "artgen/ico_writer.h"
#include "artgen/jpeg_codec.h"
#include "artgen/pictures.h"
#include "artgen/preview.h"
#include "artgen/time_font.h"
#include "artgen/time_on_skin.h"
#include "face/skin_table.h"

namespace {

using namespace teklo;
using namespace teklo::artgen;

// The time the readability figures are measured with: uk_UA's 24-hour
// form of the widest time of the day.
constexpr std::string_view kTimeText = "23:59:59";

int Run(int argc, char** argv) {
    std::string out;
    std::string preview;
    std::string reduced;
    std::string tiles;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--preview" && i + 1 < argc) {
            preview = argv[++i];
        } else if (arg == "--reduced" && i + 1 < argc) {
            reduced = argv[++i];
        } else if (arg == "--tiles" && i + 1 < argc) {
            tiles = argv[++i];
        } else if (arg == "--report") {
            report = true;
        } else if (out.empty() && arg.rfind("--", 0) != 0) {
            out = arg;
        } else {
            std::fprintf(
                stderr,
                "usage: %s OUTDIR [--preview FILE] [--reduced FILE] [--tiles DIR] [--report]\n",
                argv[0]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(
            stderr, "usage: %s OUTDIR [--preview FILE] [--reduced FILE] [--tiles DIR] [--report]\n",
            argv[0]);
        return 2;
    }

    // cairo numbers the surfaces of a process in the SVG it writes, so the
    // scalable icon is drawn first: its bytes then do not depend on how many
    // pictures come before it.
    const std::string svg = RenderIconSvg();
    WriteFileBytes(out + "/" + std::string(kScalableIconFile),
                   {reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()});

    // The captions drawn into the pictures are always Liberation Sans Bold,
    // so the output does not depend on which faces a machine has.
    const CairoFont bold(ResolveBoldFamily("Liberation Sans", true));
    const ArtContext context{bold};
    PictureStreams streams;
    for (std::size_t i = 0; i < kJpegPictures.size(); ++i) {
        const JpegPicture& picture = kJpegPictures[i];
        streams.jpegs[i] =
            EncodeJpeg(RenderJpegPicture(picture, context), picture.quality, picture.density);
        WriteFileBytes(out + "/" + std::string(picture.file), streams.jpegs[i]);
    }
    streams.menuBmp = EncodeBmp24(RenderMenuPicture());
    WriteFileBytes(out + "/" + std::string(kMenuPictureFile), streams.menuBmp);
    streams.icon = EncodeIcon({RenderIcon(48), RenderIcon(32), RenderIcon(16)});
    WriteFileBytes(out + "/" + std::string(kIconFile), streams.icon);

    const FontFile timeFont = ResolveTimeFont();
    if (report) {
        std::printf("time face: %s (%s)\n", timeFont.family.c_str(), timeFont.path.c_str());
        for (int skin = 1; skin <= kSkinCount; ++skin) {
            const std::vector<std::uint8_t>& stream =
                streams.jpegs[static_cast<std::size_t>(skin - 1)];
            const TimeOnSkin time =
                MeasureTimeOnSkin(DecodeJpeg(stream), skin, timeFont, kTimeText);
            const TSkin& row = SkinAt(skin);
            const art::TextField& f = time.field;
            std::printf(
                "skin %2d: box %3d x %2d at (%2d, %2d): %5.1f %% readable; field (%3d, %3d) to "
                "(%3d, %3d): %s; under the glyphs %5.1f %% of %4d pixels; %zu bytes\n",
                skin, time.box.width, time.box.height, row.TimeLeft, row.TimeTop,
                time.underBox.percent(), f.left, f.top, f.right, f.bottom,
                time.insideField ? "holds the time" : "too small for the time",
                time.underGlyphs.percent(), time.underGlyphs.pixels, stream.size());
        }
    }
    if (!preview.empty()) {
        WritePreviewSheet(streams, timeFont, preview, reduced);
    }
    if (!tiles.empty()) {
        WriteSkinTiles(streams, timeFont, tiles);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "teklo_artgen: %s\n", e.what());
        return 1;
    }
}

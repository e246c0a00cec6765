// teklo_iconpng: writes the icon group the program carries as the PNG files
// of the hicolor icon theme, so the menus show the pictures the window shows.
//
//   teklo_iconpng THEMEDIR
//
// THEMEDIR receives SIZExSIZE/apps/teklo.png for each size of the group
// (48, 32 and 16), from its deepest image of that size.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "art/icon_reader.h"
#include "art/picture_streams.h"
#include "png_file.h"

int main(int argc, char** argv) {
    using namespace teklo;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s THEMEDIR\n", argv[0]);
        return 2;
    }
    const auto icon = art::ReadIconImages(art::IconStream());
    if (const auto* error = std::get_if<std::string>(&icon)) {
        std::fprintf(stderr, "teklo_iconpng: %s\n", error->c_str());
        return 1;
    }
    try {
        for (const art::IconImage& image : std::get<std::vector<art::IconImage>>(icon)) {
            const std::string size =
                std::to_string(image.width) + "x" + std::to_string(image.height);
            const std::filesystem::path folder = std::filesystem::path(argv[1]) / size / "apps";
            std::filesystem::create_directories(folder);
            iconpng::WritePng(image, (folder / "teklo.png").string());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "teklo_iconpng: %s\n", e.what());
        return 1;
    }
    return 0;
}

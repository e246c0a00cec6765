// The icon group reader over any bytes, and the _NET_WM_ICON layout of what
// it reads. Bytes after the group must not change it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "art/icon_reader.h"
#include "fuzz/property.h"

using teklo::art::IconImage;
using teklo::fuzz::Require;

namespace {

void CheckImages(const std::vector<IconImage>& images) {
    Require(!images.empty() && images.size() <= 3, "one to three sizes");
    // Starts above 48, so the first image may be 48. Each later width must be strictly smaller,
    // which rules out repeats and fixes the order 48, 32, 16.
    int previous = 49;
    for (const IconImage& image : images) {
        Require(image.width == image.height &&
                    (image.width == 48 || image.width == 32 || image.width == 16),
                "only the sizes 48, 32 and 16");
        Require(image.width < previous, "the sizes from the largest, each once");
        previous = image.width;
        Require(image.argb.size() == static_cast<std::size_t>(image.width) * image.height,
                "one colour per pixel");
    }

    // The walk expects each image as its width, its height, then width times height pixels, images
    // back to back, with nothing left over at the end.
    const std::vector<std::uint32_t> cardinals = teklo::art::NetWmIconCardinals(images);
    std::size_t at = 0;
    for (const IconImage& image : images) {
        // Checked before any indexing, so a short property fails this requirement instead of
        // reading past the vector.
        Require(cardinals.size() >= at + 2 + image.argb.size(), "every image is in the property");
        Require(cardinals[at] == static_cast<std::uint32_t>(image.width) &&
                    cardinals[at + 1] == static_cast<std::uint32_t>(image.height),
                "each image starts with its width and height");
        Require(std::equal(image.argb.begin(), image.argb.end(), cardinals.begin() + at + 2),
                "its pixels follow its size");
        at += 2 + image.argb.size();
    }
    Require(at == cardinals.size(), "the property holds the images and nothing else");
}

bool SameImages(const std::vector<IconImage>& a, const std::vector<IconImage>& b) {
    // The four-iterator std::equal also compares the counts, so a second read that gives more or
    // fewer images differs.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.width == y.width && x.height == y.height && x.argb == y.argb;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> stream(data, size);
    const auto read = teklo::art::ReadIconImages(stream);
    if (const auto* error = std::get_if<std::string>(&read)) {
        Require(*error == teklo::art::kIconNotValid,
                "an icon group that does not read is not valid");
        return 0;
    }
    const auto& images = std::get<std::vector<IconImage>>(read);
    CheckImages(images);

    std::vector<std::uint8_t> longer(stream.begin(), stream.end());
    // Grows the stream by 1 to 64 filler bytes, each equal to the low byte of size. For example,
    // size 70 adds 7 bytes of 0x46.
    longer.resize(size + 1 + size % 64, static_cast<std::uint8_t>(size));
    const auto again = teklo::art::ReadIconImages(longer);
    const auto* same = std::get_if<std::vector<IconImage>>(&again);
    // The longer stream must also read at all, not only match.
    Require(same != nullptr && SameImages(*same, images), "bytes after the group change nothing");
    return 0;
}

// A JPEG picture loaded and drawn for the first time, as a picture control
// does it, with the settings of a 24-bit true-colour screen and of an 8-bit
// palette screen. No X server: the decoded image is checked as the drawing
// layer would take it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>

#include "art/jpeg_decoder.h"
#include "art/jpeg_picture.h"
#include "fuzz/property.h"

using teklo::art::PixelFormat;
using teklo::art::PixelImage;
using teklo::fuzz::Require;

namespace {

// Frames up to kMaxDecodedPixels take seconds to decode under the
// sanitizers and reach no code that a small frame does not. Only frames up
// to this size are drawn, and those too large to decode at all.
constexpr std::uint64_t kDrawnPixels = 512 * 512;

// The four 32-bit orders. CheckPixels expects the pad byte first for Xrgb and Xbgr, and last for
// Bgrx and Rgbx.
constexpr std::array kTrueColorOrders = {PixelFormat::Bgrx, PixelFormat::Rgbx, PixelFormat::Xrgb,
                                         PixelFormat::Xbgr};

bool IsJpegError(const std::string& message) {
    // Something must follow the 12-character prefix, so "JPEG error #" on its own fails.
    return message.starts_with("JPEG error #") && message.size() > 12;
}

void CheckPixels(const PixelImage& image) {
    Require(image.width >= 0 && image.height >= 0, "the size is not negative");
    // The sign check comes first, so a negative size fails before the casts turn it into a huge
    // unsigned number.
    Require(image.pixels.size() ==
                static_cast<std::size_t>(image.Stride()) * static_cast<std::size_t>(image.height),
            "the pixels are width * height * bytes per pixel");
    if (image.format == PixelFormat::Indexed8) {
        // Each byte of an indexed image is a palette index, so any index at or past the palette's
        // size fails.
        for (const std::uint8_t index : image.pixels) {
            Require(index < image.palette.size(), "every index names a palette colour");
        }
        return;
    }
    Require(image.palette.empty(), "a true-colour image has no palette");
    // The pad sits at byte 0 of each pixel for Xrgb and Xbgr and at byte 3 otherwise. Stepping by
    // 4 then checks bytes 0, 4, 8… or 3, 7, 11….
    const std::size_t pad =
        image.format == PixelFormat::Xrgb || image.format == PixelFormat::Xbgr ? 0 : 3;
    for (std::size_t at = pad; at < image.pixels.size(); at += 4) {
        Require(image.pixels[at] == 0xFF, "the pad byte of every pixel is 0xFF");
    }
}

void CheckFormat(const PixelImage& image, const teklo::art::DecodeSettings& settings,
                 const teklo::art::JpegHeader& header, bool failed) {
    // Grey is tested first, so a grey picture must be Indexed8 even on a true-colour screen. The
    // 256-entry count is waived when the decode reported an error.
    if (header.components == 1) {
        Require(image.format == PixelFormat::Indexed8 && (failed || image.palette.size() == 256),
                "a grey picture has 256 greys on every screen");
    } else if (settings.paletteDisplay) {
        // At most 237 entries, which are the 236 colours plus white.
        Require(image.format == PixelFormat::Indexed8 && image.palette.size() <= 237,
                "a colour picture on a palette screen has at most 236 colours and white");
    } else {
        // On a true-colour screen the image must come out in the byte order that the settings
        // chose.
        Require(image.format == settings.trueColorFormat,
                "a colour picture on a true-colour screen has the screen's format");
    }
}

// Draws the picture twice, each draw decoding it as the drawing layer does
// when it holds no copy, and checks both draws; gives the first image.
PixelImage Draw(teklo::art::JpegPicture& picture, const teklo::art::DecodeSettings& settings,
                const teklo::art::JpegHeader& header) {
    // A freshly loaded picture has a count of 0, so this first call must make it exactly 1.
    auto first = picture.Decode();
    Require(picture.DecodeCount() == 1, "the first draw decodes");
    Require(!first.error || IsJpegError(*first.error), "a decode error is a JPEG error");
    const PixelImage& image = first.image;
    CheckPixels(image);

    // Width and height are cast to 32 bits and multiplied in 64, so a 65535 by 65535 frame cannot
    // overflow the product.
    const std::uint64_t pixels = std::uint64_t{static_cast<std::uint32_t>(header.width)} *
                                 static_cast<std::uint32_t>(header.height);
    if (pixels > teklo::art::kMaxDecodedPixels) {
        // A frame over kMaxDecodedPixels skips the size and format checks; only an empty image
        // with an error is required.
        Require(image.width == 0 && image.height == 0 && first.error.has_value(),
                "a frame too large gives an empty image and an error");
    } else {
        Require(image.width == header.width && image.height == header.height,
                "the image has the frame header's size");
        CheckFormat(image, settings, header, first.error.has_value());
    }

    const auto second = picture.Decode();
    // The second decode must report no error even when the first did, and must raise the count to
    // 2, so each draw decodes anew.
    Require(!second.error && picture.DecodeCount() == 2,
            "a second decode keeps quiet about an error the first one reported");
    // The image must match the first one exactly, palette included.
    Require(second.image.width == image.width && second.image.height == image.height &&
                second.image.format == image.format && second.image.pixels == image.pixels &&
                second.image.palette == image.palette,
            "a second decode gives the first one's image");
    // `image` refers into `first`, and it is not used after this move.
    return std::move(first.image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> stream(data, size);
    // The byte order of the true-colour screen varies with the input, so
    // every order is drawn.
    const PixelFormat order = kTrueColorOrders[size % kTrueColorOrders.size()];
    const auto trueColor = teklo::art::SettingsForDisplay(24, order);
    const auto palette = teklo::art::SettingsForDisplay(8, order);
    Require(!trueColor.paletteDisplay && palette.paletteDisplay,
            "depth 24 is true colour, depth 8 a palette");

    // The header is read once with the true-colour settings' library, and both loads below must
    // agree with it.
    const auto header = teklo::art::ReadJpegHeader(stream, *trueColor.library);
    auto onTrueColor = teklo::art::JpegPicture::Load(stream, trueColor);
    auto onPalette = teklo::art::JpegPicture::Load(stream, palette);
    if (const auto* error = std::get_if<std::string>(&header)) {
        Require(IsJpegError(*error), "a header error is a JPEG error");
        // Both loads must fail, each with exactly the header's error text.
        Require(std::get_if<std::string>(&onTrueColor) != nullptr &&
                    std::get<std::string>(onTrueColor) == *error &&
                    std::get_if<std::string>(&onPalette) != nullptr &&
                    std::get<std::string>(onPalette) == *error,
                "a picture whose header fails does not load, with the header's error");
        return 0;
    }
    const auto& frame = std::get<teklo::art::JpegHeader>(header);
    Require(frame.width > 0 && frame.height > 0, "a loaded picture holds an image");
    Require(std::holds_alternative<teklo::art::JpegPicture>(onTrueColor) &&
                std::holds_alternative<teklo::art::JpegPicture>(onPalette),
            "a picture whose header reads loads");
    auto& pictureTrue = std::get<teklo::art::JpegPicture>(onTrueColor);
    auto& picturePalette = std::get<teklo::art::JpegPicture>(onPalette);
    Require(pictureTrue.Width() == frame.width && pictureTrue.Height() == frame.height &&
                picturePalette.Width() == frame.width && picturePalette.Height() == frame.height,
            "a loaded picture has the frame header's size");
    // Draw later requires a count of exactly 1 after the first decode, for both pictures.
    Require(pictureTrue.DecodeCount() == 0, "loading does not decode");

    const std::uint64_t pixels = std::uint64_t{static_cast<std::uint32_t>(frame.width)} *
                                 static_cast<std::uint32_t>(frame.height);
    // Only frames of at most 512 by 512 pixels, or above kMaxDecodedPixels, go on to be drawn. A
    // 513 by 512 frame stops here unless it exceeds that limit.
    if (pixels > kDrawnPixels && pixels <= teklo::art::kMaxDecodedPixels) {
        return 0;
    }
    const PixelImage trueImage = Draw(pictureTrue, trueColor, frame);
    const PixelImage paletteImage = Draw(picturePalette, palette, frame);
    // Only grey pictures are compared: CheckFormat makes both screens use Indexed8 with 256 greys
    // for them. Colour pictures differ in format between the two screens.
    if (frame.components == 1) {
        const bool alike =
            trueImage.pixels == paletteImage.pixels && trueImage.palette == paletteImage.palette;
        Require(alike, "a grey picture is drawn alike on both screens");
    }
    return 0;
}

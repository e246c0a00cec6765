/*
 * Maps each picture role to the name of a carried stream and looks that name up with
 * FindEmbeddedStream.
 */
#include "art/picture_streams.h"

#include <string>

#include "art/embedded_streams.h"

namespace teklo::art {

std::span<const std::uint8_t> SkinPictureStream(int skin) {
    // A skin outside 1 to 10 gives an empty span without a lookup; skin 3 looks up "picture3.jpg".
    if (skin < 1 || skin > 10) {
        return {};
    }
    return FindEmbeddedStream("picture" + std::to_string(skin) + ".jpg");
}

std::span<const std::uint8_t> ClosePictureStream() {
    return FindEmbeddedStream("close.jpg");
}

std::span<const std::uint8_t> MenuPictureStream() {
    return FindEmbeddedStream("menu.bmp");
}

std::span<const std::uint8_t> IconStream() {
    return FindEmbeddedStream("mainicon.ico");
}

}  // namespace teklo::art

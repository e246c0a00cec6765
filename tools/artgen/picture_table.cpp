/*
 * Runs one picture entry's draw function on a canvas of its size, then flattens it onto white.
 */
#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {

RgbImage RenderJpegPicture(const JpegPicture& picture, const ArtContext& context) {
    Canvas canvas(picture.width, picture.height);
    picture.draw(canvas.cr(), context);
    return canvas.ToRgbOnWhite();
}

}  // namespace teklo::artgen

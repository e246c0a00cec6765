#pragma once

namespace teklo {

// a * b / c with the product formed first and the quotient rounded to the
// nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// The character height in pixels of a font of `points` at `pixelsPerInch`.
inline int PointsToPixels(int points, int pixelsPerInch) {
    return MulDiv(points, pixelsPerInch, 72);
}

}  // namespace teklo

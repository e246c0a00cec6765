#pragma once

#include <cstdlib>

#include "art/pixel_image.h"

namespace teklo::testing {

// The mean over `size` x `size` blocks of how far the block's mean colour
// in a shot lies from that in `picture`, per channel, from row `top` down;
// `shotAt(x, y)` gives the shot's pixel (anything with r, g and b), and a
// block for which `skip(left, top)` holds is left out. Dithering spreads a
// colour the screen lacks over neighbouring pixels, so a block keeps the
// picture's colour where single pixels do not. A large figure when no
// block is left.
template <typename ShotAt, typename Skip>
double MeanBlockDifference(ShotAt&& shotAt, const art::PixelImage& picture, int top, int size,
                           Skip&& skip) {
    double total = 0;
    int blocks = 0;
    for (int by = top; by + size <= picture.height; by += size) {
        for (int bx = 0; bx + size <= picture.width; bx += size) {
            if (skip(bx, by)) {
                continue;
            }
            long sums[2][3] = {};
            for (int y = by; y < by + size; ++y) {
                for (int x = bx; x < bx + size; ++x) {
                    const auto s = shotAt(x, y);
                    const auto p = picture.At(x, y);
                    sums[0][0] += s.r;
                    sums[0][1] += s.g;
                    sums[0][2] += s.b;
                    sums[1][0] += p.r;
                    sums[1][1] += p.g;
                    sums[1][2] += p.b;
                }
            }
            for (int c = 0; c < 3; ++c) {
                total += std::abs(static_cast<double>(sums[0][c] - sums[1][c])) / (size * size);
            }
            blocks += 3;
        }
    }
    return blocks == 0 ? 1e9 : total / blocks;
}

}  // namespace teklo::testing

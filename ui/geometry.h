#pragma once

#include <algorithm>

namespace teklo::ui {

// A point in pixels; client or screen coordinates as the caller says.
struct TPoint {
    int X = 0;
    int Y = 0;
    friend constexpr bool operator==(TPoint, TPoint) = default;
};

struct TSize {
    int Width = 0;   // pixels
    int Height = 0;  // pixels
    friend constexpr bool operator==(TSize, TSize) = default;
};

// A rectangle in pixels whose right and bottom edges lie outside it: (0, 0,
// 16, 16) holds the columns and rows 0 to 15.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    static constexpr TRect Bounds(int left, int top, int width, int height) {
        return {left, top, left + width, top + height};
    }

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }

    constexpr bool Contains(TPoint p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    // Whether every pixel of `other` lies in this one; an empty rectangle
    // lies in every rectangle.
    constexpr bool Contains(const TRect& other) const {
        return other.IsEmpty() || (other.Left >= Left && other.Top >= Top && other.Right <= Right &&
                                   other.Bottom <= Bottom);
    }

    // The common part; the empty rectangle (0, 0, 0, 0) when there is none.
    constexpr TRect Intersect(const TRect& other) const {
        const TRect r{std::max(Left, other.Left), std::max(Top, other.Top),
                      std::min(Right, other.Right), std::min(Bottom, other.Bottom)};
        return r.IsEmpty() ? TRect{} : r;
    }

    // The bounding box of both; an empty rectangle adds nothing.
    constexpr TRect Union(const TRect& other) const {
        if (other.IsEmpty()) {
            return IsEmpty() ? TRect{} : *this;
        }
        if (IsEmpty()) {
            return other;
        }
        return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
                std::max(Bottom, other.Bottom)};
    }

    constexpr TRect Offset(int dx, int dy) const {
        return {Left + dx, Top + dy, Right + dx, Bottom + dy};
    }

    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// Calls `piece` with up to four disjoint rectangles that together cover
// `area` less `hole`, top band first, then left, right and bottom band.
template <typename Piece>
constexpr void ForEachPieceOutside(const TRect& area, const TRect& hole, Piece&& piece) {
    const TRect cut = area.Intersect(hole);
    if (cut.IsEmpty()) {
        if (!area.IsEmpty()) {
            piece(area);
        }
        return;
    }
    const TRect bands[] = {
        {area.Left, area.Top, area.Right, cut.Top},
        {area.Left, cut.Top, cut.Left, cut.Bottom},
        {cut.Right, cut.Top, area.Right, cut.Bottom},
        {area.Left, cut.Bottom, area.Right, area.Bottom},
    };
    for (const TRect& band : bands) {
        if (!band.IsEmpty()) {
            piece(band);
        }
    }
}

}  // namespace teklo::ui

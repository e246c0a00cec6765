#pragma once

#include <cairo.h>

#include <array>
#include <string>
#include <string_view>

#include "cairo_font.h"
#include "image.h"

namespace teklo::artgen {

// What the drawings share: the caption face (Liberation Sans Bold).
struct ArtContext {
    const CairoFont& bold;
};

using DrawFunction = void (*)(cairo_t* cr, const ArtContext& context);

// One JPEG picture: its file, size, JFIF density and quality.
struct JpegPicture {
    std::string_view file;
    int width;
    int height;
    int density;  // dots per inch, carried in the JFIF marker
    int quality;  // IJG scale
    DrawFunction draw;
};

// Each drawing lives in its own file (picture_*.cpp).
void DrawFramePicture(cairo_t* cr, const ArtContext& context);   // picture 1
void DrawBubblePicture(cairo_t* cr, const ArtContext& context);  // picture 2
void DrawFlamesPicture(cairo_t* cr, const ArtContext& context);  // picture 3
void DrawPanelPicture(cairo_t* cr, const ArtContext& context);   // picture 4
void DrawDrivePicture(cairo_t* cr, const ArtContext& context);   // picture 5
void DrawRosesPicture(cairo_t* cr, const ArtContext& context);   // picture 6
void DrawPlayPicture(cairo_t* cr, const ArtContext& context);    // picture 7
void DrawPlatePicture(cairo_t* cr, const ArtContext& context);   // picture 8
void DrawDevicePicture(cairo_t* cr, const ArtContext& context);  // picture 9
void DrawStarPicture(cairo_t* cr, const ArtContext& context);    // picture 10
void DrawClosePicture(cairo_t* cr, const ArtContext& context);   // close picture

// The ten skin pictures in skin order, then the close picture.
inline constexpr std::array<JpegPicture, 11> kJpegPictures{{
    {"picture1.jpg", 128, 128, 96, 75, DrawFramePicture},
    {"picture2.jpg", 128, 119, 96, 80, DrawBubblePicture},
    {"picture3.jpg", 128, 128, 72, 100, DrawFlamesPicture},
    {"picture4.jpg", 128, 128, 96, 80, DrawPanelPicture},
    {"picture5.jpg", 125, 128, 96, 75, DrawDrivePicture},
    {"picture6.jpg", 128, 128, 96, 80, DrawRosesPicture},
    {"picture7.jpg", 128, 128, 96, 75, DrawPlayPicture},
    {"picture8.jpg", 128, 128, 96, 75, DrawPlatePicture},
    {"picture9.jpg", 128, 128, 96, 75, DrawDevicePicture},
    {"picture10.jpg", 128, 128, 72, 80, DrawStarPicture},
    {"close.jpg", 16, 16, 72, 80, DrawClosePicture},
}};

inline constexpr std::string_view kMenuPictureFile = "menu.bmp";
inline constexpr std::string_view kIconFile = "mainicon.ico";
inline constexpr std::string_view kScalableIconFile = "teklo.svg";
inline constexpr int kScalableIconSize = 48;  // pixels, the SVG's width and height

// The drawn picture over white, before encoding.
RgbImage RenderJpegPicture(const JpegPicture& picture, const ArtContext& context);
// The 32 x 32 menu picture: a navy badge with a white megaphone.
RgbImage RenderMenuPicture();
// The round clock icon at `size` (48, 32 or 16), straight alpha.
RgbaImage RenderIcon(int size);
// The same clock as an SVG document of kScalableIconSize square.
std::string RenderIconSvg();

}  // namespace teklo::artgen

#pragma once

// The desktop wallpapers: five fill characters and three pictures drawn on the
// bare screen, which then stays the desktop while attribute 7 is 0.

#include <array>

#include "toolkit/application.h"

namespace vexlan {

constexpr int kWallpaperCount = 8;
constexpr int kFillWallpaperCount = 5;

// cboWallpaper's items, in list order.
constexpr std::array<const char*, kWallpaperCount> kWallpaperNames = {
    "Default", "Shading 1", "Shading 2", "Faces", "Dots", "Logo", "Bricks", "Window"};

// Code page 437: light, medium and dark shade, smiling face, small square.
constexpr std::array<int, kFillWallpaperCount> kWallpaperFillChars = {176, 177, 178, 2, 254};

enum WallpaperPicture : int { kPictureLogo = 1, kPictureBricks = 2, kPictureWindow = 3 };

// Wallpaper w of the list: a fill character (0-4) or a picture (5-7); other
// values do nothing.
void ApplyWallpaper(tk::App& app, int w);

// Draws picture `mode` (1 Logo, 2 Bricks, 3 Window) for the current screen
// height on the bare screen and makes it the desktop.
void DrawWallpaper(tk::App& app, int mode);

}  // namespace vexlan

#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fonts.h"
#include "image.h"

namespace assetgen {

using NamedPictures = std::vector<std::pair<std::string, Image>>;

// Pictures of a game in progress: murder marks, chances, speech bubble, victim card, marker,
// the accusation button.
NamedPictures MakeGamePictures();

// Full-screen and menu pictures: menu background, loading picture, menu buttons, the
// instructions panel (ruled for the default font's lines), the victory and game-over screens.
NamedPictures MakeScreenPictures(const BitmapFont& defaultFont);

// The menu's sound switches, 44 x 44: "music_on.png", "music_off.png", "effects_on.png" and
// "effects_off.png".
NamedPictures MakeSoundToggles();

// A magnifying glass whose lens is centred at (cx, cy), 46 x scale in radius, its handle
// reaching down to the right; underGlass draws what the lens shows, under its tinted glass.
void DrawMagnifier(Image& img, double cx, double cy, double scale,
                   const std::function<void(Image&)>& underGlass);

// A police badge centred at (cx, cy); stage 0 is whole, 1..3 increasingly broken.
void DrawBadge(Image& img, double cx, double cy, double scale, int stage);

}  // namespace assetgen

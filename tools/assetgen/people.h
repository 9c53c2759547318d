#pragma once

#include <string>
#include <utility>
#include <vector>

#include "image.h"

namespace assetgen {

// People sheets: 3 columns x 4 rows of 40 x 60 cells; rows walk up, right, down, left and
// the middle column stands. Clothing is white and light grey with a dark rim, since the game
// multiplies it by one of six colours.
constexpr int kPersonWidth = 40;
constexpr int kPersonHeight = 60;

enum class Part { Body, Hat, Hair, TShirt, Jacket, Trousers, Shorts };

// One sheet; skin 0..2 chooses the body's skin (light, brown, dark) and is ignored by clothing.
Image MakePersonSheet(Part part, int skin = 0);

// body1..3, hat1..2, shirt1..2, pants1..2 with their file names.
std::vector<std::pair<std::string, Image>> MakePeopleSheets();

}  // namespace assetgen

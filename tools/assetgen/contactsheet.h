#pragma once

#include "generate.h"
#include "image.h"

namespace assetgen {

// One picture for reviewing the art at a glance: the city scaled down, the tile set, people
// dressed in all six tint colours, every other picture and a line of each font.
Image MakeContactSheet(const Assets& assets);

}  // namespace assetgen

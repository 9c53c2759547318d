#pragma once

#include "ui.h"

namespace assetgen {

// The game's icon, a magnifying glass over a fedora against the night city, at the sizes the
// desktop asks for: "icon48.png", "icon128.png" and "icon256.png". Each size is drawn from
// the shapes themselves, not scaled down from the largest, so the small ones stay sharp.
NamedPictures MakeIcons();

}  // namespace assetgen

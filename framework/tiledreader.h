#pragma once

#include <cstddef>
#include <string>

#include "framework/tiledmap.h"

// What a map file may hold at most: the tiled scene reads no more.
constexpr std::size_t kMaxMapBytes = 16 << 20;
// A layer's side in cells and a tile's side in pixels, at most: pixel sizes
// stay far inside an int.
constexpr int kMaxSide = 1 << 16;
constexpr int kMaxTile = 1 << 12;

// Reads a Tiled map, TMX or JSON, into the map model. Files it names (tile
// set files) are found under `directory` followed directly by their names.
// A file that is not well-formed (its line and column given), that passes
// what a map may be (its size, its elements or their nesting, its layers,
// tile sets or cells), or that holds what the game would not draw as Tiled
// draws it raises a platform::RuntimeError of one line saying which.
tiled::Map ReadTiledMap(const std::u16string& text, const std::u16string& directory);

// A quoted name from a file, kept on an error's one line.
std::string QuotedName(const std::u16string& text);

#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/citychoice.h"

// Where people can be placed: the free cells of the collision layer joined
// side by side, of which only the largest region is used, so that nobody
// starts in a closed-off pocket.

// Free cells (index column + row * columns) in the largest region joined
// side by side, by whether each cell is free.
std::vector<bool> LargestFreeRegion(int columns, int rows,
                                    const std::function<bool(int column, int row)>& free);

// What is wrong with a crowd too large for the free cells of a map.
std::string TooFewFreeCells(std::size_t freeCells, int crowd);

// Why the chosen crowd cannot play on the chosen map (the problem as
// TooFewFreeCells words it), found from the map file alone so that it is said
// at the start; nothing when it fits, or when the map cannot be read or has
// no collision layer, which the game says when it loads the map.
std::optional<std::string> CrowdMisfit(const CityChoice& city,
                                       const std::filesystem::path& dataDirectory);

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/xml.h"

// Tiled's JSON formats (maps .tmj, tile sets .tsj, templates .tj, each also
// .json) as the element tree of the same file saved as TMX, TSX or TX, so
// that one reader serves both: map, tileset, template, group, layer, data,
// chunk, objectgroup, object, imagelayer, image, tile, animation and frame,
// with TMX's attribute names.
//
// Text that is not JSON (its line and column given), or that is not a JSON
// object, nests deeper than `maxNesting` or makes more than `maxElements`
// elements, raises a platform::RuntimeError that begins with `what`.
platform::XmlDocument TiledJsonAsTmx(std::string_view json, const std::string& what, int maxNesting,
                                     std::size_t maxElements);

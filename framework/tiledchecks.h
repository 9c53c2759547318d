#pragma once

#include <string>

#include "platform/xml.h"

// What a Tiled file may be, checked before it is read into the map model:
// its size and elements, the limits of a map, and what the game would not
// draw as Tiled draws it. Each refusal is a platform::RuntimeError of one line.

// A layer may not hold more cells than this, so that a size attribute alone
// can never make the map take much memory.
constexpr long long kMaxCells = 1LL << 22;

// The cells an infinite map's chunks cover together, in all its tile layers:
// the map's grid. Empty when no layer is stored in chunks.
struct ChunkArea {
    long long left = 0;
    long long top = 0;
    long long right = 0;
    long long bottom = 0;
    bool any = false;

    long long Width() const { return right - left; }
    long long Height() const { return bottom - top; }
};

ChunkArea ChunksOf(const platform::XmlElement& root);

// The text (TMX, or Tiled's JSON read as the same elements) as a document;
// an error beginning with `what` when it is not well-formed or passes the
// limits of a file.
platform::XmlDocument ParseTiledText(const std::u16string& text, const std::string& what);

// Whether a layer or object says it is hidden.
bool Hidden(const platform::XmlElement* element);

// Refuses a map beyond what a map may hold (its layers, tile sets, tile
// objects and cells, its chunks' place), one that is not orthogonal, and
// visible layers the game would not draw as Tiled does.
void CheckTiledMap(const platform::XmlElement& root, const ChunkArea& area);

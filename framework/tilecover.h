#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class ALayer;
class ATileMap;

// The cells of a tile map that tile maps drawn over it hide wholly: an
// opaque tile filling the same cell at the same place on screen. Drawing
// them would fill pixels that are covered before the frame ends. Worked out
// once, when the maps are built; it holds only while every map over it is
// as it was then (shown, fully opaque, in the same place, its cells
// unchanged), which Holds() checks before each frame in a few comparisons a
// covering map.
class TileCover {
  public:
    // Gives each tile map of `layers` (drawn first to last) the cover of the
    // maps in the layers after its own; a map that nothing hides gets none.
    static void Build(const std::vector<std::shared_ptr<ALayer>>& layers);

    // Whether the cover still applies to `map`, the map it was made for.
    bool Holds(const ATileMap& map) const;
    bool Hidden(std::size_t cell) const { return hidden_[cell]; }

  private:
    // A map drawn over the covered one, and its revision when it was measured.
    struct Over {
        std::weak_ptr<const ATileMap> map;
        std::weak_ptr<const ALayer> layer;
        unsigned revision = 0;
    };
    // The maps at one place on screen, from the top down to the one being
    // looked at, and the cells they hide together.
    struct Stack;

    std::weak_ptr<const ALayer> layer_;
    unsigned revision_ = 0;
    std::vector<bool> hidden_;
    std::vector<Over> over_;
};

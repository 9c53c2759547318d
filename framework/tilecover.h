#pragma once

#include <memory>
#include <vector>

class ALayer;
class ATileMap;

// The cells of the tile maps of a scene that tile maps drawn over them hide
// wholly: an opaque tile filling the same cell at the same place on screen.
// Drawing them would fill pixels that are covered before the frame ends.
// Worked out once, when the maps are built; a map's part holds only while
// every map over it is as it was then (shown, fully opaque, in the same
// place, its cells unchanged). Whoever draws the maps refreshes it before
// each frame, which puts each map's hidden cells into its mask
// (ATileMap::hiddenCells) while its part holds and clears the mask once it
// does not, in a few comparisons a covering map.
class TileCover {
  public:
    // The cover of each tile map of `layers` (drawn first to last) by the
    // maps in the layers after its own, put into the masks at once.
    void Build(const std::vector<std::shared_ptr<ALayer>>& layers);
    void Refresh();

  private:
    // A map drawn over a covered one, and its revision when it was measured.
    struct Over {
        std::weak_ptr<const ATileMap> map;
        std::weak_ptr<const ALayer> layer;
        unsigned revision = 0;
    };
    // One covered map: the cells hidden and what hides them.
    struct Covered {
        std::weak_ptr<ATileMap> map;
        std::weak_ptr<const ALayer> layer;
        unsigned revision = 0;
        std::vector<bool> hidden;
        std::vector<Over> over;
        // Whether the map's mask holds `hidden` now.
        bool applied = false;

        bool Holds(const ATileMap& covered) const;
    };
    // The maps at one place on screen, from the top down to the one being
    // looked at, and the cells they hide together.
    struct Stack;

    std::vector<Covered> covered_;
};

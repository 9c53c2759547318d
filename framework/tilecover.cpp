/*
 * Works out, for each tile map, the cells that opaque maps in higher layers at the same screen
 * place fill. It sets them as that map's hiddenCells mask only while every covering map is
 * unchanged. Build walks the layers from the last drawn down and keeps one Stack per screen place,
 * gathering the filled cells and the maps over them. Each layer's maps are first matched against
 * the stacks of the layers above, and only then added to those stacks themselves. Refresh checks
 * the weak pointers and revisions again and rewrites a mask only when that result changes.
 */
#include "framework/tilecover.h"

#include <algorithm>

#include "framework/alayer.h"
#include "framework/atilemap.h"

namespace {

// Whether two maps put each cell on the same pixels of the screen.
bool SamePlace(const ATileMap& a, const ALayer& aLayer, const ATileMap& b, const ALayer& bLayer) {
    const ARectangle& p = *a.position;
    const ARectangle& q = *b.position;
    // Layers that differ in ignoreCamera land on different pixels once the camera moves, so they
    // never share a place.
    return p.x == q.x && p.y == q.y && p.halfWidth == q.halfWidth && p.halfHeight == q.halfHeight &&
           a.tileWidth == b.tileWidth && a.tileHeight == b.tileHeight && a.columns == b.columns &&
           a.rows == b.rows && aLayer.ignoreCamera == bLayer.ignoreCamera;
}

// Whether nothing under `map`'s tiles shows where they fill their cells.
bool Hides(const ATileMap& map, const ALayer& layer) {
    // A partly transparent map, or one whose tiles overhang their cells, hides nothing.
    return layer.visible && map.visible && map.alpha == 1 && map.TilesFitCells();
}

}  // namespace

bool TileCover::Covered::Holds(const ATileMap& covered) const {
    const auto coveredLayer = layer.lock();
    // If the covered map's own revision has changed, or its layer is gone, the cover is dropped.
    if (!coveredLayer || covered.Revision() != revision) {
        return false;
    }
    // Every covering map must still exist, keep its revision, still hide and sit at the same
    // place; one failure voids the whole mask.
    return std::all_of(over.begin(), over.end(), [&](const Over& above) {
        const auto overMap = above.map.lock();
        const auto overLayer = above.layer.lock();
        return overMap && overLayer && overMap->Revision() == above.revision &&
               Hides(*overMap, *overLayer) &&
               SamePlace(*overMap, *overLayer, covered, *coveredLayer);
    });
}

struct TileCover::Stack {
    // The place: a map there, with its layer.
    const ATileMap* map;
    const ALayer* layer;
    std::vector<bool> hidden;
    std::vector<Over> over;
};

void TileCover::Build(const std::vector<std::shared_ptr<ALayer>>& layers) {
    covered_.clear();
    std::vector<Stack> stacks;
    const auto stackAt = [&stacks](const ATileMap& map, const ALayer& layer) -> Stack* {
        for (Stack& stack : stacks) {
            if (SamePlace(*stack.map, *stack.layer, map, layer)) {
                return &stack;
            }
        }
        return nullptr;
    };
    std::vector<std::shared_ptr<ATileMap>> maps;
    for (auto at = layers.rbegin(); at != layers.rend(); ++at) {
        const std::shared_ptr<ALayer>& layer = *at;
        maps.clear();
        for (const auto& drawable : layer->drawables) {
            if (auto map = std::dynamic_pointer_cast<ATileMap>(drawable)) {
                maps.push_back(std::move(map));
            }
        }
        // A layer's maps are covered by the layers above it only: within a
        // layer the order of drawing may change (layers drawn by depth).
        for (const auto& map : maps) {
            // Cleared before matching, so a map with nothing over it carries no stale mask from an
            // earlier Build.
            map->hiddenCells.clear();
            const Stack* stack = stackAt(*map, *layer);
            // A stack holds a map only where it hides a cell.
            if (!stack || !map->TilesFitCells()) {
                continue;
            }
            // The stack's cells and maps are copied, not referenced, so lower layers that add to
            // the same stack later leave this entry as it is.
            covered_.push_back({map, layer, map->Revision(), stack->hidden, stack->over});
        }
        for (const auto& map : maps) {
            if (!Hides(*map, *layer)) {
                continue;
            }
            std::vector<bool> fills(map->tiles.size(), false);
            bool any = false;
            for (int row = 0; row < map->rows; ++row) {
                for (int col = 0; col < map->columns; ++col) {
                    const bool cellFilled = map->FillsCell(col, row);
                    // Cells are indexed col + row * columns: with 4 columns, cell (1, 2) is index
                    // 9.
                    fills[static_cast<std::size_t>(col) +
                          static_cast<std::size_t>(row) * static_cast<std::size_t>(map->columns)] =
                        cellFilled;
                    any = any || cellFilled;
                }
            }
            // A map that fills no cell joins no stack, so changes to it never void a cover.
            if (!any) {
                continue;
            }
            Stack* stack = stackAt(*map, *layer);
            if (!stack) {
                // The first hiding map at a place starts the stack with no cells hidden; its map
                // and layer serve as the place that later maps are compared against.
                stack = &stacks.emplace_back(
                    Stack{map.get(), layer.get(), std::vector<bool>(fills.size(), false), {}});
            }
            for (std::size_t cell = 0; cell < fills.size(); ++cell) {
                if (fills[cell]) {
                    stack->hidden[cell] = true;
                }
            }
            // Each hiding map is recorded with its current revision, so any later change to it
            // voids the covers of the maps below.
            stack->over.push_back({map, layer, map->Revision()});
        }
    }
    // Every new entry starts with applied false, so each cover that holds gets its mask here at
    // once.
    Refresh();
}

void TileCover::Refresh() {
    for (Covered& covered : covered_) {
        const auto map = covered.map.lock();
        if (!map) {
            continue;
        }
        const bool holds = covered.Holds(*map);
        // The mask is written only when the answer flips, so a frame in which nothing changed
        // copies no masks.
        if (holds != covered.applied) {
            map->hiddenCells = holds ? covered.hidden : std::vector<bool>();
            covered.applied = holds;
        }
    }
}

/*
 * Finds, by a flood fill over a grid, the largest group of free cells joined by their sides, and
 * uses it to check before play whether a map's collision layer has room for the chosen crowd.
 * LargestFreeRegion labels every free cell with a region id and keeps each region's size.
 * CrowdMisfit reads the map file, treats the cells of the "Colisiones" layer that hold no tile as
 * free, and counts the largest region. When that count is below the crowd, TooFewFreeCells words
 * the problem; unreadable maps and map errors give nothing here.
 */
#include "game/freecells.h"

#include <algorithm>

#include "framework/mapfilereader.h"
#include "framework/tiledmap.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

std::vector<bool> LargestFreeRegion(int columns, int rows,
                                    const std::function<bool(int column, int row)>& free) {
    const auto cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    std::vector<int> region(cells, -1);
    std::vector<std::size_t> sizes;
    std::vector<int> open;
    // Each free cell not yet labelled starts a new region, whose id is its index in `sizes`;
    // labelled or blocked cells are skipped.
    for (int start = 0; start < static_cast<int>(cells); ++start) {
        if (region[start] != -1 || !free(start % columns, start / columns)) {
            continue;
        }
        const int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        region[start] = id;
        // Cells are labelled as they are pushed, not as they are popped, so each cell enters
        // `open` once and is counted once in `sizes.back()`.
        open.push_back(start);
        while (!open.empty()) {
            const int cell = open.back();
            open.pop_back();
            ++sizes.back();
            const int column = cell % columns;
            const int row = cell / columns;
            const std::pair<int, int> sides[] = {
                {column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
            for (const auto& [c, r] : sides) {
                const int next = c + r * columns;
                // The bounds are tested before `region[next]` is read, so a neighbour off the grid
                // is never looked up.
                if (c >= 0 && c < columns && r >= 0 && r < rows && region[next] == -1 &&
                    free(c, r)) {
                    region[next] = id;
                    open.push_back(next);
                }
            }
        }
    }
    std::vector<bool> largest(cells, false);
    // No free cell, or a grid with no columns or rows, gives all false.
    if (sizes.empty()) {
        return largest;
    }
    // max_element returns the first of equal sizes, so a tie goes to the region whose first cell
    // comes first. Example: a 3 by 1 grid of free, blocked, free has two regions of size 1; `best`
    // is 0 and only cell 0 is marked.
    const auto best =
        static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    for (std::size_t i = 0; i < cells; ++i) {
        largest[i] = region[i] == best;
    }
    return largest;
}

std::string TooFewFreeCells(std::size_t freeCells, int crowd) {
    return "layer \"Colisiones\" leaves " + std::to_string(freeCells) +
           " free cells that people can walk between, fewer than the crowd of " +
           std::to_string(crowd) + "; leave more cells empty there, or play with a smaller --crowd";
}

std::optional<std::string> CrowdMisfit(const CityChoice& city,
                                       const std::filesystem::path& dataDirectory) {
    const std::filesystem::path file = dataDirectory / platform::Utf16ToUtf8(city.mapPath);
    std::string unread;
    // A map larger than kMaxMapBytes fails like an unreadable one; the reason in `unread` is
    // dropped.
    const auto bytes = platform::ReadFile(file, unread, kMaxMapBytes);
    if (!bytes) {
        return std::nullopt;
    }
    try {
        const MapDocument map(platform::DecodeText(*bytes),
                              platform::Utf8ToUtf16(file.parent_path().string() + "/"));
        const tiled::DrawnLayer* collisions = map.TileLayer(u"Colisiones");
        if (!collisions) {
            return std::nullopt;
        }
        const tiled::Layer& layer = *collisions->layer;
        const std::vector<bool> reachable =
            LargestFreeRegion(layer.width, layer.height, [&layer](int column, int row) {
                const auto cell =
                    static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * layer.width;
                // A cell past the end of the stored cells counts as free; bits outside
                // kGlobalIdMask do not make a cell blocked.
                return cell >= layer.cells.size() ||
                       (layer.cells[cell] & tiled::kGlobalIdMask) == 0;
            });
        const auto freeCells =
            static_cast<std::size_t>(std::count(reachable.begin(), reachable.end(), true));
        // Example: 40 cells in the largest region and a crowd of 50 give the TooFewFreeCells
        // message.
        if (freeCells < static_cast<std::size_t>(city.crowd)) {
            return TooFewFreeCells(freeCells, city.crowd);
        }
    } catch (const platform::RuntimeError&) {
        // Said in its own words when the game loads the map.
    }
    return std::nullopt;
}

/*
 * Builds the fixed city grid that the asset tools draw from, and checks that its walkable cells
 * form one connected area. LayoutBuilder starts with every cell grass and blocked. Build then runs
 * a fixed sequence of passes, and each pass overwrites cells through SetCell and appends
 * buildings, trees, hedges and decorations to the one CityLayout it holds. All passes share one
 * seeded Rng, so the call order and the number of draws in each pass decide every building's size
 * and style. LayDecorations runs last because it reads the ground and blocked state that the
 * earlier passes leave.
 */
#include "citylayout.h"

#include <queue>

#include "noise.h"

namespace assetgen {

namespace {

constexpr int kCols = 52;
constexpr int kRows = 34;
// Width in cells of the outer band: the top row of buildings, the right column of buildings, the
// woods on the left and the canal at the bottom.
constexpr int kEdge = 3;
constexpr int kStreetWidth = 4;  // sidewalk, two lanes, sidewalk
// Avenues start 14 cells apart: four street cells plus a ten-cell block. This matches the x and w
// of the blocks in Build.
const int kAvenueX[] = {3, 17, 31, 45};
// Roads start 12 cells apart: four street cells plus an eight-cell block. This matches the y and h
// of the blocks in Build.
const int kRoadY[] = {3, 15, 27};

// Half-open test: a rect at x 3 with w 4 holds columns 3 to 6, not 7.
bool InRect(const IntRect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

class LayoutBuilder {
  public:
    // Every builder starts its Rng from the same seed. Cells start blocked, so a cell that no pass
    // touches stays unwalkable.
    LayoutBuilder() : rng_(20240611) {
        city_.cols = kCols;
        city_.rows = kRows;
        city_.ground.assign(kCols * kRows, Ground::Grass);
        city_.blocked.assign(kCols * kRows, 1);
    }

    // Reordering the passes that draw from rng_ (top row, right column, building blocks)
    // reshuffles every later building. city_ is moved out at the end, so one builder yields one
    // layout.
    CityLayout Build() {
        LayStreets();
        LayTopRow();
        LayRightColumn();
        LayWoods();
        LayCanal();
        // These six rects are exactly the gaps between the avenues and the roads, at x 7, 21 and
        // 35 and y 7 and 19, with no spare cell between a block and its streets.
        const IntRect blocks[] = {{7, 7, 10, 8},  {21, 7, 10, 8},  {35, 7, 10, 8},
                                  {7, 19, 10, 8}, {21, 19, 10, 8}, {35, 19, 10, 8}};
        LayBuildingBlock(blocks[0]);
        LayPlaza(blocks[1]);
        LayBuildingBlock(blocks[2]);
        LayPark(blocks[3]);
        LayBuildingBlock(blocks[4]);
        LayBuildingBlock(blocks[5]);
        LayDecorations();
        return std::move(city_);
    }

  private:
    void SetCell(int x, int y, Ground g, bool blocked) {
        city_.ground[y * kCols + x] = g;
        city_.blocked[y * kCols + x] = blocked ? 1 : 0;
    }

    void LayStreets() {
        // Avenues run from row 3 to row 30 and stop above the canal. Roads run from column 3 to
        // column 48 and stop before the right-hand buildings.
        int span = kRows - 2 * kEdge;
        for (int x : kAvenueX) {
            city_.avenues.push_back({x, kEdge, kStreetWidth, span});
        }
        for (int y : kRoadY) {
            city_.roads.push_back({kEdge, y, kCols - 2 * kEdge, kStreetWidth});
        }
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kCols; ++x) {
                bool avenue = city_.InAvenue(x, y);
                bool road = city_.InRoad(x, y);
                if (!avenue && !road) {
                    continue;
                }
                // Inside a four-wide corridor, offsets 1 and 2 are lanes and offsets 0 and 3 are
                // sidewalk. At a junction a cell is a lane if either corridor says so, which
                // leaves only the four corners as sidewalk. For example, cell (3,4) has avenue
                // offset 0 but road offset 1, so it becomes Road, while (3,3) stays Sidewalk.
                bool lane = false;
                for (const IntRect& r : city_.avenues) {
                    lane |= InRect(r, x, y) && (x - r.x == 1 || x - r.x == 2);
                }
                for (const IntRect& r : city_.roads) {
                    lane |= InRect(r, x, y) && (y - r.y == 1 || y - r.y == 2);
                }
                SetCell(x, y, lane ? Ground::Road : Ground::Sidewalk, false);
            }
        }
    }

    Building NewBuilding(IntRect cells, bool facade) {
        Building b;
        b.cells = cells;
        b.facade = facade;
        // The draws always come in the order roof, palette, wall, shop, seed. Adding or removing
        // one shifts every building after it. For the roof, draws 0 to 3 give Hip, 4 and 5 give
        // Gable, 6 to 8 give Flat and 9 gives Solar.
        int style = rng_.Below(10);
        b.roof = style < 4   ? RoofStyle::Hip
                 : style < 6 ? RoofStyle::Gable
                 : style < 9 ? RoofStyle::Flat
                             : RoofStyle::Solar;
        b.palette = rng_.Below(5);
        b.wall = rng_.Below(7);
        b.shop = rng_.Below(10) < 4;
        b.seed = rng_.Next();
        // The lot becomes blocked sidewalk, so buildings stop walkers and decorations skip them.
        for (int y = cells.y; y < cells.y + cells.h; ++y) {
            for (int x = cells.x; x < cells.x + cells.w; ++x) {
                SetCell(x, y, Ground::Sidewalk, true);
            }
        }
        return b;
    }

    // Splits a length into lots of lo..hi cells.
    std::vector<int> Lots(int length, int lo, int hi) {
        std::vector<int> lots;
        while (length > 0) {
            int lot = lo + rng_.Below(hi - lo + 1);
            // A draw that would leave less than lo takes the whole remainder instead, so only the
            // last lot can exceed hi. With length 8, lo 3 and a draw of 6, the remainder of 2 is
            // too short, so the single lot is 8. A length below lo gives one short lot.
            if (length - lot < lo) {
                lot = length;
            }
            lots.push_back(lot);
            length -= lot;
        }
        return lots;
    }

    void LayTopRow() {
        int x = 0;
        // The widths sum to exactly kCols, so the lots cover every column of the top kEdge rows,
        // left to right.
        for (int w : Lots(kCols, 3, 6)) {
            city_.buildings.push_back(NewBuilding({x, 0, w, kEdge}, true));
            x += w;
        }
    }

    void LayRightColumn() {
        int y = kEdge;
        // The column covers rows 3 to 30, between the top row and the canal, at columns 49 to 51.
        for (int h : Lots(kRows - 2 * kEdge, 4, 6)) {
            city_.buildings.push_back(NewBuilding({kCols - kEdge, y, kEdge, h}, true));
            y += h;
        }
    }

    void LayWoods() {
        const TreeKind kinds[] = {TreeKind::Pine, TreeKind::Oak, TreeKind::Pine, TreeKind::Birch};
        for (int y = kEdge; y < kRows - kEdge; ++y) {
            for (int x = 0; x < kEdge; ++x) {
                // Each woods cell is blocked and holds one tree. Kind and variant come from
                // position hashes rather than rng_, so the woods do not shift the building draws.
                // Pine is listed twice, so two of the four hash remainders pick it.
                SetCell(x, y, Ground::Grass, true);
                city_.trees.push_back(
                    {x, y, kinds[Hash(x, y, 5) % 4], false, static_cast<int>(Hash(x, y, 6) % 3)});
            }
        }
    }

    void LayCanal() {
        // canalRow becomes 31, the first row below the streets, and rows 31 to 33 become blocked
        // water.
        city_.canalRow = kRows - kEdge;
        for (int y = city_.canalRow; y < kRows; ++y) {
            for (int x = 0; x < kCols; ++x) {
                SetCell(x, y, Ground::Water, true);
            }
        }
    }

    void LayBuildingBlock(const IntRect& block) {
        int x = block.x;
        for (int w : Lots(block.w, 3, 5)) {
            // When the draw is below 4, the lot is one building. Otherwise it splits into an upper
            // half without a facade and a lower part with one, so only the part facing the street
            // below shows a front wall. With h 8, each part is 4 rows.
            if (rng_.Below(10) < 4) {
                city_.buildings.push_back(NewBuilding({x, block.y, w, block.h}, true));
            } else {
                int upper = block.h / 2;
                city_.buildings.push_back(NewBuilding({x, block.y, w, upper}, false));
                city_.buildings.push_back(
                    NewBuilding({x, block.y + upper, w, block.h - upper}, true));
            }
            x += w;
        }
    }

    void LayPlaza(const IntRect& block) {
        city_.plaza = block;
        for (int y = block.y; y < block.y + block.h; ++y) {
            for (int x = block.x; x < block.x + block.w; ++x) {
                SetCell(x, y, Ground::Plaza, false);
            }
        }
        // For the plaza block at (21,7), which is 10 by 8, the fountain covers columns 25 to 26
        // and rows 10 to 11, the two-by-two middle.
        city_.fountain = {block.x + block.w / 2 - 1, block.y + block.h / 2 - 1, 2, 2};
        BlockRect(city_.fountain, Ground::Plaza);
        int right = block.x + block.w - 1;
        int bottom = block.y + block.h - 1;
        // Each of the four corners gets an oak in a planter, blocked so that walkers go around it.
        for (auto [x, y] :
             {std::pair{block.x, block.y}, {right, block.y}, {block.x, bottom}, {right, bottom}}) {
            SetCell(x, y, Ground::Plaza, true);
            city_.trees.push_back({x, y, TreeKind::Oak, true, 0});
        }
        // Benches go at columns 24 and 27 on rows 8 and 13: three cells in from each side and one
        // in from the top and bottom.
        for (int x : {block.x + 3, right - 3}) {
            for (int y : {block.y + 1, bottom - 1}) {
                SetCell(x, y, Ground::Plaza, true);
                city_.benches.push_back({x, y, 1, 1});
            }
        }
    }

    void BlockRect(const IntRect& r, Ground g) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                SetCell(x, y, g, true);
            }
        }
    }

    void LayPark(const IntRect& block) {
        for (int y = block.y; y < block.y + block.h; ++y) {
            for (int x = block.x; x < block.x + block.w; ++x) {
                SetCell(x, y, Ground::Grass, false);
            }
        }
        int right = block.x + block.w - 1;
        int bottom = block.y + block.h - 1;
        // gateX and gateY are the first of the two middle cells. For the park block at (7,19) they
        // are 11 and 22, so the gates are columns 11 to 12 and rows 22 to 23.
        int gateX = block.x + block.w / 2 - 1;
        int gateY = block.y + block.h / 2 - 1;
        // A hedge around the park with a two-cell gate in the middle of each side.
        const IntRect hedges[] = {
            {block.x, block.y, gateX - block.x, 1},
            {gateX + 2, block.y, right - gateX - 1, 1},
            {block.x, bottom, gateX - block.x, 1},
            {gateX + 2, bottom, right - gateX - 1, 1},
            {block.x, block.y + 1, 1, gateY - block.y - 1},
            {block.x, gateY + 2, 1, bottom - gateY - 2},
            {right, block.y + 1, 1, gateY - block.y - 1},
            {right, gateY + 2, 1, bottom - gateY - 2},
        };
        // For the park block, the top runs cover columns 7 to 10 and 13 to 16. The side runs cover
        // rows 20 to 21 and 24 to 25 and skip the corner cells, which the top and bottom runs
        // already hold.
        for (const IntRect& h : hedges) {
            city_.hedges.push_back(h);
            BlockRect(h, Ground::Grass);
        }
        // The pond covers columns 10 to 13 and rows 21 to 23. Its cells keep grass ground but are
        // blocked.
        city_.pond = {block.x + 3, block.y + 2, 4, 3};
        BlockRect(city_.pond, Ground::Grass);
        const std::pair<int, int> spots[] = {{block.x + 1, block.y + 1}, {right - 1, block.y + 1},
                                             {block.x + 1, bottom - 1},  {right - 1, bottom - 1},
                                             {block.x + 2, bottom - 1},  {right - 1, block.y + 2}};
        const TreeKind kinds[] = {TreeKind::Blossom, TreeKind::Oak,   TreeKind::Autumn,
                                  TreeKind::Oak,     TreeKind::Birch, TreeKind::Blossom};
        for (int i = 0; i < 6; ++i) {
            // Each tree spot is blocked so that walkers avoid the trunks and the path pass below
            // skips it.
            SetCell(spots[i].first, spots[i].second, Ground::Grass, true);
            city_.trees.push_back({spots[i].first, spots[i].second, kinds[i], false, i % 3});
        }
        // Gravel paths from each gate to a ring around the pond.
        for (int y = block.y; y <= bottom; ++y) {
            for (int x = block.x; x <= right; ++x) {
                // Hedges, pond and trees are already blocked at this point, so paths only replace
                // open grass. The ring is the one-cell band around the pond, columns 9 to 14 and
                // rows 20 to 24. The spokes follow the gate columns and rows and pass through the
                // open hedge gaps.
                if (city_.Blocked(x, y)) {
                    continue;
                }
                bool ring = x >= city_.pond.x - 1 && x <= city_.pond.x + city_.pond.w &&
                            y >= city_.pond.y - 1 && y <= city_.pond.y + city_.pond.h;
                bool spoke = (x == gateX || x == gateX + 1) || (y == gateY || y == gateY + 1);
                if (ring || spoke) {
                    SetCell(x, y, Ground::Path, false);
                }
            }
        }
    }

    void LayDecorations() {
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kCols; ++x) {
                if (city_.Blocked(x, y)) {
                    continue;
                }
                // The roll is a hash of the cell with salt 77, not an rng_ draw, so decorations
                // never move the building sequence. The thresholds chain: on a road, a roll under
                // 0.05 gives a manhole and 0.05 to under 0.08 a puddle. On sidewalk, under 0.03
                // gives litter and 0.03 to under 0.07 a drain. Crossing cells get nothing, which
                // keeps the zebra stripes clear.
                double roll = Hash01(x, y, 77);
                Ground g = city_.GroundAt(x, y);
                bool crossing = city_.IsCrossing(x, y);
                Decor kind;
                if (g == Ground::Road && !crossing && roll < 0.05) {
                    kind = Decor::Manhole;
                } else if (g == Ground::Road && !crossing && roll < 0.08) {
                    kind = Decor::Puddle;
                } else if (g == Ground::Sidewalk && roll < 0.03) {
                    kind = Decor::Litter;
                } else if (g == Ground::Sidewalk && roll < 0.07) {
                    kind = Decor::Drain;
                } else if (g == Ground::Grass && roll < 0.5) {
                    kind = Decor::Flowers;
                } else if ((g == Ground::Path || g == Ground::Plaza) && roll < 0.12) {
                    kind = Decor::Leaves;
                } else {
                    continue;
                }
                city_.decorations.push_back({x, y, kind});
            }
        }
    }

    CityLayout city_;
    Rng rng_;
};

}  // namespace

bool CityLayout::InAvenue(int x, int y) const {
    for (const IntRect& r : avenues) {
        if (InRect(r, x, y)) {
            return true;
        }
    }
    return false;
}

bool CityLayout::InRoad(int x, int y) const {
    for (const IntRect& r : roads) {
        if (InRect(r, x, y)) {
            return true;
        }
    }
    return false;
}

bool CityLayout::IsCrossing(int x, int y) const {
    // A junction cell lies in both corridors, and a sidewalk cell fails IsRoad, so both return
    // false. A lane cell in a road corridor is a crossing when its left or right neighbour lies in
    // an avenue. An avenue lane cell checks above and below instead. For example, (7,4) sits
    // beside avenue cell (6,4) and is a crossing, while (8,4) is not.
    if (!IsRoad(x, y) || InAvenue(x, y) == InRoad(x, y)) {
        return false;
    }
    return InRoad(x, y) ? InAvenue(x - 1, y) || InAvenue(x + 1, y)
                        : InRoad(x, y - 1) || InRoad(x, y + 1);
}

CityLayout MakeCityLayout() {
    // Each call uses a new LayoutBuilder, so no state carries over between calls.
    return LayoutBuilder().Build();
}

int FreeCellCount(const CityLayout& city) {
    int free = 0;
    for (uint8_t b : city.blocked) {
        free += b == 0;
    }
    return free;
}

bool FreeCellsConnected(const CityLayout& city) {
    std::vector<uint8_t> seen(city.blocked.size(), 0);
    std::queue<int> open;
    // The loop stops as soon as one cell is queued, so the search starts from the lowest-index
    // free cell. With no free cells, reached stays 0 and equals the count, so the result is true.
    for (size_t i = 0; i < city.blocked.size() && open.empty(); ++i) {
        if (!city.blocked[i]) {
            open.push(static_cast<int>(i));
            seen[i] = 1;
        }
    }
    int reached = 0;
    while (!open.empty()) {
        int i = open.front();
        open.pop();
        ++reached;
        int x = i % city.cols;
        int y = i / city.cols;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            int nx = x + s[0];
            int ny = y + s[1];
            // Blocked is true outside the grid, and && stops before the index is formed, so edge
            // cells need no separate bounds check.
            if (!city.Blocked(nx, ny) && !seen[ny * city.cols + nx]) {
                seen[ny * city.cols + nx] = 1;
                open.push(ny * city.cols + nx);
            }
        }
    }
    // seen is set when a cell is queued, so each cell is counted once, and equality means all free
    // cells form one area.
    return reached == FreeCellCount(city);
}

}  // namespace assetgen

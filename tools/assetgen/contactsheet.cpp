/*
 * Builds one preview sheet of the generated assets. MakeContactSheet hands sections to a Shelf in
 * this order: the half-size map, a street scene composed like the game's view, enlarged clothing
 * sheets, six tinted outfit groups, the remaining pictures, one sample line per font, and the full
 * tileset. Shelf only records positions as items arrive. Render then sizes the sheet from the last
 * row and draws everything on a checkerboard. Dressed builds each person by cutting one cell from
 * each part sheet and layering the cells with tints.
 */
#include "contactsheet.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "citylayout.h"
#include "paint.h"
#include "people.h"

namespace assetgen {

namespace {

constexpr int kSheetWidth = 1800;
constexpr int kGap = 16;

// The six colours the game tints clothing with, by name.
const std::pair<const char*, uint32_t> kTints[] = {{"red", 0xFF0000},    {"green", 0x007F00},
                                                   {"blue", 0x0000FF},   {"yellow", 0xFFFF00},
                                                   {"purple", 0xFF00FF}, {"light blue", 0x00FFFF}};

Image Enlarge(const Image& img, int factor) {
    Image out(img.Width() * factor, img.Height() * factor);
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            // Nearest-neighbour scaling: with factor 2, output pixel (5,3) copies source pixel
            // (2,1).
            out.Set(x, y, img.Get(x / factor, y / factor));
        }
    }
    return out;
}

// By value: a name made on the spot is no temporary the answer could hang on.
const Image& Picture(const Assets& assets, std::string_view name) {
    // Linear search by name. A missing name throws.
    for (const auto& [n, image] : assets.pictures) {
        if (n == name) {
            return image;
        }
    }
    throw std::runtime_error("no picture " + std::string(name));
}

Image Cell(const Image& sheet, int index) {
    // Part sheets hold three cells per row, so index 7 is column 1 of row 2.
    return sheet.Crop((index % 3) * kPersonWidth, (index / 3) * kPersonHeight, kPersonWidth,
                      kPersonHeight);
}

struct Outfit {
    Color hat, shirt, pants;
};

// A person drawn the way the game draws one: body, trousers, shirt, hat, each tinted.
// look holds the numbers of the body, hat, shirt and trouser sheets.
Image Dressed(const Assets& a, const int look[4], const Outfit& colours, int cell) {
    auto sheet = [&](const char* part, int n) {
        // File names join the part and its number, so look[2] of 2 reads shirt2.png.
        return Cell(Picture(a, part + std::to_string(n) + ".png"), cell);
    };
    Image out(kPersonWidth, kPersonHeight);
    // Layers are drawn body, trousers, shirt, hat, so each covers the one before, even though look
    // lists the hat second.
    out.Draw(sheet("body", look[0]), 0, 0);
    out.DrawTinted(sheet("pants", look[3]), 0, 0, colours.pants);
    out.DrawTinted(sheet("shirt", look[2]), 0, 0, colours.shirt);
    out.DrawTinted(sheet("hat", look[1]), 0, 0, colours.hat);
    return out;
}

// An 800 x 430 view of the city as the game shows it: people walk between the blocking and
// the overhead layers, one of them says a clue in a tinted bubble and one is marked.
Image StreetScene(const Assets& a) {
    // The view origin is cell (20,5), which is pixel (960,240). The last layer is composed after
    // the walkers so that it covers them.
    const int viewX = 20 * kTile, viewY = 5 * kTile, viewW = 800, viewH = 430;
    size_t overhead = a.city.layers.size() - 1;
    Image world = ComposeLayers(a.city, 0, overhead);
    Image view = world.Crop(viewX, viewY, viewW, viewH);
    const BitmapFont& font = a.fonts[0];
    struct Walker {
        int x, y, cell;
        int look[4];
        int hat, shirt, pants;
    };
    const Walker walkers[] = {
        {22, 9, 7, {1, 1, 1, 1}, 0, 1, 2},   {25, 6, 4, {2, 2, 2, 2}, 3, 4, 5},
        {28, 8, 6, {3, 1, 2, 1}, 1, 2, 0},   {23, 12, 1, {1, 2, 1, 2}, 4, 5, 3},
        {27, 13, 10, {2, 1, 1, 2}, 5, 0, 1}, {31, 10, 8, {3, 2, 2, 1}, 2, 3, 4},
        {34, 11, 0, {1, 1, 2, 2}, 3, 1, 5},  {33, 5, 3, {2, 2, 1, 1}, 0, 5, 2},
        {21, 6, 7, {3, 2, 1, 2}, 1, 3, 4},   {29, 12, 9, {1, 2, 2, 1}, 5, 4, 0},
    };
    for (const Walker& w : walkers) {
        Outfit colours{Hex(kTints[w.hat].second), Hex(kTints[w.shirt].second),
                       Hex(kTints[w.pants].second)};
        // x * kTile + 24 is the centre of the walker's cell, and the sprite is moved 20 left and
        // 30 up from it. Walker 0, at cell (22,9), lands at (100,186) in the view.
        view.Draw(Dressed(a, w.look, colours, w.cell), w.x * kTile + 24 - viewX - 20,
                  w.y * kTile + 24 - viewY - 30);
    }
    Image tops = ComposeLayers(a.city, overhead, overhead + 1);
    view.Draw(tops.Crop(viewX, viewY, viewW, viewH), 0, 0);

    const Walker& witness = walkers[0];
    int bx = witness.x * kTile + 24 - viewX;
    const Image& bubble = Picture(a, "textbox.png");
    // The bubble is centred above the witness's cell and raised by three eighths of its height.
    // Its tint equals the yellow entry of kTints.
    int by = witness.y * kTile - 6 - viewY - bubble.Height() * 3 / 8;
    view.DrawTinted(bubble, bx - bubble.Width() / 2, by - bubble.Height() / 2, Hex(0xFFFF00));
    std::string clue = "He has green shirt";
    font.Draw(view, clue, bx - font.TextWidth(clue) / 2, by - font.cellHeight / 2, Hex(0x000000));
    const Walker& marked = walkers[2];
    const Image& target = Picture(a, "target.png");
    view.Draw(target, marked.x * kTile + 24 - viewX - target.Width() / 2,
              marked.y * kTile + 27 - viewY - target.Height() / 2);
    return view;
}

// Lays pictures out in rows with a caption under each.
class Shelf {
  public:
    explicit Shelf(const BitmapFont& font) : font_(font) {}

    void Add(const std::string& caption, const Image& img) {
        // An item takes the width of its image or its caption, whichever is wider. It wraps when
        // its right edge would pass kSheetWidth - kGap, so at x_ 1700 a 200-wide item wraps.
        int w = std::max(img.Width(), font_.TextWidth(caption));
        if (x_ + w > kSheetWidth - kGap) {
            NewRow();
        }
        items_.push_back({caption, img, x_, y_});
        x_ += w + kGap;
        // The row height includes the caption line, plus 4 pixels that cover the 2-pixel gap above
        // the caption.
        rowHeight_ = std::max(rowHeight_, img.Height() + font_.cellHeight + 4);
    }

    void NewRow() {
        // An empty row adds no height, so consecutive NewRow calls leave no blank rows.
        if (rowHeight_ > 0) {
            y_ += rowHeight_ + kGap;
        }
        x_ = kGap;
        rowHeight_ = 0;
    }

    Image Render() {
        // Closing the last row makes y_ the full sheet height, including one trailing gap.
        NewRow();
        Image sheet(kSheetWidth, y_);
        Fill(sheet, Rect(0, 0, kSheetWidth, y_), [](double x, double y) {
            bool dark = (static_cast<int>(x) / 8 + static_cast<int>(y) / 8) % 2;
            return dark ? Hex(0x5a5a62) : Hex(0x66666e);
        });
        for (const Item& item : items_) {
            sheet.Draw(item.image, item.x, item.y);
            font_.Draw(sheet, item.caption, item.x, item.y + item.image.Height() + 2,
                       Hex(0xffffff));
        }
        return sheet;
    }

  private:
    struct Item {
        std::string caption;
        Image image;
        int x, y;
    };
    // The font is held by reference, so it must outlive the Shelf.
    const BitmapFont& font_;
    std::vector<Item> items_;
    int x_ = kGap;
    int y_ = kGap;
    int rowHeight_ = 0;
};

}  // namespace

Image MakeContactSheet(const Assets& a) {
    const BitmapFont& font = a.fonts[0];
    Shelf shelf(font);
    shelf.Add("crimecity.tmx, all layers, half size", ComposeMap(a.city).Reduce(2));
    shelf.NewRow();
    shelf.Add("in the game: an 800 x 430 view with people, a clue and the marker", StreetScene(a));
    shelf.NewRow();
    for (const auto& [name, image] : a.pictures) {
        // rfind(prefix, 0) == 0 is true only when the name starts with that prefix.
        if (name.rfind("body", 0) == 0 || name.rfind("hat", 0) == 0 ||
            name.rfind("shirt", 0) == 0 || name.rfind("pants", 0) == 0) {
            shelf.Add(name, Enlarge(image, 2));
        }
    }
    shelf.NewRow();
    // Each group wears one colour on the shirt and two others on the hat and trousers, so that
    // every layer shows every colour somewhere on the sheet.
    for (int k = 0; k < 6; ++k) {
        // Shirt, hat and trousers use colours k, k + 2 and k + 4 mod 6. For k 0 that gives a red
        // shirt, a blue hat and purple trousers.
        Outfit colours{Hex(kTints[(k + 2) % 6].second), Hex(kTints[k].second),
                       Hex(kTints[(k + 4) % 6].second)};
        Image group(kPersonWidth * 7, kPersonHeight);
        const int looks[][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 1, 2, 1}};
        for (int i = 0; i < 3; ++i) {
            const int* o = looks[i];
            group.Draw(Dressed(a, o, colours, 7), i * kPersonWidth, 0);
        }
        for (int dir = 0; dir < 4; ++dir) {
            const int look[4] = {1 + dir % 3, 1 + dir % 2, 2 - dir % 2, 1 + dir % 2};
            // The three fixed looks use cell 7. These four use cells 0, 3, 6 and 9, the first cell
            // of each sheet row.
            group.Draw(Dressed(a, look, colours, dir * 3), (3 + dir) * kPersonWidth, 0);
        }
        shelf.Add(std::string(kTints[k].first) + " shirts", Enlarge(group, 2));
    }
    shelf.NewRow();
    for (const auto& [name, image] : a.pictures) {
        bool people = name.rfind("body", 0) == 0 || name.rfind("hat", 0) == 0 ||
                      name.rfind("shirt", 0) == 0 || name.rfind("pants", 0) == 0;
        // The tileset is left out here and added alone on the last row at full size.
        if (!people && name != "tileset_1.png") {
            shelf.Add(name, image);
        }
    }
    shelf.NewRow();
    for (const BitmapFont& f : a.fonts) {
        Image line(1400, f.cellHeight);
        f.Draw(line, "The quick brown fox jumps over the lazy dog. SCORE: 114999 01:05 ?!", 0, 0,
               Hex(0xffffff));
        shelf.Add(f.name, line);
    }
    shelf.NewRow();
    shelf.Add("tileset_1.png", Picture(a, "tileset_1.png"));
    return shelf.Render();
}

}  // namespace assetgen

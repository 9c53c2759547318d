/*
 * Builds, dresses, draws and describes the game's people. A figure is its animated body plus three
 * Garment layers, each with its own sprite, offset and tint, which take the body's position and
 * current cell only when drawn. SetupFigure makes the body and its four walks and strips the
 * layers; each Set call then dresses one layer, gives it a random swatch colour and places it.
 */
#include "game/npc.h"

#include <algorithm>
#include <vector>

#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/random.h"

namespace {

// Pairs a tint with its word; RandomColor and ColorName read the same table, so a colour drawn by
// RandomColor always has a name.
struct Swatch {
    int color;
    const char16_t* name;
};

// In the order RandomColor draws them.
constexpr Swatch kSwatches[] = {
    {0xFF0000, u"red"},    {0x007F00, u"green"},  {0x0000FF, u"blue"},
    {0xFFFF00, u"yellow"}, {0xFF00FF, u"purple"}, {0x00FFFF, u"light blue"},
};

// The standing cell of each direction, the middle of its row.
constexpr int kStandingCells[] = {1, 4, 7, 10};

}  // namespace

void Garment::Dress(const std::u16string& sheet, int cellWidth, int cellHeight, float offsetX,
                    float offsetY) {
    picture = sheet;
    // Cells have no margin or spacing, and the sheet must share the body's layout, since Render
    // shows the body's cell number on it.
    sprite = std::make_shared<ASprite>(sheet, cellWidth, cellHeight, 0, 0);
    offset = std::make_shared<AVector2d>(offsetX, offsetY);
}

void Garment::Place(const ARectangle& body) {
    // A layer not yet dressed has no sprite and no offset, and it is left where it is.
    if (sprite && offset) {
        sprite->position->x = body.x + offset->x;
        sprite->position->y = body.y + offset->y;
    }
}

// The tint stays with its layer: a shirt's colour never reaches the hat.
void Garment::Render(int cell, ACamera* camera) {
    if (sprite->GetFrame() != cell) {
        sprite->SetFrame(cell);
    }
    const platform::DrawingScope saved(platform::CurrentGraphics());
    SetDrawingColor(color);
    sprite->Render(camera);
}

std::u16string ColorName(int color) {
    for (const Swatch& swatch : kSwatches) {
        if (swatch.color == color) {
            return swatch.name;
        }
    }
    return u"";
}

void SetDrawingColor(int color) {
    // Splits 0xRRGGBB into channels from 0 to 255, so 0x00FFFF gives 0, 255 and 255.
    platform::CurrentGraphics().SetColor(static_cast<float>((color >> 16) & 255),
                                         static_cast<float>((color >> 8) & 255),
                                         static_cast<float>(color & 255));
}

NPC& NPC::SetupFigure(const std::u16string& picture, int cellWidth, int cellHeight) {
    atlas = std::make_shared<ATextureAtlas>(picture, cellWidth, cellHeight, 0, 0);
    InitFromAtlas();
    InitAnimations();
    // Each row holds three cells and the walk steps left, middle, right, middle, so cells 1, 4, 7
    // and 10 are the standing poses Face uses.
    AddAnimation(u"up", {0, 1, 2, 1});
    AddAnimation(u"right", {3, 4, 5, 4});
    AddAnimation(u"down", {6, 7, 8, 7});
    AddAnimation(u"left", {9, 10, 11, 10});
    bodyPicture = picture;
    loop = true;
    SetFPS(5);
    hat = {};
    shirt = {};
    pants = {};
    return *this;
}

void NPC::Render(ACamera* camera) {
    AAnimatedSprite::Render(camera);
    // Each layer is placed just before it is drawn, since updates move only the body; drawn in
    // this order, the hat lies over the shirt and the shirt over the trousers.
    if (pants) {
        PlacePants();
        pants.Render(GetFrame(), camera);
    }
    if (shirt) {
        PlaceShirt();
        shirt.Render(GetFrame(), camera);
    }
    if (hat) {
        PlaceHat();
        hat.Render(GetFrame(), camera);
    }
}

int NPC::RandomColor() {
    // Draws 0 to 599 and keeps the hundreds, so 347 gives 3, the yellow swatch.
    const int drawn = platform::RandomBelow(600);
    return kSwatches[std::clamp(drawn / 100, 0, 5)].color;
}

void NPC::Wear(Garment& garment, const std::u16string& picture, int cellWidth, int cellHeight,
               float offsetX, float offsetY) {
    garment.Dress(picture, cellWidth, cellHeight, offsetX, offsetY);
    garment.color = RandomColor();
    garment.Place(*position);
}

void NPC::PlaceHat() {
    hat.Place(*position);
}

void NPC::SetHat(const std::u16string& picture, int cellWidth, int cellHeight, float offsetX,
                 float offsetY) {
    Wear(hat, picture, cellWidth, cellHeight, offsetX, offsetY);
}

void NPC::PlaceShirt() {
    shirt.Place(*position);
}

void NPC::SetShirt(const std::u16string& picture, int cellWidth, int cellHeight, float offsetX,
                   float offsetY) {
    Wear(shirt, picture, cellWidth, cellHeight, offsetX, offsetY);
}

void NPC::PlacePants() {
    pants.Place(*position);
}

void NPC::SetPants(const std::u16string& picture, int cellWidth, int cellHeight, float offsetX,
                   float offsetY) {
    Wear(pants, picture, cellWidth, cellHeight, offsetX, offsetY);
}

void NPC::Face(int direction) {
    // Face(2) shows cell 7; -1 or 4 show cell 0.
    const int cell = direction >= 0 && direction < 4 ? kStandingCells[direction] : 0;
    SetFrame(cell);
}

std::u16string NPC::Describe() {
    std::vector<std::u16string> phrases;
    if (bodyPicture == u"body1.png") {
        phrases.push_back(u"white skin");
    } else if (bodyPicture == u"body2.png") {
        phrases.push_back(u"brown skin");
    } else {
        phrases.push_back(u"dark skin");
    }
    if (hat) {
        phrases.push_back(ColorName(hat.color) + (hat.picture == u"hat1.png" ? u" hat" : u" hair"));
    }
    if (shirt) {
        phrases.push_back(ColorName(shirt.color) + u" shirt");
    }
    if (pants) {
        phrases.push_back(ColorName(pants.color) + u" pants");
    }
    // The skin phrase is always there, so the range is at least one; with skin, hat and shirt, a
    // draw of 2 picks the shirt.
    const auto index =
        static_cast<std::size_t>(platform::RandomBelow(static_cast<int>(phrases.size())));
    return phrases[std::min(index, phrases.size() - 1)];
}

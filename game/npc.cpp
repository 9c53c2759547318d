#include "game/npc.h"

#include <algorithm>
#include <vector>

#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/random.h"

namespace {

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

void Place(ASprite* layer, const ARectangle& body, const AVector2d* offset) {
    if (layer && offset) {
        layer->position->x = body.x + offset->x;
        layer->position->y = body.y + offset->y;
    }
}

// A layer's sprite, picture name and offset are always set together.
void Dress(std::shared_ptr<ASprite>& sprite, std::u16string& pictureName,
           std::shared_ptr<AVector2d>& offset, const std::u16string& picture, int cellWidth,
           int cellHeight, float offsetX, float offsetY) {
    pictureName = picture;
    sprite = std::make_shared<ASprite>(picture, cellWidth, cellHeight, 0, 0);
    offset = std::make_shared<AVector2d>(offsetX, offsetY);
}

// The tint stays with its layer: a shirt's colour never reaches the hat.
void RenderTinted(ASprite& layer, int color, int cell, ACamera* camera) {
    if (layer.GetFrame() != cell) {
        layer.SetFrame(cell);
    }
    const platform::DrawingScope saved(platform::CurrentGraphics());
    SetDrawingColor(color);
    layer.Render(camera);
}

}  // namespace

std::u16string ColorName(int color) {
    for (const Swatch& swatch : kSwatches) {
        if (swatch.color == color) {
            return swatch.name;
        }
    }
    return u"";
}

void SetDrawingColor(int color) {
    platform::CurrentGraphics().SetColor(static_cast<float>((color >> 16) & 255),
                                         static_cast<float>((color >> 8) & 255),
                                         static_cast<float>(color & 255));
}

NPC& NPC::SetupFigure(const std::u16string& picture, int cellWidth, int cellHeight) {
    atlas = std::make_shared<ATextureAtlas>(picture, cellWidth, cellHeight, 0, 0);
    InitFromAtlas();
    InitAnimations();
    AddAnimation(u"up", {0, 1, 2, 1});
    AddAnimation(u"right", {3, 4, 5, 4});
    AddAnimation(u"down", {6, 7, 8, 7});
    AddAnimation(u"left", {9, 10, 11, 10});
    bodyPicture = picture;
    loop = true;
    SetFPS(5);
    hat = nullptr;
    shirt = nullptr;
    pants = nullptr;
    return *this;
}

void NPC::Render(ACamera* camera) {
    AAnimatedSprite::Render(camera);
    if (pants) {
        PlacePants();
        RenderTinted(*pants, pantsColor, GetFrame(), camera);
    }
    if (shirt) {
        PlaceShirt();
        RenderTinted(*shirt, shirtColor, GetFrame(), camera);
    }
    if (hat) {
        PlaceHat();
        RenderTinted(*hat, hatColor, GetFrame(), camera);
    }
}

int NPC::RandomColor() {
    const int drawn = platform::RandomBelow(600);
    return kSwatches[std::clamp(drawn / 100, 0, 5)].color;
}

void NPC::PlaceHat() {
    Place(hat.get(), *position, hatOffset.get());
}

void NPC::SetHat(const std::u16string& picture, int cellWidth, int cellHeight, float offsetX,
                 float offsetY) {
    Dress(hat, hatPicture, hatOffset, picture, cellWidth, cellHeight, offsetX, offsetY);
    hatColor = RandomColor();
    PlaceHat();
}

void NPC::PlaceShirt() {
    Place(shirt.get(), *position, shirtOffset.get());
}

void NPC::SetShirt(const std::u16string& picture, int cellWidth, int cellHeight, float offsetX,
                   float offsetY) {
    Dress(shirt, shirtPicture, shirtOffset, picture, cellWidth, cellHeight, offsetX, offsetY);
    shirtColor = RandomColor();
    PlaceShirt();
}

void NPC::PlacePants() {
    Place(pants.get(), *position, pantsOffset.get());
}

void NPC::SetPants(const std::u16string& picture, int cellWidth, int cellHeight, float offsetX,
                   float offsetY) {
    Dress(pants, pantsPicture, pantsOffset, picture, cellWidth, cellHeight, offsetX, offsetY);
    pantsColor = RandomColor();
    PlacePants();
}

void NPC::Face(int direction) {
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
        phrases.push_back(ColorName(hatColor) + (hatPicture == u"hat1.png" ? u" hat" : u" hair"));
    }
    if (shirt) {
        phrases.push_back(ColorName(shirtColor) + u" shirt");
    }
    if (pants) {
        phrases.push_back(ColorName(pantsColor) + u" pants");
    }
    const auto index =
        static_cast<std::size_t>(platform::RandomBelow(static_cast<int>(phrases.size())));
    return phrases[std::min(index, phrases.size() - 1)];
}

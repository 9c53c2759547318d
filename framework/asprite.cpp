/*
 * Builds a sprite over its own texture atlas and keeps the sprite's frame and the atlas's selected
 * cell in step, passing the frame to the atlas when the sprite renders.
 */
#include "framework/asprite.h"

#include <utility>

ASprite::ASprite(const std::u16string& path, int cellWidth, int cellHeight, int spacingX,
                 int spacingY)
    : atlas(std::make_shared<ATextureAtlas>(path, cellWidth, cellHeight, spacingX, spacingY)) {
    InitFromAtlas();
}

ASprite::ASprite(std::shared_ptr<platform::Image> image)
    : atlas(std::make_shared<ATextureAtlas>(std::move(image))) {
    InitFromAtlas();
}

void ASprite::SetFrame(int index) {
    // Stored even without an atlas, so Render can apply it once there is one.
    frame = index;
    if (atlas) {
        atlas->SetFrame(index);
    }
}

void ASprite::Render(ACamera* camera) {
    if (atlas && atlas->frame != frame) {
        atlas->SetFrame(frame);
    }
    ADrawable::Render(camera);
}

void ASprite::InitFromAtlas() {
    resource = atlas;
    loop = false;
    frameCount = atlas ? atlas->FrameCount() : 0;
    // Integer halving: a 41-pixel cell gives a half width of 20, not 20.5.
    position->halfWidth = static_cast<float>(atlas ? atlas->CellWidth() / 2 : 0);
    position->halfHeight = static_cast<float>(atlas ? atlas->CellHeight() / 2 : 0);
    SetFrame(0);
}

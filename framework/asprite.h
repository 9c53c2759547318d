#pragma once

#include <memory>
#include <string>

#include "framework/adrawable.h"
#include "framework/atextureatlas.h"

// A drawable showing one cell of a sprite sheet, centred on its position.
// Every sprite has its own atlas, because the selected cell is the atlas's
// state; the sheet picture itself is shared through the image library.
class ASprite : public ADrawable {
  public:
    // No atlas yet: a subclass that builds its sheet later gives it one and
    // calls InitFromAtlas.
    ASprite() = default;
    ASprite(const std::u16string& path, int cellWidth, int cellHeight, int spacingX, int spacingY);
    // Cells of 40 x 50 without spacing over an already loaded picture.
    explicit ASprite(std::shared_ptr<platform::Image> image);

    virtual void SetFrame(int index);
    // The atlas takes the sprite's frame first: an animation's step sets
    // only `frame`, so that a tick touches the sprite and not its atlas.
    void Render(ACamera* camera) override;
    // Shows the atlas: resource, cell count, half extents of a cell, cell 0.
    virtual void InitFromAtlas();
    virtual int GetFrame() const { return frame; }
    virtual int GetFrameCount() const { return frameCount; }

    std::shared_ptr<ATextureAtlas> atlas;
    bool loop = false;
    int frameCount = 0;
    int frame = 0;
};

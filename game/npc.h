#pragma once

#include <memory>
#include <string>

#include "framework/aanimatedsprite.h"
#include "framework/avector2d.h"

// A person's figure: a body sheet that carries the skin, with up to three
// clothing sheets laid over it (hat or hair, shirt, trousers), each tinted
// with one of six colours. All sheets share one cell layout (rows walking up,
// right, down, left; the middle column stands), so the body's animation drives
// every layer.
class NPC : public AAnimatedSprite {
  public:
    // Cells of cellWidth x cellHeight without spacing; defines the four walking
    // sequences at 5 frames per second, looping, and drops every layer.
    NPC& SetupFigure(const std::u16string& picture, int cellWidth, int cellHeight);

    void Update(int deltaMs, AScene* scene, ALayer* layer) override;
    // Body, then trousers, shirt and hat, each tinted; the colour is white after.
    void Render(ACamera* camera) override;
    using AAnimatedSprite::PlayAnimation;
    // Also shows the body's new cell on every layer.
    void PlayAnimation(const std::u16string& name, bool play) override;

    // One of the six clothing colours, each as likely, from the shared generator.
    virtual int RandomColor();
    virtual void PlaceHat();
    // Replaces any earlier hat with a sheet of the given cells, at an offset
    // from the body's centre, in a random colour.
    virtual void SetHat(const std::u16string& picture, int cellWidth, int cellHeight, float offsetX,
                        float offsetY);
    virtual void PlaceShirt();
    virtual void SetShirt(const std::u16string& picture, int cellWidth, int cellHeight,
                          float offsetX, float offsetY);
    virtual void PlacePants();
    virtual void SetPants(const std::u16string& picture, int cellWidth, int cellHeight,
                          float offsetX, float offsetY);
    // Shows the standing cell of a direction (0 up, 1 right, 2 down, 3 left;
    // cell 0 for any other) on every layer, leaving the animation as it is.
    virtual void Face(int direction);
    // One visible feature at random: the skin, or a layer's colour and kind,
    // such as "brown skin", "red hat", "light blue hair" or "green shirt".
    virtual std::u16string Describe();

    std::u16string bodyPicture;
    std::shared_ptr<ASprite> hat;
    std::shared_ptr<ASprite> shirt;
    std::shared_ptr<ASprite> pants;
    int lastFrame = 0;
    std::u16string hatPicture;
    std::shared_ptr<AVector2d> hatOffset;
    int hatColor = 0;
    std::u16string shirtPicture;
    std::shared_ptr<AVector2d> shirtOffset;
    int shirtColor = 0;
    std::u16string pantsPicture;
    std::shared_ptr<AVector2d> pantsOffset;
    int pantsColor = 0;

  private:
    // The present layers, bottom to top.
    template <typename Action>
    void ForEachLayer(Action action);
};

// The name of a clothing colour ("red", "light blue", ...); "" for any other value.
std::u16string ColorName(int color);

// Sets the drawing colour from 0xRRGGBB.
void SetDrawingColor(int color);

#pragma once

#include <memory>
#include <string>

#include "framework/aanimatedsprite.h"
#include "framework/avector2d.h"

// One clothing layer of a figure: its sheet's sprite, the sheet's name, the
// offset of its centre from the body's centre and its tint (0xRRGGBB), set
// together. Without a sprite the figure does not wear it.
struct Garment {
    // Puts on the sheet of the given cells, replacing any earlier one; the
    // colour is the caller's.
    void Dress(const std::u16string& sheet, int cellWidth, int cellHeight, float offsetX,
               float offsetY);
    // Over the body at its offset.
    void Place(const ARectangle& body);
    // Tinted with its own colour, showing the body's `cell`; the drawing
    // colour is as it was after.
    void Render(int cell, ACamera* camera);
    explicit operator bool() const { return sprite != nullptr; }

    std::shared_ptr<ASprite> sprite;
    std::u16string picture;
    std::shared_ptr<AVector2d> offset;
    int color = 0;
};

// A person's figure: a body sheet that carries the skin, with up to three
// clothing sheets laid over it (hat or hair, shirt, trousers), each tinted
// with one of six colours. All sheets share one cell layout (rows walking up,
// right, down, left; the middle column stands), so the body's animation drives
// every layer. The clothing layers are parts of the figure, not drawables of
// their own: they are placed on the body and given its cell when drawn, and
// an update touches only the body, so a tick's work per person stays small
// however large the crowd.
class NPC : public AAnimatedSprite {
  public:
    // Cells of cellWidth x cellHeight without spacing; defines the four walking
    // sequences at 5 frames per second, looping, and drops every layer. The
    // walk of direction d is sequence number d ("up", "right", "down", "left").
    NPC& SetupFigure(const std::u16string& picture, int cellWidth, int cellHeight);

    // Body, then trousers, shirt and hat, each tinted and showing the body's
    // cell; the colour is white after.
    void Render(ACamera* camera) override;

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
    // cell 0 for any other), leaving the animation as it is.
    virtual void Face(int direction);
    // One visible feature at random: the skin, or a layer's colour and kind,
    // such as "brown skin", "red hat", "light blue hair" or "green shirt".
    virtual std::u16string Describe();

    std::u16string bodyPicture;
    Garment hat;
    Garment shirt;
    Garment pants;

  private:
    // Dresses `garment` in a random colour and places it.
    void Wear(Garment& garment, const std::u16string& picture, int cellWidth, int cellHeight,
              float offsetX, float offsetY);
};

// The name of a clothing colour ("red", "light blue", ...); "" for any other value.
std::u16string ColorName(int color);

// Sets the drawing colour from 0xRRGGBB.
void SetDrawingColor(int color);

#pragma once

#include <memory>

#include "framework/adrawable.h"
#include "framework/adrawableresource.h"
#include "framework/auieventmanager.h"
#include "framework/avector2d.h"

// Supplies a pointer position to a button in place of the platform mouse.
class AUIButtonMouseListener {
  public:
    virtual ~AUIButtonMouseListener() = default;

    virtual int PointerX() = 0;
    virtual int PointerY() = 0;
};

// A drawable showing one of three pictures (normal, pressed, mouse over)
// that reports a click to its listener: a press of the left button over
// it, then the release over it, possibly after leaving and coming back. Its
// active area is the picture shown, centred on its position.
class AUIButton : public ADrawable {
  public:
    static constexpr int kClicked = 1;
    // The pointer states, each with its picture.
    static constexpr int kNormal = 1;
    static constexpr int kPressed = 2;
    static constexpr int kHovered = 3;

    // The listener and the pointer source do not belong to the button; they
    // must outlive it (the scene or game that holds its layer).
    virtual void Setup(AUIEventManager* newListener, int newId);
    virtual void SetStateImage(int state, std::shared_ptr<ADrawableResource> image);
    virtual int GetState() const;
    virtual std::shared_ptr<ADrawableResource> GetStateImage(int state) const;
    // One pointer test at world coordinates.
    virtual void HandlePointer(int x, int y);

    // Tests the pointer once per camera of the scene, in that camera's world,
    // or once on the screen without cameras or in a layer that ignores them.
    void Update(int deltaMs, AScene* scene, ALayer* layer) override;

    AVector2d worldPointer;
    AVector2d screenPointer;
    bool pressed = false;
    bool hovered = false;
    int id = 0;
    AUIEventManager* listener = nullptr;
    AUIButtonMouseListener* pointerSource = nullptr;
    std::shared_ptr<ADrawableResource> normalImage;
    std::shared_ptr<ADrawableResource> pressedImage;
    std::shared_ptr<ADrawableResource> hoverImage;

  private:
    void ReadPointer();
    void SizeFrom(const ADrawableResource& image);
};

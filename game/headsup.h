#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/arectangle.h"

class AAnimatedSprite;
class ABackgroundColor;
class AScene;
class AImage;
class AUIButton;
class AUIEventManager;
class AUILabel;

// The heads-up display of a game, drawn over the city without the camera:
// the accusation button at the bottom right (usable only while a living
// person is marked), a life icon per chance left at the top left, and the
// victims and clock read-outs at the top right.
class HeadsUp {
  public:
    // Makes every element, with one life icon per chance, in a new layer
    // that ignores the camera, added last to the scene's layers so that it
    // is drawn over the map. The button reports its clicks to `listener`
    // with `buttonId`.
    void Build(AScene& scene, AUIEventManager* listener, int buttonId, int chances);
    void ShowVictims(int count);
    void ShowClock(int playTimeMs);
    // The button shows and takes clicks only when the player can accuse.
    void SetAccusable(bool accusable);
    // At the end of a game: no button, not even the disabled one.
    void HideButton();
    // A chance went: the rightmost icon left plays its losing animation and
    // stays where it is; nothing when none is left.
    void LoseLife();
    // The bar left of the button, where the hint bar goes: 10 pixels short
    // of the button, 48 high, centred on the button's height.
    ARectangle HintBar() const;

    std::shared_ptr<AUIButton> accuseButton;
    // Shows behind the button, so whenever the button is hidden.
    std::shared_ptr<AImage> disabledButton;
    // The top (last) icon is the rightmost.
    std::vector<std::shared_ptr<AAnimatedSprite>> lifeIcons;
    // Behind the victims count and the clock, so that they read on any ground.
    std::shared_ptr<ABackgroundColor> readoutPlate;
    std::shared_ptr<AUILabel> victimsLabel;
    std::shared_ptr<AUILabel> clockLabel;
};

// The clock read-out of a time of play: minutes of at least two digits and
// seconds, as 01:05, 12:34 or 100:00.
std::u16string ClockText(int playTimeMs);

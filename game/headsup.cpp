/*
 * Builds and updates the game's heads-up layer. Build makes every element once and keeps shared
 * pointers to them, so later calls only change the texts, visibility and animations of those same
 * objects. All positions come from the screen size at the time of the build.
 */
#include "game/headsup.h"

#include "framework/aanimatedsprite.h"
#include "framework/abackgroundcolor.h"
#include "framework/afont.h"
#include "framework/aimage.h"
#include "framework/alayer.h"
#include "framework/ascene.h"
#include "framework/auibutton.h"
#include "framework/auilabel.h"
#include "framework/textalign.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace {

float ScreenWidth() {
    return static_cast<float>(platform::CurrentGraphics().Width());
}

}  // namespace

// Example: 65000 ms gives 1 minute and 65 - 60 = 5 seconds, so 01:05.
std::u16string ClockText(int playTimeMs) {
    const int minutes = playTimeMs / 1000 / 60;
    const int seconds = playTimeMs / 1000 - 60 * minutes;
    return (minutes < 10 ? u"0" : u"") + platform::DecimalText(minutes) +
           (seconds < 10 ? u":0" : u":") + platform::DecimalText(seconds);
}

void HeadsUp::Build(AScene& scene, AUIEventManager* listener, int buttonId, int chances) {
    auto layer = std::make_shared<ALayer>();
    layer->Init();
    layer->ignoreCamera = true;

    accuseButton = std::make_shared<AUIButton>();
    accuseButton->Setup(listener, buttonId);
    accuseButton->SetStateImage(AUIButton::kNormal, std::make_shared<AImage>(u"button.png"));
    auto pressedImage = std::make_shared<AImage>(u"button_pressed.png");
    accuseButton->SetStateImage(AUIButton::kHovered, pressedImage);
    accuseButton->SetStateImage(AUIButton::kPressed, pressedImage);
    accuseButton->position->x = ScreenWidth() - accuseButton->position->halfWidth - 5;
    accuseButton->position->y = static_cast<float>(platform::CurrentGraphics().Height()) -
                                accuseButton->position->halfHeight;
    // Hidden until a living person is marked; the button must already exist when this is called.
    SetAccusable(false);
    disabledButton = std::make_shared<AImage>(u"button_disabled.png");
    disabledButton->position->x = accuseButton->position->x;
    disabledButton->position->y = accuseButton->position->y;
    // Pushed before the button, so the button draws over it at the same place.
    layer->drawables.push_back(disabledButton);
    layer->drawables.push_back(accuseButton);

    lifeIcons.clear();
    for (int i = 0; i < chances; ++i) {
        auto icon = std::make_shared<AAnimatedSprite>(u"life.png", 50, 48, 0, 0);
        icon->InitAnimations();
        icon->AddAnimation(u"normal", {0});
        icon->AddAnimation(u"lose", {0, 1, 2, 3});
        // The lose animation stops on the last of its four frames instead of repeating.
        icon->loop = false;
        icon->SetFPS(10);
        icon->PlayAnimation(u"normal", true);
        const float width = 2 * icon->position->halfWidth;
        // Icons sit side by side from the left edge, each one icon width further right.
        icon->position->x = icon->position->halfWidth + static_cast<float>(i) * width;
        icon->position->y = icon->position->halfHeight + 5;
        layer->drawables.push_back(icon);
        lifeIcons.push_back(icon);
    }
    // Last, so it is drawn over the map.
    scene.layers.push_back(layer);

    // The read-outs sit on a dark plate: white text on it reads at least
    // 5.7:1 even over the whitest ground, and it hides little of the city.
    readoutPlate = std::make_shared<ABackgroundColor>(ScreenWidth() - 240, 0, 240, 36, 0, 0, 0);
    // Partly see-through, so the city still shows under the plate.
    readoutPlate->alpha = 0.6f;
    // Added before the labels, so both read-outs draw on top of it; the layer is shared, so these
    // later additions show even though it is already in the scene.
    layer->drawables.push_back(readoutPlate);

    victimsLabel = std::make_shared<AUILabel>(defaultFont);
    victimsLabel->SetPosition(ScreenWidth() - 230, 16);
    victimsLabel->SetAlignment(textalign::kLeft);
    // Light on a dark drop, like the clock: readable on roofs and on grass.
    victimsLabel->SetDropColor(0, 0, 0);
    victimsLabel->SetDropOffset(2, 2);
    victimsLabel->SetStyle(1);
    victimsLabel->SetColor(255, 255, 255);
    layer->drawables.push_back(victimsLabel);

    clockLabel = std::make_shared<AUILabel>(clockFont);
    clockLabel->SetPosition(ScreenWidth() - 10, 16);
    clockLabel->SetAlignment(textalign::kRight);
    clockLabel->SetDropColor(0, 0, 0);
    clockLabel->SetDropOffset(4, 4);
    clockLabel->SetStyle(1);
    clockLabel->SetColor(255, 255, 255);
    layer->drawables.push_back(clockLabel);
}

void HeadsUp::ShowVictims(int count) {
    victimsLabel->SetText(u"VICTIMS: " + platform::DecimalText(count));
}

void HeadsUp::ShowClock(int playTimeMs) {
    clockLabel->SetText(ClockText(playTimeMs));
}

void HeadsUp::SetAccusable(bool accusable) {
    // Active and visible change together, so a hidden button never takes clicks.
    accuseButton->active = accusable;
    accuseButton->visible = accusable;
}

void HeadsUp::HideButton() {
    SetAccusable(false);
    disabledButton->visible = false;
}

void HeadsUp::LoseLife() {
    if (lifeIcons.empty()) {
        return;
    }
    // The icon goes on playing and drawing from the layer after it leaves the list, and the next
    // loss takes the icon to its left.
    lifeIcons.back()->PlayAnimation(u"lose", true);
    lifeIcons.pop_back();
}

ARectangle HeadsUp::HintBar() const {
    const float buttonLeft = accuseButton->position->x - accuseButton->position->halfWidth;
    // Spans from x 5 to 5 pixels short of the button's left edge: a button whose left edge is at
    // 700 gives centre 350 and half width 345. Its centre height is the button's.
    return ARectangle(buttonLeft / 2, accuseButton->position->y, (buttonLeft - 10) / 2, 24);
}

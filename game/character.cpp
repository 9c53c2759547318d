#include "game/character.h"

#include <algorithm>
#include <cmath>

#include "framework/acamera.h"
#include "framework/afont.h"
#include "framework/aimagelibrary.h"
#include "framework/geometry.h"
#include "framework/textalign.h"
#include "game/behavior.h"
#include "game/remarks.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/random.h"

namespace {

// One step is one cell of the city's map.
constexpr float kStep = 48;
// Speech and victim cards show only while the display timer is at most this.
constexpr int kShowingTime = 10000;

// Loaded by the first person; again after the picture cache has released it
// at a scene switch, so that every game has its bubbles and cards.
void LoadShared(std::shared_ptr<platform::Image>& picture, const std::u16string& path) {
    if (!picture || !picture->GetTexture()) {
        picture = GetImage(path, 1, platform::kMidHandle);
        platform::WhenDeviceEnds(&Character::textBox, [] {
            Character::textBox = nullptr;
            Character::victimCard = nullptr;
        });
    }
}

}  // namespace

Character::~Character() {
    if (behavior && behavior->person == this) {
        behavior->person = nullptr;
    }
}

Character& Character::Setup(const std::u16string& picture, int cellWidth, int cellHeight,
                            std::shared_ptr<Behavior> newBehavior) {
    SetupFigure(picture, cellWidth, cellHeight);
    LoadShared(textBox, u"textbox.png");
    LoadShared(bubbleTail, u"bubbletail.png");
    LoadShared(victimCard, u"victimcard.png");
    loop = true;
    SetFPS(5);
    speed = 80;
    WalkDown(kStep);
    fleePoint = std::make_shared<AVector2d>(0, 0);
    screenPoint = std::make_shared<AVector2d>(0, 0);
    reportPoint = std::make_shared<AVector2d>(0, 0);
    reportTime = 0;
    // Cancels the step just started: a new person faces down, animated, in place.
    remaining = 0;
    fleeTime = 0;
    speech.clear();
    dead = false;
    if (newBehavior) {
        // Attached too: a behaviour without its person would never steer.
        SetBehavior(std::move(newBehavior));
    }
    const int halfWidth = cellWidth / 2;
    const int halfHeight = cellHeight / 2;
    collisionBox = std::make_shared<ACollisionRectangle>();
    collisionBox->Init(0, static_cast<float>(halfHeight - halfWidth + 3),
                       static_cast<float>(halfWidth), static_cast<float>(halfWidth - 2), position);
    drawnLastFrame = false;
    drawnThisFrame = false;
    return *this;
}

void Character::Update(int deltaMs, AScene* scene, ALayer* layer) {
    if (speechTime > 0) {
        speechTime = std::max(speechTime - deltaMs, 0);
        if (speechTime == 0) {
            SetSpeechTime(false);
        }
    }
    if (dead) {
        return;
    }
    if (reportTime > 0) {
        reportTime = std::max(reportTime - deltaMs, 0);
        if (reportTime == 0) {
            target = fleeTime > 0 ? fleePoint : nullptr;
        }
    }
    Advance(deltaMs);
    if (fleeTime > 0 && reportTime == 0) {
        fleeTime = std::max(fleeTime - deltaMs, 0);
        if (fleeTime == 0) {
            target = nullptr;
        }
    }
    // The walk stands still while the layer pushes the person out of an obstacle.
    playing = !collisionBox->colliding;
    const bool arrived = reportTime > 0 && DistanceToFollowed() <= kReportDistance;
    if (remaining == 0 && target && !arrived) {
        Steer();
    }
    UpdateSpeech();
    NPC::Update(deltaMs, scene, layer);
}

void Character::Advance(int deltaMs) {
    const bool fleeing = fleeTime > 0 && reportTime == 0;
    const float pace = fleeing ? speed * 2 : speed;
    SetFPS(fleeing ? 10 : 5);
    const float left = std::max(remaining - static_cast<float>(deltaMs) * pace / 1000, 0.0f);
    // Only what was left of the step: a step never overshoots.
    const float moved = remaining - left;
    remaining = left;
    switch (direction) {
        case 0: position->y -= moved; break;
        case 1: position->x += moved; break;
        case 2: position->y += moved; break;
        case 3: position->x -= moved; break;
        default: break;
    }
}

void Character::Steer() {
    const float dx = target->x - position->x;
    const float dy = target->y - position->y;
    bool horizontal = std::fabs(dy) < std::fabs(dx);
    if (collisionBox->colliding) {
        // Blocked: try the other axis than the step that ran into the obstacle.
        horizontal = direction == 0 || direction == 2;
    }
    if (horizontal) {
        dx > 0 ? WalkRight(kStep) : WalkLeft(kStep);
    } else {
        dy > 0 ? WalkDown(kStep) : WalkUp(kStep);
    }
}

void Character::UpdateSpeech() {
    // 501 chances in a million per tick: about one remark a minute per person.
    if (speech.empty()) {
        const int draw = platform::RandomBelow(1000000);
        if (draw >= 500000 && draw <= 500500) {
            Say(RandomRemark(), 0xFFFFFF, false);
        }
    }
    // A line is dropped once its showing ends: the person left the view, or
    // its display window closed (as noted after the last tick). A witness's
    // report is kept while it comes to the body, though the view passes it
    // on the way.
    if (drawnLastFrame && !drawnThisFrame && reportTime == 0) {
        speech.clear();
    }
    drawnLastFrame = drawnThisFrame;
}

void Character::Render(ACamera* camera) {
    if (!dead) {
        NPC::Render(camera);
    }
}

void Character::SetWalk(int newDirection, float distance) {
    remaining = distance;
    direction = newDirection;
}

void Character::Step(int newDirection, float distance) {
    if (dead || remaining > 0) {
        return;
    }
    SetWalk(newDirection, distance);
    // The figure's walk of each direction is the sequence of its number.
    PlaySequence(newDirection, true);
}

void Character::WalkUp(float distance) {
    Step(0, distance);
}

void Character::WalkRight(float distance) {
    Step(1, distance);
}

void Character::WalkDown(float distance) {
    Step(2, distance);
}

void Character::WalkLeft(float distance) {
    Step(3, distance);
}

void Character::WalkDirection(int newDirection) {
    switch (newDirection) {
        case 0: WalkUp(kStep); break;
        case 1: WalkRight(kStep); break;
        case 2: WalkDown(kStep); break;
        case 3: WalkLeft(kStep); break;
        default: break;
    }
}

void Character::SetBehavior(std::shared_ptr<Behavior> newBehavior) {
    behavior = std::move(newBehavior);
    if (behavior) {
        behavior->Attach(this);
    }
}

void Character::UpdateBehavior(int deltaMs) {
    if (!dead && behavior && reportTime == 0) {
        behavior->Update(deltaMs);
    }
}

std::u16string Character::BehaviorName() const {
    return behavior ? behavior->Name() : u"none";
}

void Character::SetSpeechTime(bool isShort) {
    speechTime = isShort ? 10000 : 20000;
}

void Character::Say(const std::u16string& text, int color, bool isShort) {
    speech = text;
    speechColor = color;
    SetSpeechTime(isShort);
}

void Character::DrawOverlay(ACamera* camera) {
    if (!ShowsOverlay(camera)) {
        return;
    }
    if (dead) {
        DrawVictimCard(*camera);
    }
}

bool Character::ShowsOverlay(const ACamera* camera) const {
    return camera && camera->IsVisible(*position) && speechTime <= kShowingTime;
}

void Character::NoteOverlay(const ACamera* camera) {
    drawnThisFrame = ShowsOverlay(camera);
}

ARectangle Character::BubbleRect() const {
    // Where the figure was last drawn; the drawing keeps the size of `position`.
    const ARectangle& onScreen = *GetScreenRect();
    const int boxWidth = textBox ? textBox->Width() : 0;
    const int boxHeight = textBox ? textBox->Height() : 0;
    // The tip of the bubble's tail just above the head.
    return ARectangle(onScreen.x,
                      onScreen.y - position->halfHeight - static_cast<float>(boxHeight) / 2,
                      static_cast<float>(boxWidth) / 2, static_cast<float>(boxHeight) / 2);
}

void Character::DrawBubble(float x, float y) const {
    auto& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    const int boxWidth = textBox ? textBox->Width() : 0;
    const float textWidth = defaultFont ? defaultFont->TextWidth(speech) : 0;
    float scale = 1;
    if (textWidth > 0) {
        scale = std::min(scale, static_cast<float>(boxWidth * 9 / 10) / textWidth);
    }
    SetDrawingColor(speechColor);
    if (textBox) {
        graphics.DrawImage(*textBox, x, y);
    }
    if (bubbleTail) {
        DrawTail(x, y);
    }
    graphics.SetColor(0, 0, 0);
    if (defaultFont) {
        defaultFont->DrawText(speech, x, y, textalign::kCentre, scale, 0);
    }
}

void Character::DrawTail(float x, float y) const {
    // The bubble's body in its picture: 256 x 56 about the centre.
    constexpr float kHalfWidth = 128;
    constexpr float kHalfHeight = 28;
    // How far the tail's base lies inside the body, over its rim.
    constexpr float kOverlap = 3;
    const ARectangle& figure = *GetScreenRect();
    const float headX = figure.x;
    const float headY = figure.Top();
    // From the side of the body that faces the head, as near the head as the
    // rounded corners allow.
    AVector2d base;
    const float alongX = std::clamp(headX, x - kHalfWidth + 24, x + kHalfWidth - 24);
    if (headY >= y + kHalfHeight) {
        base = AVector2d(alongX, y + kHalfHeight - kOverlap);
    } else if (headY <= y - kHalfHeight) {
        base = AVector2d(alongX, y - kHalfHeight + kOverlap);
    } else {
        base = AVector2d(headX < x ? x - kHalfWidth + kOverlap : x + kHalfWidth - kOverlap,
                         std::clamp(headY, y - kHalfHeight + 14, y + kHalfHeight - 14));
    }
    // The picture points down; a positive turn is counter-clockwise on screen.
    const float dx = headX - base.x;
    const float dy = headY - base.y;
    const float turn = dx == 0 && dy == 0 ? 0 : std::atan2(dx, dy) * 57.29578f;
    platform::CurrentGraphics().DrawImage(
        *bubbleTail, base.x, base.y, {static_cast<float>(bubbleTail->Width()) / 2, 0}, turn, 1, 1);
}

AVector2d Character::CardPlace() const {
    const int cardHalfHeight = victimCard ? victimCard->Height() / 2 : 0;
    // The card stands above the body.
    return AVector2d(
        position->x,
        position->y - static_cast<float>(cardHalfHeight + static_cast<int>(position->halfHeight)));
}

ARectangle Character::CardRect(const ACamera& camera) const {
    AVector2d centre;
    camera.WorldToScreen(CardPlace(), centre);
    const float halfWidth = victimCard ? static_cast<float>(victimCard->Width()) / 2 : 0;
    const float halfHeight = victimCard ? static_cast<float>(victimCard->Height()) / 2 : 0;
    return ARectangle(centre.x, centre.y, halfWidth, halfHeight);
}

void Character::DrawVictimCard(ACamera& camera) {
    Face(2);
    // The figure is shown on the card.
    const AVector2d place = CardPlace();
    camera.WorldToScreen(place, *screenPoint);
    if (victimCard) {
        platform::CurrentGraphics().DrawImage(*victimCard, screenPoint->x, screenPoint->y);
    }
    const AVector2d body(position->x, position->y);
    position->x = place.x;
    position->y = place.y;
    NPC::Render(&camera);
    position->x = body.x;
    position->y = body.y;
}

void Character::Follow(const std::shared_ptr<Character>& person) {
    followed = person;
    target = person ? person->position : nullptr;
}

float Character::DistanceToFollowed() const {
    return target ? Distance(position->x, position->y, target->x, target->y) : 0;
}

void Character::StopFollowing() {
    followed.reset();
    target = nullptr;
}

void Character::Die() {
    dead = true;
    speechTime = kShowingTime;
}

void Character::Report(float x, float y, const std::u16string& clue, int time) {
    Say(clue, 0xFFFF00, true);
    reportPoint->x = x;
    reportPoint->y = y;
    reportTime = time;
    target = reportPoint;
    followed.reset();
}

bool Character::Witness(float x, float y, float range, int time) {
    const float awayX = std::fabs(x - position->x);
    const float awayY = std::fabs(y - position->y);
    if (awayX > range || awayY > range) {
        return false;
    }
    // Away from the spot, to the edge of the square on the witness's own side.
    fleePoint->x = x + range * Sign(position->x - x);
    fleePoint->y = y + range * Sign(position->y - y);
    fleeTime = time;
    target = fleePoint;
    followed.reset();
    return true;
}

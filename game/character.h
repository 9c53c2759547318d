#pragma once

#include <memory>
#include <string>

#include "framework/acollisionrectangle.h"
#include "framework/avector2d.h"
#include "game/npc.h"

class Behavior;
namespace platform {
class Image;
}

// A person of the city: a figure that walks in straight steps along the four
// directions (0 up, 1 right, 2 down, 3 left) with the walking animation of its
// direction, follows another person a step at a time, flees from a murder it
// witnessed, and can die and speak a line in a bubble. The layer that holds it
// keeps it out of obstacles through its collision box around the feet.
class Character : public NPC {
  public:
    ~Character() override;

    // The figure from a body sheet of cellWidth x cellHeight cells, standing
    // and facing down, at 80 pixels per second, steered by the behaviour when given.
    // The caller registers collisionBox with the layer that holds the person.
    Character& Setup(const std::u16string& picture, int cellWidth, int cellHeight,
                     std::shared_ptr<Behavior> newBehavior);

    // Speech timer, report, movement, flight, steering, speech bookkeeping, then the figure.
    void Update(int deltaMs, AScene* scene, ALayer* layer) override;
    // The figure, while alive; a dead person shows through DrawOverlay.
    void Render(ACamera* camera) override;

    // Sets the current step without any other effect.
    virtual void SetWalk(int newDirection, float distance);
    virtual void WalkDown(float distance);
    virtual void SetBehavior(std::shared_ptr<Behavior> newBehavior);
    virtual void UpdateBehavior(int deltaMs);
    virtual bool IsDead() const { return dead; }
    // "none" without a behaviour.
    virtual std::u16string BehaviorName() const;
    // A short line shows at once for 10 s; a long one after 10 s, for 10 s.
    virtual void SetSpeechTime(bool isShort);
    virtual void Say(const std::u16string& text, int color, bool isShort);
    // The victim card of a dead person while ShowsOverlay. A living person
    // draws nothing here: its bubble is placed with the others' (see
    // ShowsBubble, BubbleRect and DrawBubble).
    virtual void DrawOverlay(ACamera* camera);
    // Whether the overlay shows through `camera` now: the person is on its
    // view and in its display window.
    bool ShowsOverlay(const ACamera* camera) const;
    // At the end of every tick the game runs, whether the overlay shows now
    // (drawnThisFrame), which the speech of the next update reads. Taken on
    // the tick rather than by the drawing, so that dropping a line (and the
    // random draws that follow) never depends on how many frames were drawn.
    void NoteOverlay(const ACamera* camera);
    // A living person's line shows through `camera` now.
    bool ShowsBubble(const ACamera* camera) const {
        return !dead && !speech.empty() && ShowsOverlay(camera);
    }
    // Where the bubble goes on the screen when nothing is in its way: centred
    // above the head of the figure as last drawn.
    ARectangle BubbleRect() const;
    // Where a dead person's card shows on the screen through `camera`.
    ARectangle CardRect(const ACamera& camera) const;
    // Speech the player must read (a clue, a reply), which other bubbles
    // make way for; a remark is white.
    bool SaysSomethingThatMatters() const { return speechColor != 0xFFFFFF; }
    // The line in a bubble tinted by the speaker's colour, centred at (x, y),
    // its tail pointing at the speaker's head.
    void DrawBubble(float x, float y) const;
    virtual void WalkRight(float distance);
    virtual void WalkLeft(float distance);
    virtual void WalkUp(float distance);
    virtual std::shared_ptr<Character> FollowedPerson() const { return followed.lock(); }
    virtual bool IsFleeing() const { return fleeTime > 0; }
    // Steers toward the person's position as it moves; null follows nobody.
    virtual void Follow(const std::shared_ptr<Character>& person);
    // To the followed person or, while fleeing, to the flee point; 0 without either.
    virtual float DistanceToFollowed() const;
    virtual void StopFollowing();
    // Final: the person stops where it is and shows its victim card for 10 s.
    virtual void Die();
    // The reaction to a murder at (x, y): within the square of half side
    // `range` the person stops following and flees for `time` ms; answers
    // whether it did.
    virtual bool Witness(float x, float y, float range, int time);
    // A witness who comes to tell the detective: it says `clue` at once,
    // walks up to within kReportDistance of (x, y), where the detective's
    // view goes after a murder, and stands there while its behaviour waits;
    // after `time` ms it runs the flight Witness gave it, if any.
    virtual void Report(float x, float y, const std::u16string& clue, int time);
    virtual bool IsReporting() const { return reportTime > 0; }
    virtual bool IsWalking() const { return remaining > 0; }
    virtual int Direction() const { return direction; }
    // A 48-pixel step; any number but 0..3 does nothing.
    virtual void WalkDirection(int newDirection);

    // Shared by every person: the speech bubble and the card behind a body.
    inline static std::shared_ptr<platform::Image> textBox;
    // Turned from the bubble toward the speaker's head, wherever the bubble went.
    inline static std::shared_ptr<platform::Image> bubbleTail;
    inline static std::shared_ptr<platform::Image> victimCard;

    // What every tick reads comes first, close together, so that a large
    // crowd's tick touches few cache lines per person.
    float speed = 0;
    bool dead = false;
    // Whether the overlay showed after the last tick, and after the one before.
    bool drawnLastFrame = false;
    bool drawnThisFrame = false;
    float remaining = 0;
    int direction = 0;
    int fleeTime = 0;
    int reportTime = 0;
    int speechTime = 0;
    int speechColor = 0;
    // A live point: the followed person's position, or the own flee point.
    std::shared_ptr<AObject2d> target;
    std::shared_ptr<Behavior> behavior;
    std::shared_ptr<ACollisionRectangle> collisionBox;
    std::u16string speech;
    std::shared_ptr<AVector2d> fleePoint;
    std::shared_ptr<AVector2d> screenPoint;
    // Where a reporting witness goes to tell what it saw.
    std::shared_ptr<AVector2d> reportPoint;
    // Not owned, so that people who follow each other are still freed.
    std::weak_ptr<Character> followed;

    static constexpr float kReportDistance = 72;

  private:
    void Step(int newDirection, float distance);
    void Advance(int deltaMs);
    void Steer();
    void UpdateSpeech();
    void DrawVictimCard(ACamera& camera);
    void DrawTail(float x, float y) const;
    // The world point the card is centred on.
    AVector2d CardPlace() const;
};

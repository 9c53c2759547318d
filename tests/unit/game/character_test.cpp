#include "game/character.h"

#include "framework/acamera.h"
#include "framework/aimagelibrary.h"
#include "framework/alayer.h"
#include "game/behavior.h"
#include "people_test.h"

namespace {

using Walking = PeopleTest;

// A behaviour that counts what its person asks of it.
class CountingBehavior : public Behavior {
  public:
    void Update(int deltaMs) override { updates.push_back(deltaMs); }
    std::u16string Name() const override { return u"counting"; }
    std::vector<int> updates;
};

TEST_F(Walking, ANewPersonStandsFacingDownWithItsBoxAroundTheFeet) {
    const auto person = MakePerson();
    EXPECT_EQ(person->GetFrame(), 6);
    EXPECT_EQ(person->CurrentAnimation(), u"down");
    EXPECT_TRUE(person->playing);
    EXPECT_FALSE(person->IsWalking());
    EXPECT_EQ(person->Direction(), 2);
    EXPECT_EQ(person->speed, 80);
    EXPECT_EQ(person->frameDuration, 200);
    EXPECT_EQ(person->BehaviorName(), u"none");
    EXPECT_FALSE(person->IsDead() || person->IsFleeing());

    const ACollisionRectangle& box = *person->collisionBox;
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 13);
    EXPECT_EQ(box.halfWidth, 20);
    EXPECT_EQ(box.halfHeight, 18);
    EXPECT_EQ(box.owner.lock(), person->position);

    ASSERT_NE(Character::textBox, nullptr);
    ASSERT_NE(Character::victimCard, nullptr);
    EXPECT_EQ(Character::victimCard->Width(), 60);
}

TEST_F(Walking, TheSharedPicturesComeBackAfterTheCacheReleasedThem) {
    MakePerson();
    const auto first = Character::victimCard;
    MakePerson();
    EXPECT_EQ(Character::victimCard, first);  // loaded once while it lasts
    ResetImageLibrary();                      // as a scene switch releases it
    MakePerson();
    ASSERT_NE(Character::victimCard, nullptr);
    EXPECT_NE(Character::victimCard->GetTexture(), nullptr);
}

TEST_F(Walking, AStepRunsToItsEndWithoutOvershootingAndIgnoresRequestsMeanwhile) {
    const auto person = MakePerson();
    person->WalkRight(48);
    person->WalkUp(48);  // ignored: a step is in progress
    EXPECT_EQ(person->Direction(), 1);
    EXPECT_EQ(person->CurrentAnimation(), u"right");
    EXPECT_EQ(person->GetFrame(), 3);

    person->Update(500, nullptr, nullptr);
    EXPECT_FLOAT_EQ(person->position->x, 40);
    EXPECT_TRUE(person->IsWalking());
    person->Update(500, nullptr, nullptr);
    EXPECT_FLOAT_EQ(person->position->x, 48);
    EXPECT_FALSE(person->IsWalking());

    // One long frame ends a step exactly.
    person->WalkDirection(2);
    person->Update(1000, nullptr, nullptr);
    EXPECT_EQ(person->position->x, 48);
    EXPECT_EQ(person->position->y, 48);

    person->WalkDirection(7);  // not a direction
    EXPECT_FALSE(person->IsWalking());

    // SetWalk changes the step alone; the animation stays.
    person->SetWalk(3, 10);
    EXPECT_EQ(person->CurrentAnimation(), u"down");
    person->Update(1000, nullptr, nullptr);
    EXPECT_EQ(person->position->x, 38);
}

TEST_F(Walking, AFollowerStepsAlongTheLargerDifferenceAndVerticallyOnATie) {
    const struct {
        float dx, dy;
        int direction;
    } cases[] = {
        {0, -100, 0}, {0, 100, 2}, {-100, 0, 3},  {100, 0, 1}, {100, 99, 1},
        {99, 100, 2}, {50, 50, 2}, {-50, -50, 0}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto person = MakePerson();
        const auto other = MakePerson();
        other->position->x = c.dx;
        other->position->y = c.dy;
        person->Follow(other);
        person->Update(0, nullptr, nullptr);
        EXPECT_EQ(person->Direction(), c.direction) << c.dx << ", " << c.dy;
        EXPECT_TRUE(person->IsWalking());
    }
}

TEST_F(Walking, FollowsWhereThePersonIsNowWithoutKeepingItAlive) {
    const auto person = MakePerson();
    auto other = MakePerson();
    person->Follow(other);
    other->position->x = 30;
    other->position->y = -40;
    EXPECT_FLOAT_EQ(person->DistanceToFollowed(), 50);
    EXPECT_EQ(person->FollowedPerson(), other);

    other.reset();
    EXPECT_EQ(person->FollowedPerson(), nullptr);
    person->StopFollowing();
    EXPECT_EQ(person->DistanceToFollowed(), 0);
    person->Update(0, nullptr, nullptr);
    EXPECT_FALSE(person->IsWalking());  // nothing to steer to
}

TEST_F(Walking, APersonBlockedByAWallIsPushedBackAndTurnsToTheOtherAxis) {
    const auto person = MakePerson();
    const auto goal = MakePerson();
    goal->position->x = 500;
    goal->position->y = 100;
    ALayer layer;
    layer.Init();
    layer.SetCollisionGrid(48, 48);
    // A wall whose left side is 40 pixels right of the person's centre.
    layer.AddObstacle(std::make_shared<ARectangle>(64, 0, 24, 200));
    layer.drawables.push_back(person);
    layer.AddCollider(person->collisionBox);
    person->Follow(goal);

    std::vector<int> directions;
    std::vector<float> xs, ys;
    std::vector<bool> playing;
    for (int frame = 0; frame < 6; ++frame) {
        layer.Update(250, nullptr);
        directions.push_back(person->Direction());
        xs.push_back(person->position->x);
        ys.push_back(person->position->y);
        playing.push_back(person->playing);
    }
    // The first step goes right. Touching the wall is not a collision;
    // overlapping it is pushed back. The step after the blocked one goes
    // down, and its walk stands still in the frame after a push.
    EXPECT_EQ(directions, (std::vector<int>{1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(xs, (std::vector<float>{0, 20, 20, 20, 20, 20}));
    EXPECT_EQ(ys, (std::vector<float>{0, 0, 0, 0, 20, 40}));
    EXPECT_EQ(playing, (std::vector<bool>{true, true, true, true, false, true}));
}

TEST_F(Walking, AWitnessWithinTheSquareFleesFastThenItsBehaviourAloneMovesIt) {
    const struct {
        float x, y;
        bool witnesses;
        float fleeX, fleeY;
    } cases[] = {
        {300, 300, true, 0, 0}, {-300, 300, true, 0, 0}, {300.5f, 0, false, 0, 0},
        {0, -301, false, 0, 0}, {100, 0, true, -200, 0}, {0, 0, true, 0, 0},
    };
    for (const auto& c : cases) {
        const auto person = MakePerson();
        const auto other = MakePerson();
        person->Follow(other);
        EXPECT_EQ(person->Witness(c.x, c.y, 300, 4000), c.witnesses) << c.x << ", " << c.y;
        EXPECT_EQ(person->IsFleeing(), c.witnesses);
        EXPECT_EQ(person->FollowedPerson() == nullptr, c.witnesses);
        if (c.witnesses) {
            EXPECT_EQ(person->fleePoint->x, c.fleeX);
            EXPECT_EQ(person->fleePoint->y, c.fleeY);
            EXPECT_EQ(person->target, person->fleePoint);
        }
    }

    // Away from the origin too, a witness runs to the square's edge on its own
    // side of the spot, not toward the middle of the city.
    const auto away = MakePerson();
    away->position->x = 1000;
    away->position->y = 500;
    ASSERT_TRUE(away->Witness(900, 600, 300, 4000));
    EXPECT_EQ(away->fleePoint->x, 1200);
    EXPECT_EQ(away->fleePoint->y, 300);

    // Twice the speed and twice the animation rate while fleeing.
    const auto person = MakePerson();
    const auto other = MakePerson();
    person->Witness(0, -100, 300, 4000);
    person->Update(250, nullptr, nullptr);
    EXPECT_EQ(person->Direction(), 2);
    person->Update(250, nullptr, nullptr);
    EXPECT_EQ(person->position->y, 40);
    EXPECT_EQ(person->frameDuration, 100);

    // Following during a flight: the flight's end drops the new target too,
    // while the followed person is still answered.
    person->Follow(other);
    person->Update(3500, nullptr, nullptr);
    EXPECT_FALSE(person->IsFleeing());
    EXPECT_EQ(person->FollowedPerson(), other);
    EXPECT_EQ(person->target, nullptr);
    person->Update(1000, nullptr, nullptr);
    EXPECT_FALSE(person->IsWalking());
    EXPECT_EQ(person->frameDuration, 200);
}

TEST_F(Walking, ADeadPersonKeepsItsStepButNeverWalksItAndIsDrawnOnlyByItsCard) {
    const auto person = MakePerson();
    auto behavior = std::make_shared<CountingBehavior>();
    person->SetBehavior(behavior);
    person->WalkLeft(48);
    person->Update(300, nullptr, nullptr);
    person->Die();
    EXPECT_TRUE(person->IsDead());
    EXPECT_EQ(person->speechTime, 10000);

    const float x = person->position->x;
    const int frame = person->GetFrame();
    person->Update(1000, nullptr, nullptr);
    device.gameClock.Advance(1000);
    person->Update(1000, nullptr, nullptr);
    person->WalkUp(48);
    person->UpdateBehavior(33);
    EXPECT_EQ(person->position->x, x);
    EXPECT_FLOAT_EQ(person->remaining, 24);
    EXPECT_EQ(person->Direction(), 3);
    EXPECT_EQ(person->GetFrame(), frame);
    EXPECT_TRUE(behavior->updates.empty());
    EXPECT_EQ(person->speechTime, 8000);  // the card's timer still runs

    device.graphics.BeginFrame();
    person->Render(nullptr);
    device.graphics.EndFrame();
    EXPECT_TRUE(device.graphics.Quads().empty());
}

TEST_F(Walking, TheVictimCardShowsTheBodyFacingDownAboveWhereItLies) {
    const auto person = MakePerson();
    person->SetHat(u"hat1.png", 40, 60, 0, 0);
    person->position->x = 100;
    person->position->y = 200;
    person->WalkRight(48);
    person->Die();
    ACamera camera;
    camera.Init(800, 480);

    device.graphics.BeginFrame();
    person->DrawOverlay(&camera);
    device.graphics.EndFrame();
    EXPECT_TRUE(person->ShowsOverlay(&camera));
    EXPECT_EQ(person->GetFrame(), 7);
    EXPECT_EQ(person->hat.sprite->GetFrame(), 7);
    // Card and figure centred on (100, 200 - (40 + 30)); the body stays put.
    const auto quads = device.graphics.Quads();
    ASSERT_EQ(quads.size(), 3u);
    for (const auto& quad : quads) {
        EXPECT_EQ((quad.Left() + quad.Right()) / 2, 100);
        EXPECT_EQ((quad.Top() + quad.Bottom()) / 2, 130);
    }
    EXPECT_EQ(quads[0].Right() - quads[0].Left(), 60);
    EXPECT_EQ(person->position->y, 200);

    // Off the view, or outside its display window, nothing shows.
    for (const auto& [speechTime, x] : {std::pair{15000, 100.0f}, std::pair{0, -100.0f}}) {
        person->speechTime = speechTime;
        person->position->x = x;
        device.graphics.Reset();
        device.graphics.BeginFrame();
        person->DrawOverlay(&camera);
        device.graphics.EndFrame();
        EXPECT_FALSE(person->ShowsOverlay(&camera));
        EXPECT_TRUE(device.graphics.Quads().empty());
    }
}

TEST_F(Walking, SpeechRunsInCyclesAndALineIsDroppedWhenItStopsShowing) {
    const auto person = MakePerson();
    person->position->x = 100;
    person->position->y = 100;
    ACamera camera;
    camera.Init(800, 480);

    person->Say(u"He has red hat", 0xFFFF00, true);
    EXPECT_EQ(person->speechTime, 10000);
    person->Say(u"good morning", 0xFFFFFF, false);
    EXPECT_EQ(person->speechTime, 20000);
    EXPECT_EQ(person->speechColor, 0xFFFFFF);

    // Each tick ends with the note of whether the line shows. Waiting for its
    // window: not shown, kept.
    person->NoteOverlay(&camera);
    person->Update(10000, nullptr, nullptr);
    EXPECT_EQ(person->speech, u"good morning");
    // In its window: shown, kept while it is.
    person->NoteOverlay(&camera);
    EXPECT_TRUE(person->drawnThisFrame);
    person->Update(5000, nullptr, nullptr);
    person->NoteOverlay(&camera);
    person->Update(5000, nullptr, nullptr);
    EXPECT_EQ(person->speech, u"good morning");
    EXPECT_EQ(person->speechTime, 20000);  // the window closed and a new cycle began
    // The showing ended: dropped at the next update.
    person->NoteOverlay(&camera);
    EXPECT_FALSE(person->drawnThisFrame);
    person->Update(0, nullptr, nullptr);
    EXPECT_EQ(person->speech, u"");
}

TEST_F(Walking, RunsItsBehaviourWhichPointsBackWithoutOwningIt) {
    auto behavior = std::make_shared<CountingBehavior>();
    {
        const auto person = MakePerson();
        person->SetBehavior(behavior);
        EXPECT_EQ(behavior->Person(), person.get());
        EXPECT_EQ(person->BehaviorName(), u"counting");
        person->UpdateBehavior(33);
        EXPECT_EQ(behavior->updates, std::vector<int>{33});

        person->SetBehavior(std::make_shared<Behavior>());
        EXPECT_EQ(person->BehaviorName(), u"unknown");
        person->SetBehavior(behavior);
    }
    EXPECT_EQ(behavior->Person(), nullptr);  // the person is gone

    // A behaviour given to Setup steers its person as one set later does.
    auto given = std::make_shared<CountingBehavior>();
    Character person;
    person.Setup(u"body2.png", 40, 60, given);
    EXPECT_EQ(person.BehaviorName(), u"counting");
    EXPECT_EQ(given->Person(), &person);
}

}  // namespace

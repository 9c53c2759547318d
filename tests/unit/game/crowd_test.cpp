#include "game/crowd.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "evenfont.h"
#include "framework/acamera.h"
#include "framework/afont.h"
#include "framework/alayer.h"
#include "game/gameaudio.h"
#include "game/gameeventmanager.h"
#include "game/villain.h"
#include "people_test.h"
#include "platform/random.h"

namespace {

// The game as the crowd and the villain see it: it answers as a test sets
// it and notes what it is told, in order.
class FakeGame : public GameEventManager {
  public:
    bool IsPlaying() const override { return playing; }
    Character* VillainPerson() const override { return villain; }
    void SetTarget(const std::shared_ptr<Character>& person) override {
        told.push_back("target");
        target = person;
    }
    void AnnounceMurder(float x, float y) override {
        told.push_back("murder at " + std::to_string(static_cast<int>(x)) + "," +
                       std::to_string(static_cast<int>(y)));
    }

    bool playing = true;
    Character* villain = nullptr;
    std::vector<std::string> told;
    std::shared_ptr<Character> target;
};

// A crowd in a layer of its own, seen by an 800 x 430 camera over the origin.
class CrowdTest : public PeopleTest {
  protected:
    CrowdTest() {
        device.graphics.AddImage("shirt2.png", 120, 240);
        device.graphics.AddImage("pants2.png", 120, 240);
        platform::SeedRandom(99);
        layer->Init();
        crowd->Init(layer, &game);
        camera->Init(800, 430);
    }

    // A person standing at (x, y), added without a spawn draw.
    std::shared_ptr<Character> At(float x, float y) {
        auto person = MakePerson();
        person->position->x = x;
        person->position->y = y;
        crowd->people.push_back(person);
        return person;
    }

    FakeGame game;
    std::shared_ptr<ALayer> layer = std::make_shared<ALayer>();
    std::shared_ptr<Crowd> crowd = std::make_shared<Crowd>();
    std::shared_ptr<ACamera> camera = std::make_shared<ACamera>();
};

TEST_F(CrowdTest, NewPeopleGoToSpawnPointsButNeverTheLastOneAndNowhereWithoutAny) {
    const std::vector<AVector2d> spawns = {{10, 20}, {30, 40}, {50, 60}};
    for (int i = 0; i < 40; ++i) {
        const auto person = crowd->AddPerson(spawns, nullptr);
        ASSERT_NE(person, nullptr);
        EXPECT_NE(person->position->x, 50);
        EXPECT_EQ(person->BehaviorName(), u"sheep");
        EXPECT_EQ(layer->drawables.back(), person);
        EXPECT_EQ(layer->colliders.back(), person->collisionBox);
    }
    const auto single = crowd->AddPerson({{70, 80}}, MakePerson());
    EXPECT_EQ(single->position->x, 70);
    EXPECT_EQ(single->BehaviorName(), u"none");

    const std::size_t before = crowd->people.size();
    EXPECT_EQ(crowd->AddPerson({}, nullptr), nullptr);
    EXPECT_EQ(crowd->people.size(), before);
    EXPECT_EQ(layer->drawables.size(), 41u);
}

TEST_F(CrowdTest, PersonAtIncludesTheEdgesPrefersTheEarlierAndCountsTheDead) {
    const auto first = At(100, 100);  // 80..120 x 70..130
    const auto second = At(130, 100);
    first->Die();
    EXPECT_EQ(crowd->PersonAt(AVector2d(80, 70)), first);
    EXPECT_EQ(crowd->PersonAt(AVector2d(115, 100)), first);
    EXPECT_EQ(crowd->PersonAt(AVector2d(150, 130)), second);
    EXPECT_EQ(crowd->PersonAt(AVector2d(150.5f, 100)), nullptr);
    EXPECT_EQ(crowd->PersonAt(AVector2d(100, 69)), nullptr);
}

TEST_F(CrowdTest, VictimsAreLivingOthersAtLeastTheDistanceAway) {
    const auto stalker = At(0, 0);
    const auto near = At(100, 99);    // 199 away
    const auto exact = At(-150, 50);  // 200 away
    const auto far = At(500, 0);
    // Two candidates: the first is always drawn.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(crowd->FindVictim(stalker.get(), 200), exact);
    }
    std::set<std::shared_ptr<Character>> drawn;
    for (int i = 0; i < 200; ++i) {
        drawn.insert(crowd->FindVictim(stalker.get(), 0));
    }
    // The last candidate only ever when it is the only one.
    EXPECT_EQ(drawn, (std::set<std::shared_ptr<Character>>{near, exact}));
    near->Die();
    exact->Die();
    EXPECT_EQ(crowd->FindVictim(stalker.get(), 0), far);
    far->Die();
    EXPECT_EQ(crowd->FindVictim(stalker.get(), 0), nullptr);
}

// The villain with a victim beside him, both far out of the camera's view.
class VillainTest : public CrowdTest {
  protected:
    VillainTest() {
        camera->SetX(-5000);
        villain->Init(camera, crowd, &game);
        killer = At(1000, 0);
        killer->SetBehavior(villain);
        game.villain = killer.get();
        victim = At(1000, 0);
        villain->SetTarget(victim);
    }

    std::shared_ptr<Villain> villain = std::make_shared<Villain>();
    std::shared_ptr<Character> killer;
    std::shared_ptr<Character> victim;
};

TEST_F(VillainTest, StrikesOnlyWithinSixtyPixelsAndOnlyUnseen) {
    // The victim stands at x 980..1020, the villain dx further right.
    const struct {
        float dx;
        float viewX;
        bool dies;
    } cases[] = {
        {60, -5000, false},  // not within 60 pixels
        {0, 1000, false},    // both in view
        {50, 585, false},    // only the victim's edge in view
        {-50, 575, false},   // only the villain's edge in view
        {59.9f, -5000, true},
    };
    for (const auto& [dx, viewX, dies] : cases) {
        killer->position->x = 1000 + dx;
        camera->SetX(viewX);
        villain->Update(33);
        EXPECT_EQ(victim->IsDead(), dies) << dx << " " << viewX;
    }
    // After a murder he is not ready, and he witnessed it himself.
    EXPECT_FALSE(villain->ready);
    EXPECT_EQ(killer->FollowedPerson(), nullptr);
    EXPECT_TRUE(killer->IsFleeing());
}

// The game hears of a murder twice: the player's marker goes to the body,
// then the crowd reports where it lies; then the witnesses who are not the
// villain describe the game's villain.
TEST_F(VillainTest, AMurderMarksTheBodyThenIsReportedAndDescribed) {
    const auto witness = At(1100, 100);
    const auto distant = At(1400, 0);
    villain->Update(33);
    ASSERT_TRUE(victim->IsDead());
    EXPECT_EQ(game.told, (std::vector<std::string>{"target", "murder at 1000,0"}));
    EXPECT_EQ(game.target, victim);
    EXPECT_TRUE(witness->speech.starts_with(u"He has ")) << witness->speech.size();
    EXPECT_EQ(witness->speechColor, 0xFFFF00);
    EXPECT_TRUE(killer->speech.empty());
    EXPECT_FALSE(distant->IsFleeing());
    EXPECT_TRUE(distant->speech.empty());
}

TEST_F(VillainTest, EveryTenSecondsOnlyAStrictlyCloserPersonReplacesTheVictim) {
    victim->position->x = 1200;  // 200 away
    // With two candidates the first is drawn: put the rival before the victim.
    const auto rival = At(1000, 200);
    std::swap(crowd->people[1], crowd->people[2]);
    villain->ready = false;
    villain->Update(9999);
    EXPECT_EQ(killer->FollowedPerson(), victim);
    villain->Update(1);
    EXPECT_EQ(killer->FollowedPerson(), victim);  // as close, not closer
    rival->position->y = 199;
    villain->Update(33);
    EXPECT_EQ(killer->FollowedPerson(), rival);
    EXPECT_EQ(villain->followTimer, 10000);
}

TEST_F(VillainTest, WithEverybodyElseDeadHeFollowsNobody) {
    victim->Die();
    villain->Update(33);
    EXPECT_EQ(killer->FollowedPerson(), nullptr);
}

TEST_F(VillainTest, AfterTheCoolDownTheSuspenseStartsOnceAndHeMayKillAgain) {
    ShipSound("suspenso.wav", "suspenso.wav");
    StartAudio();
    villain->Update(33);
    ASSERT_TRUE(victim->IsDead());
    // Terror once, then the suspense when the game is still being played.
    const auto suspense = [&] {
        int plays = 0;
        for (const auto& event : device.audio.Events()) {
            plays += event.kind == platform::headless::AudioEvent::Kind::kPlay &&
                     event.name == "suspenso.wav";
        }
        return plays;
    };
    device.gameClock.Advance(12500);
    villain->Update(33);
    EXPECT_FALSE(villain->ready);
    EXPECT_EQ(suspense(), 0);
    device.gameClock.Advance(1);
    // A game that has ended has no suspense, though he is ready again.
    game.playing = false;
    villain->Update(33);
    EXPECT_TRUE(villain->ready);
    EXPECT_EQ(suspense(), 0);
    game.playing = true;
    for (int i = 0; i < 5; ++i) {
        villain->Update(33);
    }
    EXPECT_EQ(suspense(), 1);
}

TEST_F(CrowdTest, BubblesAreTintedByTheSpeakerWithBlackTextAndNothingForSilence) {
    defaultFont = EvenFont(device.graphics);
    const auto speaker = At(0, 0);
    for (const int color : {0xFFFF00, 0x00FFFF, 0xFFFFFF}) {
        speaker->Say(u"He has red pants", color, true);
        device.graphics.Reset();
        device.graphics.BeginFrame();
        speaker->Render(camera.get());
        speaker->DrawOverlay(camera.get());
        EXPECT_EQ(device.graphics.ColorRed(), 255);
        EXPECT_EQ(device.graphics.ColorBlue(), 255);
        device.graphics.EndFrame();
        int bubbles = 0;
        int glyphs = 0;
        for (const auto& quad : device.graphics.Quads()) {
            if (quad.picture == "textbox.png") {
                ++bubbles;
                EXPECT_EQ(quad.red, (color >> 16) & 255);
                EXPECT_EQ(quad.green, (color >> 8) & 255);
                EXPECT_EQ(quad.blue, color & 255);
                // Above the head: the figure's top is at 215 - 30.
                EXPECT_LT(quad.Bottom(), 215);
            } else if (quad.picture == "glyphs.png") {
                ++glyphs;
                EXPECT_EQ(quad.red + quad.green + quad.blue, 0);
            }
        }
        EXPECT_EQ(bubbles, 1);
        EXPECT_EQ(glyphs, 16);
    }
    // In its window with nothing to say: nothing drawn, but it counts as shown.
    speaker->speech.clear();
    device.graphics.Reset();
    device.graphics.BeginFrame();
    speaker->DrawOverlay(camera.get());
    device.graphics.EndFrame();
    EXPECT_TRUE(device.graphics.Quads().empty());
    crowd->NoteOverlays(camera.get());
    EXPECT_TRUE(speaker->drawnThisFrame);
}

}  // namespace

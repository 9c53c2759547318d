#include "game/crowd.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "evenfont.h"
#include "framework/acamera.h"
#include "framework/afont.h"
#include "framework/aimage.h"
#include "framework/alayer.h"
#include "framework/geometry.h"
#include "game/caselistener.h"
#include "game/gameaudio.h"
#include "game/sheep.h"
#include "game/villain.h"
#include "people_test.h"
#include "platform/random.h"

namespace {

// The game as the crowd and the villain see it: it answers as a test sets
// it and notes what it is told, in order.
class FakeGame : public CaseListener {
  public:
    const std::shared_ptr<Character>& VillainPerson() const override { return villain; }
    void SetTarget(const std::shared_ptr<Character>& person) override {
        told.push_back("target");
        target = person;
    }
    void AnnounceMurder(float x, float y) override {
        told.push_back("murder at " + std::to_string(static_cast<int>(x)) + "," +
                       std::to_string(static_cast<int>(y)));
    }
    void ReportClue(const Character& witness, const std::u16string& clue) override {
        told.push_back("clue");
        clues.emplace_back(&witness, clue);
    }

    std::shared_ptr<Character> villain;
    std::vector<std::string> told;
    std::vector<std::pair<const Character*, std::u16string>> clues;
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

TEST_F(CrowdTest, PersonAtIncludesTheEdgesPicksTheOneOnTopAndCountsTheDead) {
    const auto body = At(100, 100);  // 80..120 x 70..130
    body->Die();
    const auto beside = At(130, 100);  // feet level with the body's
    const auto lower = At(300, 110);   // added before a higher one it covers
    const auto higher = At(300, 90);
    EXPECT_EQ(crowd->PersonAt(AVector2d(80, 70)), body);
    // Equal feet: the later is drawn later, on top.
    EXPECT_EQ(crowd->PersonAt(AVector2d(115, 100)), beside);
    EXPECT_EQ(crowd->PersonAt(AVector2d(150, 130)), beside);
    EXPECT_EQ(crowd->PersonAt(AVector2d(300, 100)), lower);
    EXPECT_EQ(crowd->PersonAt(AVector2d(300, 65)), higher);
    EXPECT_EQ(crowd->PersonAt(AVector2d(150.5f, 100)), nullptr);
    EXPECT_EQ(crowd->PersonAt(AVector2d(100, 69)), nullptr);
}

// The order in which the layer draws its figures: a mark on the ground first,
// then people by the y of their feet, whatever order they were added in.
TEST_F(CrowdTest, TheLayerDrawsTheGroundFirstThenPeopleBackToFront) {
    const std::vector<AVector2d> spawn = {{0, 0}};
    auto front = crowd->AddPerson(spawn, MakePerson());
    auto back = crowd->AddPerson(spawn, MakePerson());
    auto middle = crowd->AddPerson(spawn, MakePerson());
    front->position->y = 60;
    back->position->y = -60;
    middle->SetShirt(u"shirt2.png", 40, 60, 0, 0);
    auto mark = std::make_shared<AImage>(u"pants2.png");
    layer->drawables.push_back(mark);
    layer->visible = true;
    camera->SetX(0);
    camera->SetY(0);
    device.graphics.Reset();
    device.graphics.BeginFrame();
    layer->Render(camera.get());
    device.graphics.EndFrame();
    std::vector<float> bodies;
    std::string pictures;
    for (const auto& quad : device.graphics.Quads()) {
        pictures += quad.picture + " ";
        if (quad.picture == "body1.png") {
            bodies.push_back(quad.Top());
        }
    }
    EXPECT_TRUE(pictures.starts_with("pants2.png ")) << pictures;
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_LT(bodies[0], bodies[1]);
    EXPECT_LT(bodies[1], bodies[2]);
    EXPECT_NE(pictures.find("body1.png shirt2.png"), std::string::npos) << pictures;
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
        game.villain = killer;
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

// The game hears of a murder: the player's marker goes to the body, the
// crowd reports where it lies, then each clue as it is said. Only the living
// witnesses nearest the body speak, never the villain or the dead.
TEST_F(VillainTest, AMurderMarksTheBodyThenIsReportedAndTheNearestLivingDescribeHim) {
    const auto far = At(1250, 250);
    const auto earlierBody = At(1010, 10);
    earlierBody->Die();
    const auto nearest = At(1000, 120);
    const auto second = At(900, -100);
    const auto third = At(1000, -220);
    const auto distant = At(1400, 0);
    villain->Update(33);
    ASSERT_TRUE(victim->IsDead());
    ASSERT_GE(game.told.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(game.told.begin(), game.told.begin() + 2),
              (std::vector<std::string>{"target", "murder at 1000,0"}));
    EXPECT_EQ(game.target, victim);
    // Two or three reports: the nearest first, each heard as it is said.
    const std::vector<const Character*> byDistance = {nearest.get(), second.get(), third.get()};
    ASSERT_TRUE(game.clues.size() == 2 || game.clues.size() == 3) << game.clues.size();
    EXPECT_EQ(game.told.size(), 2 + game.clues.size());
    for (std::size_t i = 0; i < game.clues.size(); ++i) {
        const auto& [witness, clue] = game.clues[i];
        EXPECT_EQ(witness, byDistance[i]);
        EXPECT_TRUE(clue.starts_with(u"He has ")) << i;
        EXPECT_EQ(witness->speech, clue);
        EXPECT_EQ(witness->speechColor, 0xFFFF00);
        EXPECT_TRUE(witness->IsReporting());
    }
    for (const auto& silent : {far, earlierBody, victim, killer, distant}) {
        EXPECT_TRUE(silent->speech.empty());
        EXPECT_FALSE(silent->IsReporting());
    }
    EXPECT_TRUE(far->IsFleeing());
    EXPECT_FALSE(distant->IsFleeing());
}

// A reporting witness walks up to the body, stands by it while its behaviour
// waits, then runs the flight every witness runs. It stands below the body,
// from whichever side it came, so that the card over the body (whose foot is
// 30 px above the body's centre) never hides it.
TEST_F(VillainTest, AReportingWitnessComesBelowTheBodyStandsThereThenFlees) {
    for (const float from : {240.0f, -240.0f}) {
        SCOPED_TRACE(from);
        const auto witness = At(1000, from);
        witness->SetBehavior(std::make_shared<Sheep>());
        victim->dead = false;
        villain->ready = true;
        villain->SetTarget(victim);
        killer->position->x = 1000;
        killer->position->y = 0;
        villain->Update(33);
        ASSERT_TRUE(witness->IsReporting());
        for (int ms = 0; ms < 4500; ms += 33) {
            crowd->Update(33);
            witness->Update(33, nullptr, nullptr);
        }
        const float standing = witness->position->y;
        EXPECT_GE(standing - witness->position->halfHeight, -30);
        EXPECT_LE(standing, 2 * Character::kReportDistance + 48);
        for (int ms = 4500; ms < Crowd::kReportTime - 100; ms += 33) {
            crowd->Update(33);
            witness->Update(33, nullptr, nullptr);
        }
        EXPECT_EQ(witness->position->y, standing);
        for (int ms = 0; ms < 1000; ms += 33) {
            crowd->Update(33);
            witness->Update(33, nullptr, nullptr);
        }
        EXPECT_FALSE(witness->IsReporting());
        EXPECT_NE(witness->position->y, standing);
        witness->dead = true;  // out of the next round's way
    }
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

// The sting is an effect over the music, which goes on, ducked (no silence
// after a murder, and a murder heard with the music muted); after the
// cool-down he may kill again.
TEST_F(VillainTest, TheStingPlaysOverTheMusicAndAfterTheCoolDownHeMayKillAgain) {
    ShipSound("suspenso.wav", "suspenso.wav");
    ShipSound("terror.wav", "terror.wav");
    StartAudio();
    ChangeMusic(u"suspenso", true);
    device.audio.ClearEvents();
    villain->Update(33);
    ASSERT_TRUE(victim->IsDead());
    int stings = 0;
    for (const auto& event : device.audio.Events()) {
        EXPECT_TRUE(event.voice != platform::Audio::kMusicVoice ||
                    event.kind == platform::headless::AudioEvent::Kind::kVolume)
            << event.name;
        stings +=
            event.kind == platform::headless::AudioEvent::Kind::kPlay && event.name == "terror.wav";
    }
    EXPECT_EQ(stings, 1);
    device.gameClock.Advance(12500);
    villain->Update(33);
    EXPECT_FALSE(villain->ready);
    device.gameClock.Advance(1);
    villain->Update(33);
    EXPECT_TRUE(villain->ready);
}

TEST_F(CrowdTest, BubblesAreTintedByTheSpeakerWithBlackTextAndNothingForSilence) {
    SetDefaultFont(EvenFont(device.graphics));
    const auto speaker = At(0, 0);
    for (const int color : {0xFFFF00, 0x00FFFF, 0xFFFFFF}) {
        speaker->Say(u"He has red pants", color, true);
        device.graphics.Reset();
        device.graphics.BeginFrame();
        speaker->Render(camera.get());
        crowd->DrawOverlays(camera.get());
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
    crowd->DrawOverlays(camera.get());
    device.graphics.EndFrame();
    EXPECT_TRUE(device.graphics.Quads().empty());
    crowd->NoteOverlays(camera.get());
    EXPECT_TRUE(speaker->drawnThisFrame);
}

// Bubbles stay whole in the view below the heads-up strip, off each other
// and off the speakers, wherever the speakers stand.
TEST_F(CrowdTest, BubblesAreWholeInTheViewBelowTheStripAndApart) {
    SetDefaultFont(EvenFont(device.graphics));
    camera->SetX(400);
    camera->SetY(215);
    const struct {
        float x, y;
    } crowds[][3] = {
        {{20, 40}, {60, 50}, {100, 45}},       // top left, close together
        {{790, 60}, {770, 200}, {780, 420}},   // the right edge
        {{400, 215}, {430, 215}, {370, 230}},  // a knot in the middle
    };
    constexpr float kStrip = 56;
    for (const auto& places : crowds) {
        crowd->people.clear();
        std::vector<std::shared_ptr<Character>> speakers;
        for (const auto& [x, y] : places) {
            speakers.push_back(At(x, y));
            speakers.back()->Say(u"He has purple pants", 0xFFFF00, true);
        }
        device.graphics.Reset();
        device.graphics.BeginFrame();
        for (const auto& speaker : speakers) {
            speaker->Render(camera.get());
        }
        crowd->DrawOverlays(camera.get(), kStrip);
        device.graphics.EndFrame();
        std::vector<ARectangle> bubbles;
        for (const auto& quad : device.graphics.Quads()) {
            if (quad.picture == "textbox.png") {
                ARectangle box;
                box.InitFromCorner(quad.Left(), quad.Top(), quad.Right() - quad.Left(),
                                   quad.Bottom() - quad.Top());
                bubbles.push_back(box);
            }
        }
        ASSERT_EQ(bubbles.size(), 3u) << places[0].x;
        for (std::size_t i = 0; i < bubbles.size(); ++i) {
            const ARectangle& box = bubbles[i];
            EXPECT_GE(box.Left(), 0) << places[0].x;
            EXPECT_LE(box.Right(), 800) << places[0].x;
            EXPECT_GE(box.Top(), kStrip) << places[0].x;
            EXPECT_LE(box.Bottom(), 430) << places[0].x;
            for (std::size_t j = i + 1; j < bubbles.size(); ++j) {
                EXPECT_FALSE(RectanglesOverlap(box, bubbles[j])) << places[0].x << " " << i << j;
            }
            for (const auto& speaker : speakers) {
                EXPECT_FALSE(RectanglesOverlap(box, *speaker->GetScreenRect())) << places[0].x;
            }
        }
    }
}

}  // namespace

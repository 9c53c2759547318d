// Playing with any hands: the keyboard alone, a gamepad, and a pointer that
// drags and taps, each input scripted by tick and checked for what it does
// in the city.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/acamera.h"
#include "framework/auibutton.h"
#include "game/character.h"
#include "game/crowd.h"
#include "game/headsup.h"
#include "platform/input.h"
#include "scenario.h"

namespace {

namespace key = platform::key;
namespace pad = platform::pad;
using People = std::vector<std::shared_ptr<Character>>;

// Clicks at (700, 274) on tick 5 and runs one tick at a time, stopping as soon as the city is in
// play and giving up at tick 99.
void Play(Scenario& game) {
    game.Click(5, 700, 274);
    for (int tick = 5; tick < 100 && !game.InPlay(); ++tick) {
        game.RunToTick(tick);
    }
    ASSERT_TRUE(game.InPlay());
}

// Everybody stands still, so that who is nearest stays who it was; four
// stand around the middle of the view at known distances, and the villain,
// who would win the game, far out of view.
void Freeze(Investigation& g) {
    // With nobody active, nobody moves, so the order that Ranked computes before a row's first tap
    // still holds after several taps.
    for (const auto& person : g.GetCrowd()->people) {
        person->active = false;
    }
    // World offsets from the middle of the view, at distances of about 70, 136, 170 and 267
    // pixels; no two are equal, so these four never tie with each other.
    const float around[][2] = {{70, 0}, {-130, 40}, {0, -170}, {260, 60}};
    for (std::size_t i = 0; i < std::size(around); ++i) {
        // people[1] to people[4] are moved; people[0] stays where it was.
        ARectangle& box = *g.GetCrowd()->people[i + 1]->position;
        box.x = g.Camera()->ViewX() + around[i][0];
        box.y = g.Camera()->ViewY() + around[i][1];
    }
    // 5000 pixels out on both axes keeps the villain out of view, so no mark or accusation in a
    // row can land on him.
    g.VillainPerson()->position->x = g.Camera()->ViewX() + 5000;
    g.VillainPerson()->position->y = g.Camera()->ViewY() + 5000;
}

// The living in view, nearest the middle of the view first.
People Ranked(const Investigation& g) {
    People people;
    for (const auto& person : g.GetCrowd()->people) {
        // Counts only the living whose position lies in the view rectangle, edges included.
        if (!person->IsDead() && g.Camera()->view.Left() <= person->position->x &&
            person->position->x <= g.Camera()->view.Right() &&
            g.Camera()->view.Top() <= person->position->y &&
            person->position->y <= g.Camera()->view.Bottom()) {
            people.push_back(person);
        }
    }
    // Measured from ViewX and ViewY, the same point that Freeze places the four around.
    const auto distance = [&g](const std::shared_ptr<Character>& person) {
        return std::hypot(person->position->x - g.Camera()->ViewX(),
                          person->position->y - g.Camera()->ViewY());
    };
    // A stable sort leaves people at equal distances in crowd order, so two calls on an unchanged
    // city rank them the same way.
    std::stable_sort(people.begin(), people.end(),
                     [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
    return people;
}

// Presses a key or pad button on the next tick, lets go on the one after,
// and runs them.
void Tap(Scenario& game, int code, bool shift = false) {
    // Shift, the key and the pad button all go down on the same tick and come up on the next, so
    // the game sees them held together.
    const int tick = game.Tick() + 1;
    if (shift) {
        game.KeyDown(tick, key::kShift);
        game.KeyUp(tick + 1, key::kShift);
    }
    // Codes from pad::kFirstButton upward are pad buttons, which lets one helper serve both the
    // keyboard and the pad.
    if (code >= pad::kFirstButton) {
        game.PadButton(tick, code, true);
        game.PadButton(tick + 1, code, false);
    } else {
        game.KeyDown(tick, code);
        game.KeyUp(tick + 1, code);
    }
    // Runs through the release tick, so nothing is still held when the next Tap begins.
    game.RunToTick(tick + 1);
}

// A game with a whole city in view around the middle of the map and nobody
// walking, then `play`.
struct Row {
    const char* what;
    // Runs after the shared setup in DoesWhatItIsFor, with the camera at the middle of the map and
    // everybody frozen.
    std::function<void(Scenario&, Investigation&)> play;
};

const Row kRows[] = {
    {"Tab marks the nearest in view, each further Tab the next in the same order, Shift+Tab "
     "goes back",
     [](Scenario& game, Investigation& g) {
         // Ranked is taken before the first tap, and every later expectation indexes into this
         // fixed order.
         const People ranked = Ranked(g);
         ASSERT_GE(ranked.size(), 3u);
         Tap(game, key::kTab);
         EXPECT_EQ(g.Target(), ranked[0]);
         EXPECT_TRUE(g.Display().accuseButton->visible);
         // The view follows the one marked, which does not reorder the round.
         game.RunToTick(game.Tick() + 10);
         Tap(game, key::kTab);
         EXPECT_EQ(g.Target(), ranked[1]);
         Tap(game, key::kTab);
         EXPECT_EQ(g.Target(), ranked[2]);
         // With Shift held, Tab steps back one place, from ranked[2] to ranked[1].
         Tap(game, key::kTab, true);
         EXPECT_EQ(g.Target(), ranked[1]);
     }},
    {"the pad's shoulders cycle as Tab does",
     [](Scenario& game, Investigation& g) {
         const People ranked = Ranked(g);
         ASSERT_GE(ranked.size(), 2u);
         Tap(game, pad::kRightShoulder);
         EXPECT_EQ(g.Target(), ranked[0]);
         Tap(game, pad::kRightShoulder);
         EXPECT_EQ(g.Target(), ranked[1]);
         Tap(game, pad::kLeftShoulder);
         EXPECT_EQ(g.Target(), ranked[0]);
     }},
    {"the pad's A marks the nearest, X accuses, B clears the mark",
     [](Scenario& game, Investigation& g) {
         const People ranked = Ranked(g);
         ASSERT_FALSE(ranked.empty());
         Tap(game, pad::kA);
         EXPECT_EQ(g.Target(), ranked[0]);
         Tap(game, pad::kX);
         // The nearest is never the villain, who stands far out of view, so X is a wrong
         // accusation and costs one of the three chances.
         EXPECT_EQ(g.ChancesLeft(), 2) << "a wrong accusation";
         Tap(game, pad::kB);
         EXPECT_EQ(g.Target(), nullptr);
     }},
    {"the left stick and the D-pad scroll at the keys' speed, not inside the dead zone",
     [](Scenario& game, Investigation& g) {
         const float x = g.Camera()->ViewX();
         const float y = g.Camera()->ViewY();
         // 0.2 lies inside the dead zone, so ten ticks must leave the view where it was.
         game.PadAxis(game.Tick() + 1, pad::kLeftX, 0.2f);
         game.RunToTick(game.Tick() + 10);
         EXPECT_EQ(g.Camera()->ViewX(), x);
         // Ten ticks at -0.8 move the view 200 pixels, 20 a tick, the same speed as a held key, so
         // the stick's speed does not scale with how far it is pushed.
         game.PadAxis(game.Tick() + 1, pad::kLeftX, -0.8f);
         game.RunToTick(game.Tick() + 10);
         EXPECT_EQ(g.Camera()->ViewX(), x - 200);
         // The stick is let go on the same tick the D-pad is pressed, so only the D-pad moves the
         // view: 5 ticks at 20 pixels give the 100 pixels down.
         game.PadAxis(game.Tick() + 1, pad::kLeftX, 0);
         game.PadButton(game.Tick() + 1, pad::kDpadDown, true);
         game.RunToTick(game.Tick() + 5);
         EXPECT_EQ(g.Camera()->ViewX(), x - 200);
         EXPECT_EQ(g.Camera()->ViewY(), y + 100);
     }},
    {"Start pauses and resumes",
     [](Scenario& game, Investigation& g) {
         Tap(game, pad::kStart);
         EXPECT_TRUE(g.Paused());
         Tap(game, pad::kStart);
         EXPECT_FALSE(g.Paused());
     }},
    {"a drag moves the city with the finger and marks nobody, even begun on a person",
     [](Scenario& game, Investigation& g) {
         const auto person = Ranked(g).at(0);
         AVector2d start;
         g.Camera()->WorldToScreen(*person->position, start);
         const float x = g.Camera()->ViewX();
         const float y = g.Camera()->ViewY();
         // The press starts on a person, then five moves of (-20, +10) take the pointer to (-100,
         // +50) from where it started; the view moves the opposite way, by (+100, -50), and no one
         // is marked.
         int tick = game.Tick() + 1;
         game.MoveMouse(tick, start.x, start.y);
         game.KeyDown(tick, key::kMouseLeft);
         for (int step = 1; step <= 5; ++step) {
             game.MoveMouse(tick + step, start.x - 20 * static_cast<float>(step),
                            start.y + 10 * static_cast<float>(step));
         }
         game.KeyUp(tick + 6, key::kMouseLeft);
         game.RunToTick(tick + 8);
         EXPECT_EQ(g.Target(), nullptr);
         EXPECT_FLOAT_EQ(g.Camera()->ViewX(), x + 100);
         EXPECT_FLOAT_EQ(g.Camera()->ViewY(), y - 50);
     }},
    {"a click just beside a person marks him, farther off it clears the mark",
     [](Scenario& game, Investigation& g) {
         // Somebody with nobody else near his right side.
         std::shared_ptr<Character> person;
         // Picks someone whose point 30 pixels right of his box has nobody within 20 pixels, and
         // that stays on screen above the bottom bar (y below 400).
         for (const auto& candidate : Ranked(g)) {
             const ARectangle& box = *candidate->position;
             AVector2d side(box.Right() + 30, box.y);
             AVector2d screen;
             g.Camera()->WorldToScreen(side, screen);
             if (!g.GetCrowd()->PersonNear(side, 20) && screen.x < 780 && screen.y < 400) {
                 person = candidate;
                 break;
             }
         }
         ASSERT_NE(person, nullptr);
         // A click 12 pixels off the box still marks him, while one 30 pixels off clears the mark;
         // the expectation takes 16 as the point where one case turns into the other.
         for (const float beside : {12.0f, 30.0f}) {
             AVector2d screen;
             g.Camera()->WorldToScreen(
                 AVector2d(person->position->Right() + beside, person->position->y), screen);
             game.Click(game.Tick() + 1, screen.x, screen.y);
             game.RunToTick(game.Tick() + 2);
             EXPECT_EQ(g.Target(), beside < 16 ? person : nullptr) << beside;
         }
     }},
    {"a scroll key used while the view travels to a body drops the body at once",
     [](Scenario& game, Investigation& g) {
         const auto body = Ranked(g).at(0);
         body->Die();
         g.SetTarget(body);
         // With the view 600 pixels from the marked body, it would travel toward it if nothing
         // else moved it.
         g.Camera()->SetX(body->position->x - 600);
         const float x = g.Camera()->ViewX();
         game.KeyDown(game.Tick() + 1, key::kLeft);
         game.RunToTick(game.Tick() + 1);
         EXPECT_EQ(g.Target(), nullptr);
         // A single tick of Left both drops the body and scrolls 20 pixels left.
         EXPECT_EQ(g.Camera()->ViewX(), x - 20) << "the key scrolls, the body does not pull";
     }},
};

class InputScenarioTest : public ScenarioTest, public testing::WithParamInterface<Row> {};

TEST_P(InputScenarioTest, DoesWhatItIsFor) {
    SCOPED_TRACE(GetParam().what);
    Scenario& game = Start();
    Play(game);
    Investigation& g = *game.InPlay();
    // The camera must be set before Freeze, because Freeze places people relative to ViewX and
    // ViewY.
    g.Camera()->SetX(0);
    g.Camera()->SetY(0);
    Freeze(g);
    GetParam().play(game, g);
}

// Tests are named Row0, Row1 and so on by index, because each row's `what` text has spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Hands, InputScenarioTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                             return "Row" + std::to_string(info.index);
                         });

}  // namespace

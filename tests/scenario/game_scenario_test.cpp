// Whole games: the murders, the witnesses, the accusations, the end of a game
// and its score, driven tick by tick through the real loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frames.h"
#include "framework/abackgroundcolor.h"
#include "framework/acamera.h"
#include "framework/afont.h"
#include "framework/alayer.h"
#include "framework/asprite.h"
#include "framework/atiledscene.h"
#include "framework/auibutton.h"
#include "framework/auilabel.h"
#include "game/character.h"
#include "game/crowd.h"
#include "game/endscreens.h"
#include "game/headsup.h"
#include "game/hintqueue.h"
#include "game/remarks.h"
#include "game/villain.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "scenario.h"

namespace {

using platform::headless::AudioEvent;

constexpr int kPlayClickTick = 5;

std::u16string Decimal(float value) {
    const std::string text = std::to_string(static_cast<int>(value));
    return std::u16string(text.begin(), text.end());
}

// Clicks play in the menu and runs until the game in the city is built.
void Play(Scenario& game) {
    game.Click(kPlayClickTick, 700, 274);
    for (int tick = kPlayClickTick; tick < 100 && !game.InPlay(); ++tick) {
        game.RunToTick(tick);
    }
    ASSERT_TRUE(game.InPlay());
    ASSERT_EQ(game.InPlay()->GetCrowd()->people.size(), 52u);
}

// Runs `ticks` more ticks.
void RunTicks(Scenario& game, int ticks) {
    game.RunToTick(game.Tick() + ticks);
}

// Presses and releases a key over the next two ticks, and runs them.
void Tap(Scenario& game, int code) {
    game.KeyDown(game.Tick() + 1, code);
    game.KeyUp(game.Tick() + 2, code);
    RunTicks(game, 2);
}

Villain& VillainOf(Investigation& game) {
    return dynamic_cast<Villain&>(*game.VillainPerson()->behavior);
}

bool Played(const Scenario& game, const std::string& asset, int voice) {
    for (const auto& event : game.Sounds()) {
        if (event.kind == AudioEvent::Kind::kPlay && event.name == asset && event.voice == voice) {
            return true;
        }
    }
    return false;
}

bool Drew(const std::vector<platform::headless::DrawCall>& frame, const std::string& picture) {
    for (const auto& call : frame) {
        for (const auto& quad : call.quads) {
            if (quad.picture == picture) {
                return true;
            }
        }
    }
    return false;
}

// The line on the hint bar or the next to come.
bool HintShownOrNext(const HintQueue& hints, const std::u16string& text) {
    return (!hints.hidden && hints.current == text) ||
           (!hints.waiting.empty() && hints.waiting.front() == text);
}

// Every way the villain can be described, gathered by asking often enough.
std::set<std::u16string> Looks(Character& person) {
    std::set<std::u16string> looks;
    for (int i = 0; i < 200; ++i) {
        looks.insert(u"He has " + person.Describe());
    }
    return looks;
}

// Moves the view as far as the map allows from a world point.
void LookAwayFrom(ACamera& camera, float x, float y) {
    camera.SetX(x > 0 ? -1e6f : 1e6f);
    camera.SetY(y > 0 ? -1e6f : 1e6f);
}

// The spawn point farthest from the middle of the city, where the view starts.
AVector2d FarCorner(const Investigation& game) {
    AVector2d far;
    for (const auto& point : game.SpawnPoints()) {
        if (std::fabs(point.x) + std::fabs(point.y) > std::fabs(far.x) + std::fabs(far.y)) {
            far = point;
        }
    }
    return far;
}

// The bubbles and their text share a texture page with the people, whether
// the city was entered from the menu or straight away, so the batches of a
// frame with the whole crowd in view do not grow as more people talk.
TEST_F(ScenarioTest, AFramesBatchesDoNotGrowWithSpeech) {
    for (const bool throughMenu : {true, false}) {
        Scenario& game = Start();
        if (throughMenu) {
            Play(game);
        } else {
            game.At(1, [&] { game.Game().SetScene(0); });
            for (int tick = 1; tick < 100 && !game.InPlay(); ++tick) {
                game.RunToTick(tick);
            }
            ASSERT_TRUE(game.InPlay());
        }
        Investigation& city = *game.InPlay();
        std::vector<AVector2d> inView;
        for (const auto& point : city.SpawnPoints()) {
            if (city.Camera()->IsVisible(ARectangle(point.x, point.y, 20, 30))) {
                inView.push_back(point);
            }
        }
        ASSERT_FALSE(inView.empty());
        const auto& people = city.GetCrowd()->people;
        for (std::size_t i = 0; i < people.size(); ++i) {
            people[i]->position->x = inView[i % inView.size()].x;
            people[i]->position->y = inView[i % inView.size()].y;
        }
        people[0]->Say(u"He wore a hat", 0xFFFF00, true);
        RunTicks(game, 1);
        const int oneTalking = game.Device().graphics.LastFrameBatches();
        for (std::size_t i = 1; i < 5; ++i) {
            people[i * 5]->Say(u"He wore a hat", 0xFFFF00, true);
        }
        RunTicks(game, 1);
        EXPECT_EQ(game.Device().graphics.LastFrameBatches(), oneTalking)
            << (throughMenu ? "through the menu" : "straight into the city");
    }
}

// The victims count and the clock sit on a dark plate, drawn before them
// and under all of their text, dark enough that white text on it reads at
// 4.5:1 (the usual threshold) even where the ground is white.
TEST_F(ScenarioTest, TheReadOutsReadOnAnyGround) {
    Scenario& game = Start();
    Play(game);
    const HeadsUp& hud = game.InPlay()->Display();
    const auto& layer = game.InPlay()->City()->layers.back()->drawables;
    const auto at = [&layer](const std::shared_ptr<ADrawable>& drawable) {
        return std::find(layer.begin(), layer.end(), drawable) - layer.begin();
    };
    const ARectangle& plate = *hud.readoutPlate->position;
    for (const auto& label : {hud.victimsLabel, hud.clockLabel}) {
        EXPECT_LT(at(hud.readoutPlate), at(label));
        const ARectangle& text = *label->position;
        EXPECT_LE(plate.Left(), text.Left());
        EXPECT_GE(plate.Right(), text.Right());
        EXPECT_LE(plate.Top(), std::max(text.Top(), 0.0f));
        EXPECT_GE(plate.Bottom(), text.Bottom() + 2);
    }
    // White ground darkened by the plate, in sRGB as the blending does it.
    const double ground = (1 - hud.readoutPlate->alpha) * 255 / 255.0;
    const double linear =
        ground <= 0.04045 ? ground / 12.92 : std::pow((ground + 0.055) / 1.055, 2.4);
    EXPECT_GE(1.05 / (linear + 0.05), 4.5);
}

TEST_F(ScenarioTest, TheVillainKillsOnlyWhenNeitherHeNorHisVictimIsInView) {
    Scenario& game = Start();
    Play(game);
    Investigation& g = *game.InPlay();
    auto& villain = *g.VillainPerson();
    auto victim = g.GetCrowd()->people[1];
    villain.position->x = victim->position->x;
    villain.position->y = victim->position->y;
    VillainOf(g).SetTarget(victim);
    // The player follows the victim, so the view keeps both in sight.
    g.Camera()->SetX(victim->position->x);
    g.Camera()->SetY(victim->position->y);
    g.SetTarget(victim);
    for (int second = 0; second < 30; ++second) {
        RunTicks(game, 30);
        ASSERT_EQ(g.Victims(), 0) << "killed in view after " << second << " s";
    }
    EXPECT_LT(villain.DistanceToFollowed(), 200);

    // Nobody watching: he strikes (his victim, or a closer one he switched
    // to), and at that moment neither was in view.
    g.SetTarget(nullptr);
    LookAwayFrom(*g.Camera(), victim->position->x, victim->position->y);
    std::shared_ptr<Character> body;
    for (int tick = 0; tick < 600 && !body; ++tick) {
        const ACamera seen = *g.Camera();
        RunTicks(game, 1);
        for (const auto& person : g.GetCrowd()->people) {
            if (person->IsDead()) {
                body = person;
                EXPECT_FALSE(seen.IsVisible(*person->position));
                EXPECT_FALSE(seen.IsVisible(*villain.position));
            }
        }
    }
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(g.Victims(), 1);
    // The marker goes to the body, which cannot be accused with the button.
    EXPECT_EQ(g.Target(), body);
    EXPECT_FALSE(g.Display().accuseButton->visible);
    EXPECT_FALSE(g.Display().accuseButton->active);
    // The view travels to the body, and once there the body is let go.
    for (int tick = 0; tick < 300 && g.Target(); ++tick) {
        RunTicks(game, 1);
    }
    EXPECT_EQ(g.Target(), nullptr);
    EXPECT_TRUE(g.Camera()->IsVisible(*body->position));
    // The sting is an effect: heard with the music muted, and the music goes on.
    EXPECT_TRUE(Played(game, "terror.wav", 0));
}

TEST_F(ScenarioTest, AMurderIsCountedMarkedAnnouncedAndWitnessedByThoseNearby) {
    Scenario& game = Start();
    Play(game);
    Investigation& g = *game.InPlay();
    auto& people = g.GetCrowd()->people;
    auto victim = people[5];
    // The crime out of view, and people placed around it, inside and just
    // outside the 300-pixel square.
    const AVector2d body = FarCorner(g);
    LookAwayFrom(*g.Camera(), body.x, body.y);
    victim->position->x = body.x;
    victim->position->y = body.y;
    g.VillainPerson()->position->x = body.x;
    g.VillainPerson()->position->y = body.y + 20;
    VillainOf(g).SetTarget(victim);
    const float offsets[][2] = {{100, 100}, {-300, 300}, {0, -250},  {301, 0},
                                {0, 310},   {-200, -50}, {250, 250}, {-301, -301}};
    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        people[i + 1 < 5 ? i + 1 : i + 2]->position->x = body.x + offsets[i][0];
        people[i + 1 < 5 ? i + 1 : i + 2]->position->y = body.y + offsets[i][1];
    }
    std::vector<bool> inRange;
    for (const auto& person : people) {
        inRange.push_back(std::fabs(person->position->x - body.x) <= 300 &&
                          std::fabs(person->position->y - body.y) <= 300);
    }
    const std::size_t drawablesBefore = g.ObjectsLayer()->drawables.size();

    RunTicks(game, 1);
    ASSERT_TRUE(victim->IsDead());
    EXPECT_EQ(g.Victims(), 1);
    EXPECT_EQ(g.Display().victimsLabel->GetText(), u"VICTIMS: 1");

    // A mark under everybody, at the body.
    ASSERT_EQ(g.ObjectsLayer()->drawables.size(), drawablesBefore + 1);
    const auto mark = g.ObjectsLayer()->drawables.front();
    EXPECT_NE(std::dynamic_pointer_cast<ASprite>(mark), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Character>(mark), nullptr);
    EXPECT_EQ(mark->position->x, body.x);
    EXPECT_EQ(mark->position->y, body.y);

    // The announcement pushes the introduction aside.
    const std::u16string announcements[] = {
        u"THERE'S BEEN A MURDER IN THE CITY!",
        u"IT'S THE MURDERER! HE KILLED SOMEONE! QUICK, FIND HIM!",
        u"THE KILLER HAS STRUCK AGAIN! MOVE!",
        u"ANOTHER MURDER! LOOK FOR WITNESSES!",
        u"SOMEONE HAS BEEN KILLED! DON'T LET THE ASSASSIN ESCAPE!",
    };
    int announced = 0;
    for (const auto& text : announcements) {
        announced += HintShownOrNext(g.Hints(), text) ? 1 : 0;
    }
    EXPECT_EQ(announced, 1);
    EXPECT_LE(g.Hints().waiting.size(), 1u);

    // Everybody in the square flees, the villain and the victim included;
    // the two or three living nearest the body, never the villain, describe
    // him, and each clue goes into the notebook at the time of the murder.
    const auto looks = Looks(*g.VillainPerson());
    std::vector<std::size_t> qualifying;
    std::vector<std::size_t> reporters;
    for (std::size_t i = 0; i < people.size(); ++i) {
        EXPECT_EQ(people[i]->IsFleeing(), inRange[i]) << i;
        if (inRange[i] && people[i] != g.VillainPerson() && !people[i]->IsDead()) {
            qualifying.push_back(i);
        }
        if (people[i]->speech.starts_with(u"He has ")) {
            reporters.push_back(i);
            EXPECT_EQ(people[i]->speechColor, 0xFFFF00) << i;
            EXPECT_TRUE(looks.contains(people[i]->speech)) << i;
            EXPECT_GT(people[i]->speechTime, 9000) << i;
        }
    }
    ASSERT_GE(qualifying.size(), 4u);
    ASSERT_TRUE(reporters.size() == 2 || reporters.size() == 3) << reporters.size();
    const auto away = [&](std::size_t i) {
        return std::hypot(people[i]->position->x - body.x, people[i]->position->y - body.y);
    };
    std::stable_sort(qualifying.begin(), qualifying.end(),
                     [&](std::size_t a, std::size_t b) { return away(a) < away(b); });
    std::vector<std::size_t> nearest(qualifying.begin(), qualifying.begin() + reporters.size());
    std::sort(nearest.begin(), nearest.end());
    EXPECT_EQ(reporters, nearest);
    const auto& notes = g.Notebook().entries;
    ASSERT_EQ(notes.size(), reporters.size());
    for (std::size_t n = 0; n < notes.size(); ++n) {
        // Said during the tick just run, before its time was counted.
        EXPECT_GE(notes[n].playTimeMs, g.PlayTimeMs() - 34) << n;
        EXPECT_LE(notes[n].playTimeMs, g.PlayTimeMs()) << n;
        EXPECT_TRUE(looks.contains(notes[n].clue)) << n;
    }
    std::multiset<std::u16string> said;
    std::multiset<std::u16string> noted;
    for (std::size_t n = 0; n < notes.size(); ++n) {
        said.insert(people[reporters[n]]->speech);
        noted.insert(notes[n].clue);
    }
    EXPECT_EQ(said, noted);
    EXPECT_EQ(g.Notebook().Lines().front(),
              ClockText(notes.front().playTimeMs) + u" " + notes.front().clue);

    // The reporters stay six seconds, everybody flees for four, then wanders again.
    RunTicks(game, (6 + 4) * 30 + 2);
    for (const auto& person : people) {
        EXPECT_TRUE(person->IsDead() || !person->IsFleeing());
    }
    // The mark stays for the rest of the game, under everybody.
    EXPECT_EQ(g.ObjectsLayer()->drawables.front(), mark);
}

TEST_F(ScenarioTest, ThreeWrongAccusationsEndTheGameAndAClickAfterASecondLeaves) {
    Scenario& game = Start();
    Play(game);
    Investigation& g = *game.InPlay();
    auto innocent = g.GetCrowd()->people[1];
    const std::set<std::u16string> replies(AccusationReplies().begin(), AccusationReplies().end());
    // Space with nobody marked accuses nobody.
    Tap(game, platform::key::kSpace);
    EXPECT_EQ(g.Display().lifeIcons.size(), 3u);
    for (int chance = 3; chance >= 1; --chance) {
        game.Device().audio.ClearEvents();
        const auto icon = g.Display().lifeIcons.back();
        g.SetTarget(innocent);
        EXPECT_TRUE(g.Display().accuseButton->visible);
        Tap(game, platform::key::kSpace);
        EXPECT_TRUE(HintShownOrNext(g.Hints(), u"SORRY, But He is not the killer!"));
        EXPECT_TRUE(replies.contains(innocent->speech)) << chance;
        EXPECT_EQ(innocent->speechColor, 0x00FFFF);
        EXPECT_EQ(g.Display().lifeIcons.size(), static_cast<std::size_t>(chance - 1));
        EXPECT_EQ(icon->CurrentAnimation(), u"lose");
        EXPECT_TRUE(Played(game, "loselife.wav", 1));
        if (chance > 1) {
            EXPECT_EQ(g.State(), GameTest::kPlaying);
        }
    }
    EXPECT_EQ(g.State(), GameTest::kLost);
    EXPECT_EQ(g.Target(), nullptr);
    EXPECT_EQ(g.VillainPerson()->BehaviorName(), u"sheep");
    EXPECT_TRUE(Played(game, "loser.wav", platform::Audio::kMusicVoice));
    RunTicks(game, 1);
    EXPECT_TRUE(Drew(game.Frame(), "gameoverscreen.png"));

    // Everything of this game must go with it: nothing holds on to it.
    const std::weak_ptr<ATiledScene> city = g.City();
    const std::weak_ptr<Crowd> crowd = g.GetCrowd();
    std::vector<std::weak_ptr<Character>> people(g.GetCrowd()->people.begin(),
                                                 g.GetCrowd()->people.end());
    innocent = nullptr;

    // A click within a second of the end does nothing; the next one leaves.
    const int end = game.Tick();
    game.Click(end + 20, 400, 200);
    game.RunToTick(end + 25);
    EXPECT_EQ(game.Game().sceneId, 0);
    game.Click(end + 35, 400, 200);
    game.RunToTick(end + 40);
    EXPECT_EQ(game.Game().sceneId, 1);
    EXPECT_EQ(game.Game().investigation, nullptr);
    EXPECT_TRUE(city.expired());
    EXPECT_TRUE(crowd.expired());
    for (const auto& person : people) {
        EXPECT_TRUE(person.expired());
    }
}

TEST_F(ScenarioTest, CatchingTheVillainAfterAMinuteScoresByVictimsAndTimeAndKeepsTheHighScore) {
    Scenario& game = Start();
    Play(game);
    Investigation& g = *game.InPlay();
    // Followed by the view from the start, he never gets to kill.
    g.SetTarget(g.VillainPerson());
    // Accused on the tick that brings play time to about a minute (the
    // loop's ticks do not land on 60 000 ms exactly).
    while (g.PlayTimeMs() + game.Game().GetDelta() < 60000) {
        RunTicks(game, 1);
    }
    game.KeyDown(game.Tick() + 1, platform::key::kSpace);
    RunTicks(game, 1);
    const int played = g.PlayTimeMs();
    ASSERT_GE(played, 60000);
    ASSERT_LE(played, 60034);
    EXPECT_EQ(g.Victims(), 0);
    EXPECT_EQ(g.State(), GameTest::kWon);
    // 84999 at 60 000 ms exactly.
    const int score = 114999 - played / 2;
    EXPECT_EQ(g.Score(), score);
    EXPECT_FALSE(g.VillainPerson()->active);
    EXPECT_EQ(g.Target(), nullptr);
    EXPECT_TRUE(HintShownOrNext(g.Hints(), u"CONGRATULATIONS! YOU GOT HIM!"));
    EXPECT_TRUE(Played(game, "whistle.wav", platform::Audio::kMusicVoice));

    RunTicks(game, 1);
    EXPECT_TRUE(Drew(game.Frame(), "victoryscreen.png"));
    std::ifstream saved(stateFile);
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_EQ(text.str(), "highscore$$" + std::to_string(score) + "||mutedBgMusic$$0||mutedFx$$0");

    // The clock stopped with the game, and the caught villain stands still.
    const float x = g.VillainPerson()->position->x;
    const float y = g.VillainPerson()->position->y;
    RunTicks(game, 60);
    EXPECT_EQ(g.PlayTimeMs(), played);
    EXPECT_EQ(g.VillainPerson()->position->x, x);
    EXPECT_EQ(g.VillainPerson()->position->y, y);
}

TEST_F(ScenarioTest, PausingForAMinuteLeavesTheClockAndThePeopleWhereTheyWere) {
    Scenario& game = Start();
    Play(game);
    Investigation& g = *game.InPlay();
    RunTicks(game, 90);
    Tap(game, platform::key::kP);
    ASSERT_TRUE(g.Paused());
    const int played = g.PlayTimeMs();
    const std::u16string clock = g.Display().clockLabel->GetText();
    std::vector<AVector2d> places;
    for (const auto& person : g.GetCrowd()->people) {
        places.emplace_back(person->position->x, person->position->y);
    }
    RunTicks(game, 60 * 30);
    EXPECT_EQ(g.PlayTimeMs(), played);
    EXPECT_EQ(g.Display().clockLabel->GetText(), clock);
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(g.GetCrowd()->people[i]->position->x, places[i].x) << i;
        EXPECT_EQ(g.GetCrowd()->people[i]->position->y, places[i].y) << i;
    }
    // Resumed, the clock goes on from where it stood, by one tick at a time.
    Tap(game, platform::key::kP);
    EXPECT_FALSE(g.Paused());
    EXPECT_GT(g.PlayTimeMs(), played);
    EXPECT_LE(g.PlayTimeMs(), played + 2 * 34);
}

// The index of the first quad of `picture` in the frame from quad `from` on,
// counting every quad in drawing order; -1 when there is none.
int DrawnAt(const std::vector<platform::headless::DrawCall>& frame, const std::string& picture,
            int from = 0) {
    int index = 0;
    for (const auto& call : frame) {
        for (const auto& quad : call.quads) {
            if (quad.picture == picture && index >= from) {
                return index;
            }
            ++index;
        }
    }
    return -1;
}

bool DimsTheScreen(const std::vector<platform::headless::DrawCall>& frame) {
    for (const auto& call : frame) {
        for (const auto& quad : call.quads) {
            if (quad.picture.empty() && quad.Left() <= 0 && quad.Top() <= 0 &&
                quad.Right() >= 800 && quad.Bottom() >= 480 &&
                quad.red + quad.green + quad.blue == 0) {
                return true;
            }
        }
    }
    return false;
}

// What the screen says of the game's state: a paused game dims and says so,
// a lost game shows the villain in the city after its picture, a won game
// shows its hint over the victory picture, and neither end shows a button.
TEST_F(ScenarioTest, PauseAndTheEndsShowWhatIsGoingOn) {
    Scenario& game = Start();
    Play(game);
    Investigation& g = *game.InPlay();
    RunTicks(game, 2);
    EXPECT_FALSE(DimsTheScreen(game.Frame()));
    Tap(game, platform::key::kP);
    EXPECT_TRUE(DimsTheScreen(game.Frame()));
    Tap(game, platform::key::kP);
    EXPECT_FALSE(DimsTheScreen(game.Frame()));

    for (int chance = 0; chance < 3; ++chance) {
        g.LoseLife();
    }
    ASSERT_EQ(g.State(), GameTest::kLost);
    RunTicks(game, 1);
    EXPECT_GE(DrawnAt(game.Frame(), "gameoverscreen.png"), 0);
    EXPECT_LT(DrawnAt(game.Frame(), "button_disabled.png"), 0);
    RunTicks(game, EndScreens::kGameOverTime / 33 + 30);
    EXPECT_LT(DrawnAt(game.Frame(), "gameoverscreen.png"), 0);
    EXPECT_TRUE(DimsTheScreen(game.Frame()));
    EXPECT_TRUE(g.Camera()->IsVisible(*g.VillainPerson()->position));

    Scenario& again = Start();
    Play(again);
    Investigation& won = *again.InPlay();
    won.SetTarget(won.VillainPerson());
    won.Accuse();
    ASSERT_EQ(won.State(), GameTest::kWon);
    RunTicks(again, 10);
    const int picture = DrawnAt(again.Frame(), "victoryscreen.png");
    ASSERT_GE(picture, 0);
    // The hint is written over the picture.
    EXPECT_GT(DrawnAt(again.Frame(), "twcen.png", picture), picture);
    EXPECT_LT(DrawnAt(again.Frame(), "button_disabled.png"), 0);
    EXPECT_LT(DrawnAt(again.Frame(), "button.png"), 0);
}

// The pause caption sits apart: bubbles said right in the middle of the view
// make room for it, and each still points at its speaker.
TEST_F(ScenarioTest, BubblesMakeRoomForThePauseCaption) {
    Scenario& game = Start();
    Play(game);
    Investigation& g = *game.InPlay();
    const auto& people = g.GetCrowd()->people;
    for (int i = 0; i < 4; ++i) {
        Character& speaker = *people[static_cast<std::size_t>(i + 1)];
        speaker.position->x = g.Camera()->ViewX() - 150 + 100.0f * static_cast<float>(i);
        speaker.position->y = g.Camera()->ViewY() + 60 + 20.0f * static_cast<float>(i % 2);
        speaker.Say(u"He has red pants", 0xFFFF00, true);
    }
    RunTicks(game, 2);
    Tap(game, platform::key::kP);
    ASSERT_TRUE(g.Paused());
    const std::vector<DrawnBubble> bubbles = ReadBubbles(game.Frame(), *defaultFont);
    ASSERT_EQ(bubbles.size(), 4u);
    const float top = 240 - 30 - static_cast<float>(scoreFont->GetHeight()) / 2;
    const float bottom = 240 + 20 + static_cast<float>(defaultFont->GetHeight()) / 2;
    const float half =
        defaultFont->TextWidth(u"Press P or START to go on, ESCAPE or BACK to leave to the menu") /
        2;
    for (const DrawnBubble& bubble : bubbles) {
        EXPECT_FALSE(bubble.Overlaps(400 - half, top, 400 + half, bottom))
            << bubble.left << "," << bubble.top;
    }
}

TEST_F(ScenarioTest, ClicksMarkPeopleButNeverFromTheBottomBarAndKeysScrollOneWay) {
    Scenario& game = Start();
    Play(game);
    Investigation& g = *game.InPlay();
    // Somebody in view, clicked on the middle of his figure.
    std::shared_ptr<Character> person;
    AVector2d onScreen;
    for (const auto& candidate : g.GetCrowd()->people) {
        g.Camera()->WorldToScreen(*candidate->position, onScreen);
        if (onScreen.x > 50 && onScreen.x < 750 && onScreen.y > 80 && onScreen.y < 380 &&
            g.GetCrowd()->PersonAt(*candidate->position) == candidate) {
            person = candidate;
            break;
        }
    }
    ASSERT_NE(person, nullptr);
    game.At(game.Tick() + 1, [&] {
        // Where he is now, just before the tick that sees the click.
        g.Camera()->WorldToScreen(*person->position, onScreen);
        game.Device().input.MoveMouse(onScreen.x, onScreen.y);
        game.Device().input.Press(platform::key::kMouseLeft);
    });
    game.KeyUp(game.Tick() + 2, platform::key::kMouseLeft);
    RunTicks(game, 2);
    EXPECT_EQ(g.Target(), person);
    EXPECT_TRUE(g.Display().accuseButton->visible);
    RunTicks(game, 1);
    EXPECT_TRUE(Drew(game.Frame(), "target.png"));

    // The bottom bar (hint bar and button) never changes the target.
    game.Click(game.Tick() + 1, 100, 480 - 51);
    RunTicks(game, 2);
    EXPECT_EQ(g.Target(), person);
    // A click on nobody (not even near somebody) clears it.
    AVector2d nobody;
    AVector2d world;
    for (float y = 100; y < 400 && nobody.x == 0; y += 7) {
        for (float x = 20; x < 780 && nobody.x == 0; x += 7) {
            g.Camera()->ScreenToWorld(AVector2d(x, y), world);
            if (!g.GetCrowd()->PersonNear(world, 40)) {
                nobody = AVector2d(x, y);
            }
        }
    }
    ASSERT_NE(nobody.x, 0);
    game.Click(game.Tick() + 1, nobody.x, nobody.y);
    RunTicks(game, 2);
    EXPECT_EQ(g.Target(), nullptr);
    EXPECT_FALSE(g.Display().accuseButton->visible);

    // W and D held together scroll only up.
    g.SetTarget(nullptr);
    g.Camera()->SetX(0);
    g.Camera()->SetY(0);
    game.KeyDown(game.Tick() + 1, platform::key::kW);
    game.KeyDown(game.Tick() + 1, platform::key::kD);
    RunTicks(game, 5);
    EXPECT_EQ(g.Camera()->ViewX(), 0);
    EXPECT_EQ(g.Camera()->ViewY(), -100);
}

// A seed is a whole game: the same people in the same clothes on the same
// spots, and the same villain. The game's integration test relies on seed 7
// starting him at the far left, away from the view it scrolls right to.
TEST_F(ScenarioTest, TheSameSeedGivesTheSameGame) {
    const auto people = [&](std::uint32_t seed) {
        Scenario& game = Start(seed);
        Play(game);
        std::vector<std::u16string> looks;
        for (const auto& person : game.InPlay()->GetCrowd()->people) {
            looks.push_back(person->bodyPicture + person->hat.picture + person->shirt.picture +
                            person->pants.picture + u" " + ColorName(person->hat.color) + u" " +
                            ColorName(person->shirt.color) + u" " + ColorName(person->pants.color) +
                            u" " + Decimal(person->position->x) + u" " +
                            Decimal(person->position->y));
        }
        if (seed == 7) {
            EXPECT_LT(game.InPlay()->VillainPerson()->position->x, -900);
        }
        return looks;
    };
    const auto first = people(7);
    EXPECT_EQ(people(7), first);
    EXPECT_NE(people(8), first);
}

TEST(ClockText, MinutesAndSecondsOfPlay) {
    const struct {
        int ms;
        std::u16string text;
    } cases[] = {
        {0, u"00:00"},      {65000, u"01:05"},  {599999, u"09:59"},
        {600000, u"10:00"}, {754000, u"12:34"}, {6000000, u"100:00"},
    };
    for (const auto& [ms, text] : cases) {
        EXPECT_EQ(ClockText(ms), text) << ms;
    }
}

}  // namespace

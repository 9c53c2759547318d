// The case as an idle player sees it: who reports a murder, whether the
// clues can be read in the view the game travels to, and whether the
// notebook keeps them. Every figure is read from the recorded frames.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frames.h"
#include "framework/acamera.h"
#include "framework/afont.h"
#include "framework/arectangle.h"
#include "game/casenotebook.h"
#include "game/character.h"
#include "game/crowd.h"
#include "platform/input.h"
#include "scenario.h"

namespace {

constexpr int kTicksPerSecond = 30;
// The clue must stay readable this long.
constexpr int kReadableTicks = 3 * kTicksPerSecond;
constexpr float kViewWidth = 800;
constexpr float kViewHeight = 430;

void Play(Scenario& game) {
    game.Click(5, 700, 274);
    for (int tick = 5; tick < 100 && !game.InPlay(); ++tick) {
        game.RunToTick(tick);
    }
    ASSERT_TRUE(game.InPlay());
}

bool IsClue(const Character& person) {
    return person.speech.starts_with(u"He has ");
}

// One murder as the idle player lived it.
struct Murder {
    int tick = 0;
    // Living people other than the villain within the witnesses' square.
    int qualifying = 0;
    // Who said a clue at the murder, with what.
    std::vector<std::pair<const Character*, std::u16string>> reporters;
    bool bodySpoke = false;
    // What the notebook took down at the murder, and at what time of play.
    std::vector<CaseNotebook::Entry> noted;
    int playTimeMs = 0;
    // Per reporter, the frames in which that clue was drawn whole in the view.
    std::vector<int> framesSeen;
};

int Seen(const Murder& murder) {
    int seen = 0;
    for (const int frames : murder.framesSeen) {
        seen += frames >= kReadableTicks ? 1 : 0;
    }
    return seen;
}

// Plays with the player idle until three murders have been watched for
// twelve seconds each (or four minutes have passed).
std::vector<Murder> WatchThreeMurders(Scenario& game) {
    Investigation& g = *game.InPlay();
    std::vector<Murder> murders;
    std::map<const Character*, std::u16string> said;
    const int last = game.Tick() + 4 * 60 * kTicksPerSecond;
    while (game.Tick() < last) {
        const int victimsBefore = g.Victims();
        const std::size_t notesBefore = g.Notebook().entries.size();
        const int playTimeBefore = g.PlayTimeMs();
        std::vector<bool> deadBefore;
        for (const auto& person : g.GetCrowd()->people) {
            deadBefore.push_back(person->IsDead());
        }
        game.RunToTick(game.Tick() + 1);
        if (g.Victims() > victimsBefore && murders.size() < 3) {
            Murder murder;
            murder.tick = game.Tick();
            const Character* body = nullptr;
            for (std::size_t i = 0; i < g.GetCrowd()->people.size(); ++i) {
                if (g.GetCrowd()->people[i]->IsDead() && !deadBefore[i]) {
                    body = g.GetCrowd()->people[i].get();
                }
            }
            for (const auto& person : g.GetCrowd()->people) {
                if (!person->IsDead() && person != g.VillainPerson() &&
                    std::fabs(person->position->x - body->position->x) <= 300 &&
                    std::fabs(person->position->y - body->position->y) <= 300) {
                    ++murder.qualifying;
                }
                if (IsClue(*person) && person->speechTime > 10000 - 100) {
                    murder.reporters.emplace_back(person.get(), person->speech);
                    murder.bodySpoke = murder.bodySpoke || person->IsDead();
                }
            }
            murder.framesSeen.assign(murder.reporters.size(), 0);
            murder.noted.assign(g.Notebook().entries.begin() + static_cast<long>(notesBefore),
                                g.Notebook().entries.end());
            murder.playTimeMs = playTimeBefore;
            murders.push_back(murder);
        }
        // The clues of the latest murder drawn whole in this frame; the same
        // words said twice count once for each bubble that shows them.
        if (murders.empty()) {
            continue;
        }
        Murder& latest = murders.back();
        if (game.Tick() - latest.tick > 12 * kTicksPerSecond) {
            if (murders.size() == 3) {
                break;
            }
            continue;
        }
        std::map<std::u16string, int> shown;
        for (const DrawnBubble& bubble : ReadBubbles(game.Frame(), *defaultFont)) {
            if (bubble.WholeWithin(kViewWidth, kViewHeight) && bubble.blue == 0) {
                ++shown[bubble.text];
            }
        }
        std::map<std::u16string, int> counted;
        for (std::size_t r = 0; r < latest.reporters.size(); ++r) {
            const std::u16string text = WithoutBlanks(latest.reporters[r].second);
            if (++counted[text] <= shown[text]) {
                ++latest.framesSeen[r];
            }
        }
    }
    return murders;
}

// Seeds whose games go different ways; each is a test of its own, so that
// they run side by side.
class IdlePlayer : public ScenarioTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(IdlePlayer, ReadsTwoLivingWitnessesCluesAtEachOfTheFirstThreeMurders) {
    const std::uint32_t seed = GetParam();
    Scenario& game = Start(seed);
    Play(game);
    const std::vector<Murder> murders = WatchThreeMurders(game);
    ASSERT_EQ(murders.size(), 3u) << "seed " << seed;
    for (std::size_t m = 0; m < murders.size(); ++m) {
        const Murder& murder = murders[m];
        std::string frames;
        for (const int seen : murder.framesSeen) {
            frames += " " + std::to_string(seen);
        }
        std::printf(
            "seed %u murder %zu: %d qualify, %zu reported, %d readable for 3 s;"
            " frames:%s%s\n",
            seed, m + 1, murder.qualifying, murder.reporters.size(), Seen(murder), frames.c_str(),
            murder.bodySpoke ? " (a body spoke)" : "");
        EXPECT_FALSE(murder.bodySpoke) << "seed " << seed << " murder " << m + 1;
        // Every clue said is in the notes, at the time it was said.
        std::multiset<std::u16string> said;
        std::multiset<std::u16string> noted;
        for (const auto& [witness, clue] : murder.reporters) {
            said.insert(clue);
        }
        for (const CaseNotebook::Entry& entry : murder.noted) {
            noted.insert(entry.clue);
            EXPECT_EQ(entry.playTimeMs, murder.playTimeMs) << "seed " << seed;
        }
        EXPECT_EQ(said, noted) << "seed " << seed << " murder " << m + 1;
        EXPECT_GE(Seen(murder), std::min(2, murder.qualifying))
            << "seed " << seed << " murder " << m + 1;
    }
    // The notes belong to the game: the next one starts with none.
    ASSERT_FALSE(game.InPlay()->Notebook().entries.empty());
    game.KeyDown(game.Tick() + 1, platform::key::kEscape);
    game.KeyUp(game.Tick() + 2, platform::key::kEscape);
    game.RunToTick(game.Tick() + 10);
    ASSERT_EQ(game.InPlay(), nullptr);
    const int menu = game.Tick();
    game.Click(menu + 1, 700, 274);
    for (int tick = menu + 2; tick < menu + 100 && !game.InPlay(); ++tick) {
        game.RunToTick(tick);
    }
    ASSERT_NE(game.InPlay(), nullptr);
    EXPECT_TRUE(game.InPlay()->Notebook().entries.empty());
}

// In every frame of the first three murders' twelve seconds, the bubbles
// lie apart: none on another (so no remark ever hides a clue), none under the
// case notes, a victim card or the heads-up strip at the top of the view.
TEST_P(IdlePlayer, SeesEveryBubbleApartFromTheOthersTheNotesTheCardsAndTheHud) {
    const std::uint32_t seed = GetParam();
    Scenario& game = Start(seed);
    Play(game);
    Investigation& g = *game.InPlay();
    constexpr float kHeadsUpStrip = 56;
    int murders = 0;
    int lastMurder = 0;
    int checkedFrames = 0;
    const int last = game.Tick() + 4 * 60 * kTicksPerSecond;
    while (game.Tick() < last) {
        const int victimsBefore = g.Victims();
        game.RunToTick(game.Tick() + 1);
        if (g.Victims() > victimsBefore) {
            ++murders;
            lastMurder = game.Tick();
        }
        if (murders == 0 || game.Tick() - lastMurder > 12 * kTicksPerSecond) {
            if (murders >= 3) {
                break;
            }
            continue;
        }
        ++checkedFrames;
        const std::vector<DrawnBubble> bubbles = ReadBubbles(game.Frame(), *defaultFont);
        std::vector<platform::headless::Quad> cards;
        for (const auto& call : game.Frame()) {
            for (const auto& quad : call.quads) {
                if (quad.picture == "victimcard.png") {
                    cards.push_back(quad);
                }
            }
        }
        const ARectangle notes = g.Notebook().Panel(kViewHeight);
        const std::string where =
            "seed " + std::to_string(seed) + " tick " + std::to_string(game.Tick());
        for (std::size_t i = 0; i < bubbles.size(); ++i) {
            const DrawnBubble& bubble = bubbles[i];
            const std::string text(bubble.text.begin(), bubble.text.end());
            EXPECT_GE(bubble.top, kHeadsUpStrip - 0.5f) << where << " " << text;
            EXPECT_FALSE(bubble.Overlaps(notes.Left(), notes.Top(), notes.Right(), notes.Bottom()))
                << where << " under the notes: " << text;
            for (const auto& card : cards) {
                EXPECT_FALSE(bubble.Overlaps(card.Left(), card.Top(), card.Right(), card.Bottom()))
                    << where << " on a card: " << text;
            }
            for (std::size_t j = i + 1; j < bubbles.size(); ++j) {
                const DrawnBubble& other = bubbles[j];
                EXPECT_FALSE(bubble.Overlaps(other.left, other.top, other.right, other.bottom))
                    << where << ": " << text << " / "
                    << std::string(other.text.begin(), other.text.end());
            }
        }
    }
    EXPECT_EQ(murders, 3) << "seed " << seed;
    EXPECT_GT(checkedFrames, 3 * 11 * kTicksPerSecond) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, IdlePlayer,
                         ::testing::Values(1u, 2u, 3u, 7u, 11u, 1234u, 2024u, 99u));

}  // namespace

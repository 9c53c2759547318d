// Each difficulty's numbers as an idle player meets them in play: the
// chances shown, the villain's rest between murders and how many witnesses
// report each one; and the high score and replay that go with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game/caserules.h"
#include "game/investigation.h"
#include "scenario.h"

namespace {

// Long enough for a few murders at any pace.
constexpr int kTicks = 150 * 30;

struct Played {
    int chances = 0;
    std::vector<int> murderTimes;      // of play, in ms
    std::vector<std::size_t> reports;  // clues noted at each murder
};

class DifficultyTest : public ScenarioTest {
  protected:
    Played Play(const std::string& saved) {
        std::ofstream(stateFile, std::ios::binary) << saved;
        Scenario& game = Start();
        game.Click(5, 700, 274);
        int tick = 5;
        for (; tick < 200 && !game.InPlay(); ++tick) {
            game.RunToTick(tick);
        }
        EXPECT_TRUE(game.InPlay());
        Played played;
        if (!game.InPlay()) {
            return played;
        }
        played.chances = game.InPlay()->ChancesLeft();
        int victims = 0;
        std::size_t noted = 0;
        for (; tick < kTicks && game.InPlay() && game.InPlay()->IsPlaying(); ++tick) {
            game.RunToTick(tick);
            const Investigation& inPlay = *game.InPlay();
            if (inPlay.Victims() > victims) {
                victims = inPlay.Victims();
                played.murderTimes.push_back(inPlay.PlayTimeMs());
                played.reports.push_back(0);
            }
            // Witnesses report in the ticks after the murder, before the next one.
            if (!played.reports.empty()) {
                played.reports.back() += inPlay.Notebook().entries.size() - noted;
            }
            noted = inPlay.Notebook().entries.size();
        }
        return played;
    }
};

TEST_F(DifficultyTest, EachDifficultyHasItsChancesRestAndReporters) {
    const struct {
        std::string saved;
        Difficulty difficulty;
    } cases[] = {
        {"", Difficulty::kNormal},
        {"difficulty$$easy", Difficulty::kEasy},
        {"difficulty$$hard", Difficulty::kHard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        const CaseRules rules = CaseRules::For(c.difficulty);
        const Played played = Play(c.saved);
        EXPECT_EQ(played.chances, rules.chances);
        ASSERT_GE(played.murderTimes.size(), 2u);
        for (std::size_t i = 1; i < played.murderTimes.size(); ++i) {
            EXPECT_GT(played.murderTimes[i] - played.murderTimes[i - 1], rules.restMs)
                << "murder " << i;
        }
        // Never more than the difficulty lets report; the fewest when
        // enough people saw it (at least once in the game).
        EXPECT_LE(*std::max_element(played.reports.begin(), played.reports.end()),
                  static_cast<std::size_t>(rules.mostReports));
        EXPECT_GE(*std::max_element(played.reports.begin(), played.reports.end()),
                  static_cast<std::size_t>(rules.fewestReports));
    }
}

}  // namespace

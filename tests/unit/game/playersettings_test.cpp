/*
 * Tests player settings kept in the fixture's state file as key$$value pairs joined by ||.
 * ResetSavedSettings stands for the start of a new run, after which values are read from the file
 * again. The cases cover defaults for missing or broken values, reading without writing, saving in
 * key order next to keys already there, and a separate high score key per difficulty where the
 * better of two copies' scores is kept.
 */
#include "game/playersettings.h"

#include <string>

#include "game/savedsettings.h"
#include "gamestate_test.h"

namespace {

using PlayerSettings = GameStateTest;

TEST_F(PlayerSettings, ReadsOldNewAndBrokenStateTexts) {
    Bindings rebound = Bindings::Defaults();
    // Notes bound only to J; its text is what "keys$$notes=J" must read as.
    rebound.Set(Action::kNotes, {{Binding::Kind::kKey, 'J'}});
    // Volume steps default to 10; "6x", "-1", "Hard", "yes" and "nokey" each fall back to their
    // own default, while a valid value in the same text, such as highscore 5, is still read.
    const struct {
        std::string saved;
        int musicStep;
        int effectsStep;
        bool words;
        Difficulty difficulty;
        std::string keys;  // the table read, as text
        int highScore;
    } cases[] = {
        {"", 10, 10, false, Difficulty::kNormal, Bindings::Defaults().ToText(), 0},
        {"highscore$$84999||mutedBgMusic$$0||mutedFx$$0", 10, 10, false, Difficulty::kNormal,
         Bindings::Defaults().ToText(), 84999},
        {"difficulty$$hard||highscore$$5||keys$$notes=J||lookInWords$$1||mutedBgMusic$$0||"
         "mutedFx$$0||volumeFx$$0||volumeMusic$$6",
         6, 0, true, Difficulty::kHard, rebound.ToText(), 5},
        // Broken values count as the defaults, one by one.
        {"difficulty$$Hard||highscore$$5||keys$$notes=nokey||lookInWords$$yes||"
         "volumeFx$$-1||volumeMusic$$6x",
         10, 10, false, Difficulty::kNormal, Bindings::Defaults().ToText(), 5},
        {"difficulty$$||keys$$jump=J||lookInWords$$2||volumeFx$$||volumeMusic$$10", 10, 10, false,
         Difficulty::kNormal, Bindings::Defaults().ToText(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        // Resetting first makes each case read its own text instead of values cached from the
        // previous case.
        ResetSavedSettings();
        WriteSavedText(c.saved);
        EXPECT_EQ(MusicVolumeStep(), c.musicStep);
        EXPECT_EQ(EffectsVolumeStep(), c.effectsStep);
        EXPECT_EQ(LookInWords(), c.words);
        EXPECT_EQ(ChosenDifficulty(), c.difficulty);
        EXPECT_EQ(SavedBindings().ToText(), c.keys);
        // Reading writes nothing, and the high score is the file's.
        EXPECT_EQ(SavedText(), c.saved);
        EXPECT_EQ(ReadInt(u"highscore"), c.highScore);
    }
}

TEST_F(PlayerSettings, AChangedSettingIsSavedAsANewKeyInKeyOrder) {
    // "loud" is not a number and is later replaced by the saved step 4.
    WriteSavedText("highscore$$84999||mutedBgMusic$$0||mutedFx$$0||volumeMusic$$loud");
    SetChosenDifficulty(Difficulty::kEasy);
    SetLookInWords(true);
    SaveMusicVolumeStep(4);
    Bindings rebound = Bindings::Defaults();
    rebound.Set(Action::kPause, {{Binding::Kind::kKey, 'K'}});
    SaveBindings(rebound);
    EXPECT_EQ(PlayerBindings().ToText(), rebound.ToText());
    const std::string saved = SavedText();
    // Keys come out sorted, and the high score and mute flags that were already there are kept.
    EXPECT_EQ(saved, "difficulty$$easy||highscore$$84999||keys$$" + rebound.ToText() +
                         "||lookInWords$$1||mutedBgMusic$$0||mutedFx$$0||volumeMusic$$4");

    // The next run reads them all back.
    ResetSavedSettings();
    // Resetting to defaults first shows that ApplySavedBindings, not leftover state, brings back
    // the rebound table.
    SetPlayerBindings(Bindings::Defaults());
    ApplySavedBindings();
    EXPECT_EQ(PlayerBindings().ToText(), rebound.ToText());
    EXPECT_EQ(ChosenDifficulty(), Difficulty::kEasy);
    EXPECT_TRUE(LookInWords());
    EXPECT_EQ(MusicVolumeStep(), 4);
    // Restores the defaults so the bindings do not carry into later tests.
    SetPlayerBindings(Bindings::Defaults());
}

TEST_F(PlayerSettings, EachDifficultyKeepsItsOwnHighScoreAndTheBestOfTwoCopies) {
    // Normal difficulty uses the plain key; easy and hard use their own keys, highscoreEasy and
    // highscoreHard.
    EXPECT_EQ(HighScoreKey(Difficulty::kNormal), u"highscore");
    WriteSavedText("highscore$$100||highscoreHard$$900");
    WriteInt(HighScoreKey(Difficulty::kEasy), 300);
    WriteInt(HighScoreKey(Difficulty::kHard), 200);  // another copy did better
    // Easy's 300 is added as a new key, and hard keeps the file's 900 because the 200 written here
    // is lower.
    EXPECT_EQ(SavedText(), "highscore$$100||highscoreEasy$$300||highscoreHard$$900");
    EXPECT_EQ(ReadInt(HighScoreKey(Difficulty::kHard)), 900);
}

}  // namespace

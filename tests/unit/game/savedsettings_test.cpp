#include "game/savedsettings.h"

#include <algorithm>
#include <string>

#include "gamestate_test.h"

namespace {

using SavedSettings = GameStateTest;

TEST_F(SavedSettings, FirstStartCreatesTheMuteFlagsAndAWinAddsTheHighScoreInKeyOrder) {
    EXPECT_EQ(ReadInt(u"highscore"), 0);
    EXPECT_EQ(SavedText(), "");  // reading an absent number writes nothing

    EXPECT_FALSE(ReadBool(u"mutedBgMusic", false));
    EXPECT_EQ(SavedText(), "mutedBgMusic$$0");
    EXPECT_FALSE(ReadBool(u"mutedFx", false));
    EXPECT_EQ(SavedText(), "mutedBgMusic$$0||mutedFx$$0");

    WriteInt(u"highscore", 84999);
    EXPECT_EQ(SavedText(), "highscore$$84999||mutedBgMusic$$0||mutedFx$$0");

    // The next run reads the same values back.
    ResetSavedSettings();
    EXPECT_EQ(ReadInt(u"highscore"), 84999);
    EXPECT_FALSE(ReadBool(u"mutedBgMusic", true));
}

TEST_F(SavedSettings, ReadsTheStoredTextOnceAndBooleansByTheirNumber) {
    WriteSavedText("mutedBgMusic$$1||mutedFx$$0||other$$-3xyz");
    EXPECT_TRUE(ReadBool(u"mutedBgMusic", false));
    EXPECT_FALSE(ReadBool(u"mutedFx", true));
    EXPECT_TRUE(ReadBool(u"other", false));  // any number but 0

    // Loaded on first access only: a change on disk is not seen until the
    // next run; the next write keeps it and adds what this run wrote and
    // what the file lacks.
    WriteSavedText("mutedBgMusic$$0");
    EXPECT_TRUE(ReadBool(u"mutedBgMusic", false));
    WriteBool(u"mutedFx", true);
    EXPECT_EQ(SavedText(), "mutedBgMusic$$0||mutedFx$$1||other$$-3xyz");
}

TEST_F(SavedSettings, TwoCopiesOfTheGameKeepEachOthersHighScoreAndSwitches) {
    WriteSavedText("highscore$$100||mutedBgMusic$$0||mutedFx$$0");
    EXPECT_EQ(ReadInt(u"highscore"), 100);
    // Meanwhile the other copy wins with 500 and switches its effects off;
    // then the music switch is clicked here.
    WriteSavedText("highscore$$500||mutedBgMusic$$0||mutedFx$$1");
    WriteBool(u"mutedBgMusic", true);
    EXPECT_EQ(SavedText(), "highscore$$500||mutedBgMusic$$1||mutedFx$$1");
    EXPECT_EQ(ReadInt(u"highscore"), 500);     // the best of both shows here too
    EXPECT_FALSE(ReadBool(u"mutedFx", true));  // this copy's own switch stays as it plays

    // A score of this copy counts where it is the best, and only then.
    WriteSavedText("highscore$$900||mutedBgMusic$$1||mutedFx$$1");
    WriteInt(u"highscore", 700);
    EXPECT_EQ(SavedText(), "highscore$$900||mutedBgMusic$$1||mutedFx$$1");
    WriteInt(u"highscore", 950);
    EXPECT_EQ(SavedText(), "highscore$$950||mutedBgMusic$$1||mutedFx$$1");
}

TEST(SettingsText, MergesWithTheSavedTextByKey) {
    const struct {
        std::u16string saved;
        std::u16string own;
        std::u16string changed;
        std::u16string merged;
    } cases[] = {
        {u"", u"mutedFx$$1", u"mutedFx", u"mutedFx$$1"},
        {u"highscore$$500||mutedFx$$0", u"highscore$$100||mutedFx$$1", u"mutedFx",
         u"highscore$$500||mutedFx$$1"},
        {u"highscore$$100", u"highscore$$500", u"mutedFx", u"highscore$$500"},
        {u"highscore$$500", u"highscore$$100", u"highscore", u"highscore$$500"},
        {u"highscore$$junk", u"highscore$$-3", u"highscore", u"highscore$$junk"},
        // A switch this copy did not just change is the other copy's.
        {u"mutedBgMusic$$1||mutedFx$$1", u"mutedBgMusic$$0||mutedFx$$0", u"mutedFx",
         u"mutedBgMusic$$1||mutedFx$$0"},
        {u"other$$x", u"mutedFx$$0", u"mutedFx", u"mutedFx$$0||other$$x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            FormatSettings(MergeSettings(ParseSettings(c.saved), ParseSettings(c.own), c.changed)),
            c.merged)
            << std::string(c.saved.begin(), c.saved.end()) << " + "
            << std::string(c.own.begin(), c.own.end());
    }
}

TEST_F(SavedSettings, AFailedSaveIsReportedOnceAndTheRunGoesOn) {
    const auto folder = directory.path / "gone";
    platform::Storage storage(folder / "state");
    platform::Device unwritable = device.Services();
    unwritable.storage = &storage;
    platform::DeviceScope scope(unwritable);

    ::testing::internal::CaptureStderr();
    WriteInt(u"highscore", 1);
    WriteInt(u"highscore", 2);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("Cannot save state"), std::string::npos) << said;
    EXPECT_EQ(ReadInt(u"highscore"), 2);  // the run goes on with its values

    std::filesystem::create_directory(folder);
    WriteInt(u"highscore", 3);
    EXPECT_EQ(platform::Storage(folder / "state").LoadState(), u"highscore$$3");
}

TEST(SettingsText, ParsesEntriesSkippingThoseWithoutAValue) {
    const struct {
        std::u16string text;
        SettingsMap expected;
    } cases[] = {
        {u"", {}},
        {u"a$$1", {{u"a", u"1"}}},
        {u"a$$1||b$$", {{u"a", u"1"}, {u"b", u""}}},
        {u"junk||a$$1||||", {{u"a", u"1"}}},
        {u"a$$1||a$$2", {{u"a", u"2"}}},
        {u"a$$1$$2", {{u"a", u"1"}}},
        {u"$$x", {{u"", u"x"}}},
        {u"a$$|b", {{u"a", u"|b"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseSettings(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(SettingsText, OrdersKeysByUtf16CodeUnits) {
    // Upper case before lower case, and a character beyond U+FFFF (stored as
    // a surrogate pair, D83D DE00) before U+FFFD although its code point is larger.
    const SettingsMap settings = ParseSettings(u"b$$2||\uFFFD$$4||B$$1||\U0001F600$$3");
    EXPECT_EQ(FormatSettings(settings), u"B$$1||b$$2||\U0001F600$$3||\uFFFD$$4");
    EXPECT_EQ(FormatSettings({}), u"");
}

}  // namespace

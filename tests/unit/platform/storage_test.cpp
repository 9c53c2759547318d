#include "platform/storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/files.h"
#include "platform/text.h"
#include "tempdirectory.h"

namespace {

namespace fs = std::filesystem;
using platform_test::TempDirectory;

// Names in the folder besides the state file itself.
std::vector<std::string> Others(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().filename() != "game.state") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A child process that saves the given texts in turn until it is killed or
// has saved `rounds` times, as another copy of the game would.
pid_t SaveInChild(const fs::path& file, std::vector<std::u16string> texts, int rounds) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        platform::Storage storage(file);
        for (int i = 0; i < rounds; ++i) {
            if (!storage.SaveState(texts[i % texts.size()])) {
                ::_exit(1);
            }
        }
        ::_exit(0);
    }
    return pid;
}

// Without a file name (a replay played headless) the text lives in memory
// and nothing on disk is read or written.
TEST_F(TempDirectory, StateWithoutAFileNameStaysInMemory) {
    const fs::path working = fs::current_path();
    fs::current_path(directory);
    platform::Storage storage("");
    EXPECT_EQ(storage.LoadState(), u"");
    EXPECT_TRUE(storage.SaveState(u"highscore$$12"));
    EXPECT_EQ(storage.LoadState(), u"highscore$$12");
    fs::current_path(working);
    EXPECT_TRUE(fs::is_empty(directory));
}

TEST_F(TempDirectory, StateLoadsEmptyWhenMissingAndRoundTripsAsUtf8) {
    platform::Storage storage(directory / "game.state");
    EXPECT_EQ(storage.LoadState(), u"");
    ASSERT_TRUE(storage.SaveState(u"highscore$$84999||name$$Jos\u00E9"));
    EXPECT_EQ(Read(directory / "game.state"), "highscore$$84999||name$$Jos\xC3\xA9");
    platform::Storage reopened(directory / "game.state");
    EXPECT_EQ(reopened.LoadState(), u"highscore$$84999||name$$Jos\u00E9");
    EXPECT_EQ(Others(directory), std::vector<std::string>{});
}

TEST_F(TempDirectory, StateIsReplacedAtomicallyAndNotRewrittenWhenUnchanged) {
    const fs::path file = directory / "game.state";
    platform::Storage storage(file);
    ASSERT_TRUE(storage.SaveState(u"a$$1"));
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(file, old);
    ASSERT_TRUE(storage.SaveState(u"a$$1"));
    EXPECT_EQ(fs::last_write_time(file), old);

    // A reader holding the old file keeps seeing it whole: the new text
    // arrives by rename, not by rewriting in place.
    std::ifstream reader(file, std::ios::binary);
    ASSERT_TRUE(storage.SaveState(u"a$$2"));
    std::string seen((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, "a$$1");
    EXPECT_EQ(Read(file), "a$$2");
}

TEST_F(TempDirectory, StateFileWrittenByAnotherRunIsNotRewrittenWithTheSameText) {
    const fs::path file = directory / "game.state";
    Write(file, "mutedFx$$0");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(file, old);
    platform::Storage storage(file);
    ASSERT_TRUE(storage.SaveState(u"mutedFx$$0"));
    EXPECT_EQ(fs::last_write_time(file), old);
}

TEST_F(TempDirectory, SavingIntoAMissingDirectoryReportsFailure) {
    platform::Storage storage(directory / "no" / "such" / "game.state");
    EXPECT_FALSE(storage.SaveState(u"x$$1"));
    EXPECT_EQ(storage.LoadState(), u"");
}

TEST_F(TempDirectory, UnreadableStateIsReportedOnceAndNeverSavedOver) {
    // Permissions do not stop root, so the cases are ones that hold for anyone.
    fs::create_directory(directory / "folder.state");
    fs::create_symlink("loop.state", directory / "loop.state");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"folder.state", "is a directory"},
                 {"loop.state", "too many levels of symbolic links"}};
    for (const auto& c : cases) {
        const fs::path file = directory / c.name;
        platform::Storage storage(file);
        testing::internal::CaptureStderr();
        EXPECT_EQ(storage.LoadState(), u"");
        EXPECT_FALSE(storage.SaveState(u"highscore$$1"));
        EXPECT_FALSE(storage.SaveState(u"highscore$$2"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Saved state \"" + file.string() + "\" cannot be read (" + c.reason +
                      "); it is kept, and nothing is saved over it\n");
    }
    EXPECT_TRUE(fs::is_directory(directory / "folder.state"));
    EXPECT_TRUE(fs::is_symlink(directory / "loop.state"));
    EXPECT_EQ(Others(directory), (std::vector<std::string>{"folder.state", "loop.state"}));
}

TEST_F(TempDirectory, SavingRemovesTemporariesOfKilledSavesButNotOfRunningOnes) {
    const fs::path file = directory / "game.state";
    Write(directory / "game.state.tmp-Ab3dEf", "half a sa");
    Write(directory / "game.state.tmp-running", "not ours");
    Write(directory / "game.state.tmp-Gh5jKl", "being written");
    const int running = ::open((directory / "game.state.tmp-Gh5jKl").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    platform::Storage storage(file);
    ASSERT_TRUE(storage.SaveState(u"a$$1"));
    ::close(running);
    EXPECT_EQ(Others(directory),
              (std::vector<std::string>{"game.state.tmp-Gh5jKl", "game.state.tmp-running"}));
}

TEST_F(TempDirectory, TwoCopiesSavingAtOnceNeverShowAReaderAPartOrEmptyState) {
    const fs::path file = directory / "game.state";
    const std::u16string texts[] = {u"highscore$$111||mutedFx$$0", u"highscore$$2||mutedFx$$1",
                                    u"highscore$$33333||mutedBgMusic$$1", u"x$$4"};
    Write(file, "x$$4");
    const pid_t first = SaveInChild(file, {texts[0], texts[1]}, 400);
    const pid_t second = SaveInChild(file, {texts[2], texts[3]}, 400);
    int reads = 0;
    int waiting = 2;
    while (waiting > 0) {
        const auto seen = Read(file);
        ASSERT_TRUE(seen);
        const std::u16string text = platform::Utf8ToUtf16(*seen);
        ASSERT_NE(std::find(std::begin(texts), std::end(texts), text), std::end(texts)) << *seen;
        ++reads;
        int status = 0;
        for (pid_t child : {first, second}) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                EXPECT_EQ(status, 0);
                --waiting;
            }
        }
    }
    EXPECT_GT(reads, 0);
    EXPECT_EQ(Others(directory), std::vector<std::string>{});
}

TEST_F(TempDirectory, ASaveKilledAtAnyMomentLeavesTheWholeOldOrTheWholeNewText) {
    const fs::path file = directory / "game.state";
    // Large enough that a kill often lands in the middle of writing it.
    const std::u16string old(200000, u'o');
    const std::u16string fresh(150000, u'n');
    std::mt19937 random(8);
    for (int round = 0; round < 60; ++round) {
        Write(file, platform::Utf16ToUtf8(old));
        const pid_t saver = SaveInChild(file, {fresh, old}, 1000);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        const std::u16string seen = platform::Utf8ToUtf16(Read(file).value_or(""));
        ASSERT_TRUE(seen == old || seen == fresh) << "round " << round << ", " << seen.size();
    }
    // The next save clears what the killed ones left.
    platform::Storage storage(file);
    ASSERT_TRUE(storage.SaveState(u"after$$1"));
    EXPECT_EQ(Others(directory), std::vector<std::string>{});
}

}  // namespace

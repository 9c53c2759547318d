#include "platform/storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "../boundedchild.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/text.h"
#include "tempdirectory.h"

namespace {

namespace fs = std::filesystem;
using platform_test::TempDirectory;

// Names in the folder besides the state file itself.
std::vector<std::string> Others(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        // The lock files of saves stay, as they must.
        if (entry.path().filename() != "game.state" && entry.path().extension() != ".lock") {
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

TEST_F(TempDirectory, UnusableStateIsReportedOnceAndNeverSavedOver) {
    // Permissions do not stop root, so the cases are ones that hold for anyone.
    fs::create_directory(directory / "folder.state");
    fs::create_symlink("loop.state", directory / "loop.state");
    // Another encoding would lose its high score to misreading.
    const std::u16string utf16 = u"highscore$$500||mutedFx$$1";
    Write(directory / "utf16.state",
          std::string_view(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2));
    Write(directory / "latin1.state", "name$$Jos\xE9||highscore$$70");
    // Far more than any state this program writes, which would freeze the menu.
    const std::string huge(platform::Storage::kMaxStateBytes + 1, 'x');
    Write(directory / "huge.state", huge);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"folder.state", "is a directory"},
                 {"loop.state", "too many levels of symbolic links"},
                 {"utf16.state", "not UTF-8 text"},
                 {"latin1.state", "not UTF-8 text"},
                 {"huge.state", "larger than 65536 bytes"}};
    // What is there, whether it can be read or not.
    const auto contents = [](const fs::path& file) {
        std::string unread;
        return platform::ReadFile(file, unread, platform::kMaxTextFileBytes);
    };
    for (const auto& c : cases) {
        const fs::path file = directory / c.name;
        const auto before = contents(file);
        platform::Storage storage(file);
        testing::internal::CaptureStderr();
        EXPECT_EQ(storage.LoadState(), u"");
        EXPECT_FALSE(storage.SaveState(u"highscore$$1"));
        EXPECT_FALSE(storage.SaveState(u"highscore$$2"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Saved state \"" + file.string() + "\" cannot be read (" + c.reason +
                      "); it is kept, and nothing is saved over it\n");
        EXPECT_EQ(contents(file), before) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(directory / "folder.state"));
    EXPECT_TRUE(fs::is_symlink(directory / "loop.state"));
    EXPECT_EQ(Others(directory),
              (std::vector<std::string>{"folder.state", "huge.state", "latin1.state", "loop.state",
                                        "utf16.state"}));
    // Text with a byte-order mark says what it is, and is read.
    Write(directory / "marked.state", std::string_view("\xFF\xFEh\0$\0$\0"
                                                       "1\0",
                                                       10));
    EXPECT_EQ(platform::Storage(directory / "marked.state").LoadState(), u"h$$1");
}

TEST_F(TempDirectory, ASymlinkedStateIsWrittenThroughToItsTargetBesideIt) {
    fs::create_directory(directory / "elsewhere");
    Write(directory / "elsewhere" / "real.state", "highscore$$500");
    fs::create_symlink("elsewhere/real.state", directory / "game.state");
    fs::create_symlink(directory / "game.state", directory / "chain.state");
    platform::Storage storage(directory / "chain.state");
    EXPECT_EQ(storage.LoadState(), u"highscore$$500");
    ASSERT_TRUE(storage.SaveState(u"highscore$$600"));
    EXPECT_TRUE(fs::is_symlink(directory / "chain.state"));
    EXPECT_TRUE(fs::is_symlink(directory / "game.state"));
    EXPECT_EQ(Read(directory / "elsewhere" / "real.state"), "highscore$$600");
    // A link to a state not made yet makes it where the link points.
    fs::create_symlink("elsewhere/new.state", directory / "fresh.state");
    ASSERT_TRUE(platform::Storage(directory / "fresh.state").SaveState(u"a$$1"));
    EXPECT_TRUE(fs::is_symlink(directory / "fresh.state"));
    EXPECT_EQ(Read(directory / "elsewhere" / "new.state"), "a$$1");
    std::vector<std::string> there;
    for (const auto& entry : fs::directory_iterator(directory / "elsewhere")) {
        there.push_back(entry.path().filename().string());
    }
    std::sort(there.begin(), there.end());
    EXPECT_EQ(there, (std::vector<std::string>{"new.state", "real.state"}));
}

TEST_F(TempDirectory, ChangesOfCopiesSavingAtOnceAreMadeInTurnAndNoneIsLost) {
    const fs::path file = directory / "game.state";
    Write(file, "count$$0");
    // Each copy adds one to what the file holds, again and again.
    const auto countUp = [&file]() {
        const pid_t pid = ::fork();
        if (pid == 0) {
            platform::Storage storage(file);
            // A save that gave up waiting for the lock (a loaded machine can take
            // longer than its patience) changed nothing, so it is tried again:
            // what counts is that no change is lost or made twice.
            for (int i = 0; i < 300; ++i) {
                int tries = 0;
                while (!storage.UpdateState([](std::u16string_view saved) {
                    const int count = std::stoi(platform::Utf16ToUtf8(saved.substr(7)));
                    return u"count$$" + platform::Utf8ToUtf16(std::to_string(count + 1));
                })) {
                    if (++tries == 20) {
                        ::_exit(1);
                    }
                }
            }
            ::_exit(0);
        }
        return pid;
    };
    const pid_t copies[] = {countUp(), countUp(), countUp()};
    for (const pid_t copy : copies) {
        int status = -1;
        ::waitpid(copy, &status, 0);
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(Read(file), "count$$900");
    EXPECT_EQ(Others(directory), std::vector<std::string>{});
}

// A lock another program keeps costs a save two seconds at most, and a stop
// asked meanwhile ends the wait; either way one line, and nothing is saved.
TEST_F(TempDirectory, AHeldLockStopsASaveAfterItsPatienceOrAtAStop) {
    const fs::path file = directory / "game.state";
    const std::string lockPath = file.string() + ".lock";
    Write(file, "a$$1");
    const int held = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const auto saveInChild = [&](bool stop) {
        return bounded::RunBounded([&] {
            if (stop) {
                platform::RequestStop();
            }
            testing::internal::CaptureStderr();
            platform::Storage storage(file);
            const bool saved = storage.SaveState(u"b$$2");
            return (saved ? "saved: " : "") + testing::internal::GetCapturedStderr();
        });
    };
    const std::string line = "Cannot save state \"" + file.string() + "\": ";
    const auto waited = saveInChild(false);
    EXPECT_EQ(waited.answer,
              line + "another program has held its lock file \"" + lockPath + "\" for 2 seconds\n");
    EXPECT_GE(waited.milliseconds, 2000);
    EXPECT_EQ(saveInChild(true).answer,
              line + "the game was asked to stop while another program held its lock\n");
    EXPECT_EQ(Read(file), "a$$1");
    ::close(held);

    platform::Storage storage(file);
    ASSERT_TRUE(storage.SaveState(u"b$$2"));
    struct stat status {};
    ASSERT_EQ(::stat(lockPath.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // A link in the lock's place is not followed, whoever made it.
    fs::remove(lockPath);
    fs::create_symlink(directory / "elsewhere", lockPath);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(storage.SaveState(u"c$$3"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              line + "its lock file \"" + lockPath +
                  "\" cannot be opened (too many levels of symbolic links)\n");
    EXPECT_FALSE(fs::exists(directory / "elsewhere"));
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
    // Large enough that a kill often lands in the middle of writing it, yet a
    // state the storage reads.
    const std::u16string old(60000, u'o');
    const std::u16string fresh(45000, u'n');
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

/*
 * Tests how platform::StateDirectory picks and creates the saved-state folder, first from
 * XDG_STATE_HOME and then from HOME. It also tests how platform::UserStateFile takes over an older
 * state file left in the working directory. Both fixtures start with the two variables unset
 * through ScopedVariable, which restores their earlier values when the test ends.
 * UserStateFileTest also moves into a fresh work folder and points XDG_STATE_HOME at a state
 * folder, then returns to the previous working directory in its destructor. Open captures standard
 * error around each call, so a test can check the message and the returned path together.
 */
#include "platform/statedirectory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/storage.h"
#include "tempdirectory.h"

namespace {

namespace fs = std::filesystem;
using platform_test::TempDirectory;

// Sets (or, with nothing, unsets) an environment variable for the life of a
// test and puts back what was there.
class ScopedVariable {
  public:
    // The old value is recorded before anything is set, so the destructor can restore it. A
    // variable that was unset stays nullopt, so restoring it unsets it again instead of setting it
    // empty.
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(old_); }
    void Set(const std::optional<std::string>& value) const {
        // The overwrite flag of 1 makes setenv replace any value already there.
        value ? ::setenv(name_, value->c_str(), 1) : ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Returns the permission bits, including setuid, setgid and sticky. If stat fails it returns
// 07777, which no expected mode equals, so a missing path fails the check instead of matching.
mode_t Mode(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 07777;
}

class StateDirectoryTest : public TempDirectory {
  protected:
    // These members are built after the TempDirectory base and destroyed before it, so the
    // environment is put back as each test ends.
    ScopedVariable stateHome_{"XDG_STATE_HOME", std::nullopt};
    ScopedVariable home_{"HOME", std::nullopt};
};

TEST_F(StateDirectoryTest, FollowsXdgStateHomeThenHomeAndMakesPrivateFolders) {
    const std::string noHome =
        "No home folder to keep the saved state in (neither XDG_STATE_HOME nor HOME names one); "
        "the game plays on without saving";
    const std::string xdg = (directory / "xdg").string();
    const std::string home = (directory / "home").string();
    // Each case holds the two variable values and either the expected folder or the expected
    // reason text. The trailing-slash case expects a single separator before the folder name.
    const struct {
        std::optional<std::string> stateHome, home;
        std::string answer;
    } cases[] = {
        {xdg, home, xdg + "/brackenfold"},
        {xdg + "/", std::nullopt, xdg + "/brackenfold"},
        {std::nullopt, home, home + "/.local/state/brackenfold"},
        // Empty and relative values are ignored rather than taken from the working directory.
        {"", home, home + "/.local/state/brackenfold"},
        {"relative/state", home, home + "/.local/state/brackenfold"},
        {std::nullopt, std::nullopt, noHome},
        {"", "", noHome},
        {"relative/state", "relative/home", noHome},
    };
    // Home exists beforehand with mode 0755. This shows that an existing folder keeps its mode
    // while the folders made under it are 0700.
    fs::create_directories(home);
    ::chmod(home.c_str(), 0755);
    for (const auto& c : cases) {
        stateHome_.Set(c.stateHome);
        home_.Set(c.home);
        std::string reason;
        const auto folder = platform::StateDirectory("brackenfold", reason);
        // Compares the path when one is returned and the reason otherwise, so one column covers
        // both outcomes. The streamed values label a failing case.
        EXPECT_EQ(folder ? folder->string() : reason, c.answer)
            << c.stateHome.value_or("(unset)") << ", " << c.home.value_or("(unset)");
    }
    // Every folder made is the user's alone; the home that was there keeps its mode.
    for (const char* made : {"xdg", "xdg/brackenfold", "home/.local", "home/.local/state",
                             "home/.local/state/brackenfold"}) {
        EXPECT_EQ(Mode(directory / made), 0700u) << made;
    }
    EXPECT_EQ(Mode(home), 0755u);
    // A relative value taken as given would have made this folder under the working directory.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(StateDirectoryTest, SaysWhenTheFolderCannotBeMade) {
    // A regular file where a folder is needed makes creating "file/brackenfold" fail as "not a
    // directory".
    Write(directory / "file", "not a folder");
    stateHome_.Set((directory / "file").string());
    std::string reason;
    EXPECT_EQ(platform::StateDirectory("brackenfold", reason), std::nullopt);
    EXPECT_EQ(reason, "Cannot make the folder for the saved state \"" +
                          (directory / "file/brackenfold").string() +
                          "\": not a directory; the game plays on without saving");
}

class UserStateFileTest : public StateDirectoryTest {
  protected:
    UserStateFileTest() {
        previous_ = fs::current_path();
        fs::create_directories(directory / "work");
        // After this, the relative old file the game used is work/brackenfold.state.
        fs::current_path(directory / "work");
        stateHome_.Set((directory / "state").string());
    }
    // Returns to the earlier directory so later tests do not run from inside the temporary folder.
    ~UserStateFileTest() override { fs::current_path(previous_); }

    // The state file and what was said on standard error.
    std::pair<std::optional<fs::path>, std::string> Open() {
        testing::internal::CaptureStderr();
        auto file = platform::UserStateFile("brackenfold", "brackenfold.state");
        return {file, testing::internal::GetCapturedStderr()};
    }

    const fs::path newFile_ = directory / "state/brackenfold/brackenfold.state";
    const fs::path oldFile_ = directory / "work/brackenfold.state";

  private:
    fs::path previous_;
};

TEST_F(UserStateFileTest, TakesTheWorkingDirectorysStateOverOnceAndLeavesItThere) {
    const std::string old = "highscore$$84999||mutedBgMusic$$1||mutedFx$$0";
    Write(oldFile_, old);
    ::chmod(oldFile_.c_str(), 0644);

    // The first start copies the old text into a new 0600 file and leaves the old file and its
    // 0644 mode untouched.
    auto [file, said] = Open();
    EXPECT_EQ(file, newFile_);
    EXPECT_EQ(Read(newFile_), old);
    EXPECT_EQ(Mode(newFile_), 0600u);
    EXPECT_EQ(Read(oldFile_), old);
    EXPECT_EQ(Mode(oldFile_), 0644u);
    EXPECT_EQ(said, "The saved state of \"" + oldFile_.string() + "\" is kept in \"" +
                        newFile_.string() + "\" from now on; the old file is left as it was\n");

    // Once there, the new state is the one kept: the old file is not read again.
    Write(oldFile_, "highscore$$1");
    std::tie(file, said) = Open();
    EXPECT_EQ(file, newFile_);
    EXPECT_EQ(Read(newFile_), old);
    EXPECT_EQ(said, "");
}

TEST_F(UserStateFileTest, TellsWhatItCannotDoAndGoesOn) {
    // Nothing to take over: a first start says nothing and makes no file yet.
    auto [file, said] = Open();
    EXPECT_EQ(file, newFile_);
    EXPECT_EQ(said, "");
    EXPECT_FALSE(fs::exists(newFile_));

    // One too large to be a state is not copied, to be refused at every start.
    Write(oldFile_, std::string(platform::Storage::kMaxStateBytes + 1, 'x'));
    std::tie(file, said) = Open();
    EXPECT_EQ(said, "The old saved state \"" + oldFile_.string() +
                        "\" cannot be read (larger than 65536 bytes); it is not taken over\n");
    EXPECT_FALSE(fs::exists(newFile_));

    fs::remove(oldFile_);
    fs::create_directory(oldFile_);
    std::tie(file, said) = Open();
    EXPECT_EQ(file, newFile_);
    EXPECT_EQ(said, "The old saved state \"" + oldFile_.string() +
                        "\" cannot be read (is a directory); it is not taken over\n");
    EXPECT_FALSE(fs::exists(newFile_));

    // HOME is already unset by the fixture, so with no state home at all, UserStateFile returns
    // nullopt and prints the reason from StateDirectory.
    stateHome_.Set(std::nullopt);
    std::tie(file, said) = Open();
    EXPECT_EQ(file, std::nullopt);
    EXPECT_TRUE(said.starts_with("No home folder to keep the saved state in")) << said;
}

}  // namespace

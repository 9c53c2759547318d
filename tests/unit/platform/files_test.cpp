/*
 * Tests the file and text helpers. These cover decoding bytes by byte order mark, converting
 * between UTF-8 and UTF-16, making names printable on a terminal, and turning byte offsets into
 * line and column positions. They also cover resolving asset names against the installed device's
 * data directory, and reading and replacing files, where anything that is not a regular file is
 * refused with a stated reason. The last test checks how the game's data folder is found. Several
 * tests use TempDirectory's directory together with its Write and Read helpers.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/device.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tempdirectory.h"

namespace {

namespace fs = std::filesystem;
using platform_test::TempDirectory;

// Bytes with no byte order mark are read as UTF-8. A UTF-8 mark is dropped, and FF FE or FE FF
// select little- or big-endian UTF-16. Each invalid or cut-off byte becomes one replacement
// character, so a sequence cut after two bytes yields two.
TEST(Text, DecodesByByteOrderMark) {
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"plain \xC3\xA9", u"plain \u00E9"},
        {"\xEF\xBB\xBFwith bom \xE2\x80\xA6", u"with bom \u2026"},
        {std::string("\xFF\xFE"
                     "A\0\x26\x20",
                     6),
         u"A\u2026"},
        {std::string("\xFE\xFF\0A\x20\x26", 6), u"A\u2026"},
        {"", u""},
        {"bad \xFF byte", u"bad \uFFFD byte"},
        {"cut \xE2\x80", u"cut \uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::DecodeText(c.bytes), c.text) << c.bytes;
    }
}

TEST(Text, RoundTripsOutsideTheBasicPlane) {
    const std::u16string text = u"clue \U0001F50D \u2026 done";
    // A character outside the basic plane travels as a surrogate pair and must survive the round
    // trip.
    EXPECT_EQ(platform::Utf8ToUtf16(platform::Utf16ToUtf8(text)), text);
    // A lone surrogate is replaced by the three bytes shown, not dropped.
    EXPECT_EQ(platform::Utf16ToUtf8(u"\xD800 lone"), "\xEF\xBF\xBD lone");
}

// Every control character, C0 or C1, is shown as an escape. Stray bytes that are not valid UTF-8
// appear as \xNN, one per byte. A backslash is doubled, so a name cannot pose as an escape. Valid
// non-ASCII text passes through unchanged.
TEST(Text, PrintableNamesCannotDriveTheTerminal) {
    const struct {
        std::string name;
        std::string printed;
    } cases[] = {
        {"tileset_1.png", "tileset_1.png"},
        {"Estaci\xC3\xB3n \xE5\x9C\xB0\xE5\x9B\xB3.png",
         "Estaci\xC3\xB3n \xE5\x9C\xB0\xE5\x9B\xB3.png"},
        // Retitling the window, clearing the screen, a forged second line.
        {"a\x1B]0;owned\x07"
         "b\x1B[2J\nCannot load",
         "a\\x1B]0;owned\\x07b\\x1B[2J\\x0ACannot load"},
        {"tab\there\r\x7F", "tab\\x09here\\x0D\\x7F"},
        {"c1 \xC2\x9B"
         "31m",
         "c1 \\u009B31m"},  // the one-character escape
        {"raw \x9B byte, cut \xE2\x80", "raw \\x9B byte, cut \\xE2\\x80"},
        {"back\\slash \xEF\xBF\xBD", "back\\\\slash \xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Printable(c.name), c.printed) << c.printed;
    }
    // The UTF-16 overload escapes controls the same way and replaces a lone surrogate.
    EXPECT_EQ(platform::Printable(u"a\u001Bb\xD800"), "a\\x1Bb\xEF\xBF\xBD");
}

TEST(Text, PositionsCountLinesAndCharactersFromOne) {
    const std::string text = "<a>\n  <b \xC3\xA9\xE5\x9C\xB0=\n<c/>";
    const struct {
        std::size_t offset;
        const char* position;
    } cases[] = {
        {0, "line 1, column 1"},  {3, "line 1, column 4"},
        {4, "line 2, column 1"},  {14, "line 2, column 8"},  // after two characters of five bytes
        {16, "line 3, column 1"}, {999, "line 3, column 5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::TextPosition(text, c.offset), c.position) << c.offset;
    }
    EXPECT_TRUE(platform::IsUtf8(text));
    EXPECT_TRUE(platform::IsUtf8("\xEF\xBF\xBD"));
    EXPECT_FALSE(platform::IsUtf8("Latin-1 \xE9t\xE9"));
    EXPECT_FALSE(platform::IsUtf8("\xC0\xAF overlong"));
}

TEST_F(TempDirectory, AssetNamesResolveInTheDeviceDataDirectoryUnlessTheyAreExplicit) {
    // With no device installed, names resolve under ./data.
    EXPECT_EQ(platform::AssetPath("bg.png"), "./data/bg.png");
    platform::Device device;
    device.dataDirectory = directory;
    const platform::DeviceScope scope(device);
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"bg.png", (directory / "bg.png").string()},
        {"fonts/a.xml", (directory / "fonts/a.xml").string()},
        {"/abs/bg.png", "/abs/bg.png"},
        {"./here.png", "./here.png"},
        {"file://x/y.png", "file://x/y.png"},
        {"c:/no-scheme.png", (directory / "c:/no-scheme.png").string()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::AssetPath(c.name), c.path) << c.name;
    }
    // A device installed inside another reads from its own directory, and
    // the outer one's comes back with it.
    {
        platform::Device inner;
        inner.dataDirectory = directory / "inner";
        const platform::DeviceScope innerScope(inner);
        EXPECT_EQ(platform::AssetPath("bg.png"), (directory / "inner" / "bg.png").string());
    }
    EXPECT_EQ(platform::AssetPath("bg.png"), (directory / "bg.png").string());
}

TEST_F(TempDirectory, ReadFileReadsRegularFilesOnlyAndSaysWhyNot) {
    // The file is written to 200000 bytes so that it sits exactly at the limit used on the last
    // line.
    Write(directory / "whole", std::string(200000, 'x'));
    EXPECT_EQ(Read(directory / "whole"), std::string(200000, 'x'));
    // A pipe would block and a device never end: neither may hang a reader.
    ASSERT_EQ(::mkfifo((directory / "pipe").c_str(), 0600), 0);
    const struct {
        fs::path path;
        const char* reason;
    } refused[] = {
        {directory / "missing", "no such file or directory"}, {directory, "is a directory"},
        {directory / "pipe", "a named pipe, not a file"},     {"/dev/zero", "a device, not a file"},
        {directory / "whole", "larger than 199999 bytes"},
    };
    for (const auto& file : refused) {
        std::string reason;
        // The size limit is inclusive. A 200000-byte file is refused at 199999 and read at 200000.
        EXPECT_EQ(platform::ReadFile(file.path, reason, 199999), std::nullopt) << file.path;
        EXPECT_EQ(reason, file.reason) << file.path;
    }
    std::string reason;
    EXPECT_EQ(platform::ReadFile(directory / "whole", reason, 200000), std::string(200000, 'x'));
}

// A file written from outside goes where its links lead, and only where a
// file can be replaced by a file: a pipe, a device or a folder stays itself.
TEST_F(TempDirectory, ReplacedFilesAreWrittenThroughLinksAndOnlyOverFiles) {
    Write(directory / "kept", "old");
    ASSERT_EQ(::mkfifo((directory / "pipe").c_str(), 0600), 0);
    fs::create_directory(directory / "folder");
    fs::create_symlink("kept", directory / "link");
    fs::create_symlink(directory / "link", directory / "link-to-link");
    fs::create_symlink("new", directory / "link-to-nothing");
    fs::create_symlink("pipe", directory / "link-to-pipe");
    fs::create_symlink("/dev/null", directory / "link-to-device");
    fs::create_symlink("loop", directory / "loop");
    const struct {
        const char* name;
        const char* reason;  // empty when it can be replaced
    } cases[] = {
        {"kept", ""},
        {"new", ""},
        {"link-to-link", ""},
        {"link-to-nothing", ""},
        {"pipe", "a named pipe, not a file"},
        {"link-to-pipe", "a named pipe, not a file"},
        {"link-to-device", "a device, not a file"},
        {"folder", "is a directory"},
        {"loop", "too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        std::string reason;
        // A replaceable path leaves reason empty. Links are followed first, so a link to a missing
        // file can be replaced, while a link to a pipe or a device is refused for what it points
        // at.
        EXPECT_EQ(platform::CanReplace(directory / c.name, reason), *c.reason == 0) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
    std::string reason;
    // A missing parent folder is reported by its own path, not by the file's path.
    EXPECT_FALSE(platform::CanReplace(directory / "none/file", reason));
    EXPECT_EQ(reason, "its folder \"" + (directory / "none").string() + "\" does not exist");

    // Writing to the resolved target keeps both links in the chain as links and changes only the
    // file at the end of the chain.
    ASSERT_TRUE(
        platform::ReplaceFile(platform::LinkTarget(directory / "link-to-link"), "new", reason));
    EXPECT_TRUE(fs::is_symlink(directory / "link-to-link"));
    EXPECT_TRUE(fs::is_symlink(directory / "link"));
    EXPECT_EQ(Read(directory / "kept"), "new");
}

TEST_F(TempDirectory, LoadTextReadsAssetsAndAnswersEmptyWhenMissing) {
    platform::Device device;
    device.dataDirectory = directory;
    const platform::DeviceScope scope(device);
    Write(directory / "map.tmx", "\xEF\xBB\xBF<map/>");
    EXPECT_EQ(platform::LoadText("map.tmx"), u"<map/>");
    EXPECT_EQ(platform::LoadText("missing.tmx"), u"");
}

// Candidates are tried in order. The first is the data folder beside the executable's folder, and
// the second is the installed path taken relative to that folder. The "data" folder in the current
// directory is never a candidate.
TEST_F(TempDirectory, DataDirectoryIsTheNamedOneOrTheGamesOwnNeverTheWorkingDirectorys) {
    // An installed game: prefix/bin/game with its data in prefix/share/game/data,
    // started from a folder that holds somebody else's "data".
    const fs::path game = directory / "prefix" / "bin" / "game";
    const fs::path installed = "../share/game/data";
    const auto previous = fs::current_path();
    fs::create_directories(directory / "data");
    fs::current_path(directory);
    // Failures come back as a path starting with "none: " and carrying the reason, so they can be
    // compared just like successes.
    const auto find = [&](std::optional<fs::path> named = std::nullopt) {
        std::string reason;
        auto found = platform::FindDataDirectory(named, game, installed, reason);
        return found ? *found : fs::path("none: " + reason);
    };

    fs::create_directories(game.parent_path());
    // When nothing exists, the reason lists each candidate that was tried, in order.
    EXPECT_EQ(find(), fs::path("none: No game data found; looked in " +
                               (directory / "prefix/bin/data").string() + ", " +
                               (directory / "prefix/share/game/data").string()));
    fs::create_directories(directory / "prefix/share/game/data");
    EXPECT_EQ(find(), directory / "prefix/share/game/data");
    fs::create_directories(directory / "prefix/bin/data");
    // Once both candidates exist, the one beside bin is preferred.
    EXPECT_EQ(find(), directory / "prefix/bin/data");
    // A named folder is the only one tried.
    EXPECT_EQ(find("mods"), fs::path("none: No game data found; looked in mods"));
    fs::create_directories(directory / "mods");
    EXPECT_EQ(find("mods"), fs::path("mods"));
    // A named folder is taken as given, and here it resolves against the working directory that
    // was set above.
    EXPECT_EQ(find("data"), fs::path("data"));
    // The working directory is process-wide, so it is restored for the tests that follow.
    fs::current_path(previous);
}

}  // namespace

// Entry point of the game in a web page. The page passes the query of its
// address as arguments ("?seed=7" is --seed 7), and may start the game again
// with other arguments (brackenfold_start): a replay to watch, a city of the
// player's own.

#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/commandline.h"
#include "game/gamesetup.h"
#include "game/gametest.h"
#include "platform/web/storage.h"
#include "web/session.h"

namespace {

constexpr char kDataFolder[] = "/data/";
// The last game's replay, kept beside the saved state as on the desktop.
constexpr char kLastGameFile[] = "last-game.replay";

// Why an option of the desktop's means nothing on the page; null when none
// such is given.
const char* Refused(const CommandLine& commandLine) {
    if (commandLine.dataDirectory) {
        return "brackenfold: ?data= is not for the page: its data is the brackenfold.data "
               "beside it";
    }
    if (commandLine.recordFile) {
        return "brackenfold: ?record= is not for the page: it keeps every game's replay, and "
               "Save replay downloads the last";
    }
    if (commandLine.headless) {
        return "brackenfold: ?headless is not for the page: it plays replays in its canvas";
    }
    return nullptr;
}

// The game the desktop's program would start with `arguments`. What the
// desktop refuses (a usage error, a map it cannot read, a replay of other
// data), and what only the desktop can do, is refused with one line on
// standard error, and `status` is the one the desktop's program would exit
// with (a usage error's for what only the desktop can do).
std::optional<GameSetup> Prepare(std::span<const char* const> arguments, int& status) {
    std::string reason;
    const auto commandLine = CommandLine::Parse(arguments, reason);
    if (!commandLine) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        status = kUsageErrorStatus;
        return std::nullopt;
    }
    if (const char* refused = Refused(*commandLine)) {
        std::fprintf(stderr, "%s\n", refused);
        status = kUsageErrorStatus;
        return std::nullopt;
    }
    auto setup = PrepareGames(*commandLine, kDataFolder, reason, status);
    if (!setup) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return std::nullopt;
    }
    auto& replays = setup->replays;
    replays.lastGameFile = std::filesystem::path(platform::web::Storage::kFolder) / kLastGameFile;
    replays.written = [] {
        EM_ASM({
            Module.keepState();
            if (Module.onReplayKept)
                Module.onReplayKept();
        });
    };
    return setup;
}

// Runs the game in the page, in place of the one it shows.
int Run(GameSetup& setup) {
    return RunInPage([&] {
        auto game = std::make_unique<GameTest>();
        game->Init(setup.seed, setup.city);
        game->UseReplays(std::move(setup.replays));
        return game;
    });
}

std::vector<const char*> Pointers(const std::vector<std::string>& words) {
    std::vector<const char*> pointers;
    for (const auto& word : words) {
        pointers.push_back(word.c_str());
    }
    return pointers;
}

}  // namespace

// The page's way to start the game again, with its arguments one a line: a
// refusal leaves the game shown as it is. Answers the status the desktop's
// program would exit with, 0 when the game runs.
extern "C" EMSCRIPTEN_KEEPALIVE int brackenfold_start(const char* lines) {
    std::vector<std::string> words;
    for (std::string_view rest = lines; !rest.empty();) {
        const auto end = rest.find('\n');
        words.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    int status = 0;
    auto setup = Prepare(Pointers(words), status);
    return setup ? Run(*setup) : status;
}

int main(int argc, char** argv) {
    int status = 0;
    auto setup = Prepare({argv + 1, argv + argc}, status);
    if (!setup) {
        TellPage(status);
        return status;
    }
    return Run(*setup);
}

// Entry point of the game in a web page.

#include <cstdio>
#include <string>

#include "game/commandline.h"
#include "game/gametest.h"
#include "session.h"

// The page passes the query of its address as arguments: "?seed=7" is --seed 7.
int main(int argc, char** argv) {
    std::string reason;
    const auto commandLine = CommandLine::Parse({argv + 1, argv + argc}, reason);
    if (!commandLine) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        TellPage(kUsageErrorStatus);
        return kUsageErrorStatus;
    }
    return RunInPage([&] {
        auto game = std::make_unique<GameTest>();
        game->Init(commandLine->seed);
        return game;
    });
}

// Records the replays kept in tests/replays/ again, when a change to the game
// is meant to change how they end: a won and a lost game, played headless by
// a detective who knows the villain, through the input as a player would.
// Usage: record_replays <folder>   (e.g. tests/replays)

#include <cstdio>
#include <filesystem>
#include <string>

#include "detective.h"
#include "scenario.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: record_replays <folder>\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::filesystem::path state =
        std::filesystem::temp_directory_path() / "brackenfold-record-replays.state";
    const struct {
        const char* name;
        std::uint32_t seed;
        bool win;
    } games[] = {{"victory.replay", 1, true}, {"defeat.replay", 7, false}};
    for (const auto& game : games) {
        const auto file = folder / game.name;
        bool ended = false;
        {
            Scenario scenario(game.seed, state);
            scenario.Game().UseReplays(RecordingTo(file));
            Detective detective(scenario);
            ended = detective.Play() &&
                    (game.win ? detective.CatchTheVillain(1) : detective.AccuseInnocents());
            // A moment on the end screen, then the program stops there.
            detective.Wait(45);
            scenario.Stop();
        }
        std::filesystem::remove(state);
        if (!ended) {
            std::fprintf(stderr, "the detective could not %s the game of %s\n",
                         game.win ? "win" : "lose", game.name);
            return 1;
        }
        std::printf("recorded %s\n", file.c_str());
    }
    return 0;
}

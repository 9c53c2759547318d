// Prints one line a tick of a game left to itself: every person's place,
// step, direction, death, cell, speech and timers, the view, and the state
// of the random numbers. Two builds that print the same log play the same
// games, draw for draw. Usage: tick_log <seed> <people> <ticks> [map]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/acamera.h"
#include "game/character.h"
#include "game/crowd.h"
#include "game/gametest.h"
#include "game/investigation.h"
#include "platform/headless/device.h"
#include "platform/random.h"
#include "platform/text.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: tick_log <seed> <people> <ticks> [map]\n", stderr);
        return 2;
    }
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    CityChoice city;
    city.crowd = std::atoi(argv[2]);
    const int ticks = std::atoi(argv[3]);
    if (argc > 4) {
        city.mapPath = platform::Utf8ToUtf16(argv[4]);
    }
    platform::headless::Device device("tick-log.state", BRACKENFOLD_DATA_DIR);
    {
        GameTest game;
        game.Init(seed, city);
        game.OnStart();
        game.SetScene(0);
        while (!game.investigation || !game.investigation->Built()) {
            device.graphics.BeginFrame();
            game.OnFrame();
            device.graphics.EndFrame();
            device.graphics.Reset();
            game.OnTick();
        }
        for (int tick = 0; tick < ticks; ++tick) {
            game.OnTick();
            device.input.ClearHits();
            const Investigation& play = *game.investigation;
            std::string line = std::to_string(tick) + " view " +
                               std::to_string(play.Camera()->ViewX()) + "," +
                               std::to_string(play.Camera()->ViewY()) + " random " +
                               std::to_string(platform::RandomSeed());
            for (const auto& person : play.GetCrowd()->people) {
                line += " | " + std::to_string(person->position->x) + "," +
                        std::to_string(person->position->y) + " " +
                        std::to_string(person->remaining) + " " +
                        std::to_string(person->direction) + (person->dead ? " dead " : " ") +
                        std::to_string(person->GetFrame()) + " " +
                        std::to_string(person->speechTime) + " " +
                        std::to_string(person->fleeTime) + " " +
                        std::to_string(person->reportTime) + " " +
                        platform::Utf16ToUtf8(person->speech);
            }
            std::puts(line.c_str());
        }
    }
    return 0;
}

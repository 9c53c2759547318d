/*
 * Builds the one-line summary of how a game stands, folding every person's moving state, the hint
 * bar, the view and the play time into one fingerprint.
 */
#include "game/finalstate.h"

#include <cmath>

#include "framework/acamera.h"
#include "game/character.h"
#include "game/crowd.h"
#include "game/fingerprint.h"
#include "game/hintqueue.h"
#include "game/investigation.h"

namespace {

const char* Outcome(int state) {
    switch (state) {
        case Investigation::kWon: return "won";
        case Investigation::kLost: return "lost";
        // Any other state reads as playing.
        default: return "playing";
    }
}

std::string Whole(float value) {
    // Rounded to the nearest whole pixel, halves away from zero: -666.5 gives -667.
    return std::to_string(static_cast<int>(std::lround(value)));
}

}  // namespace

std::string FinalStateLine(const Investigation& game, std::string_view scene, int tick) {
    Fingerprint check;
    // Added in the crowd's order, so the same people in another order give another check.
    for (const auto& person : game.GetCrowd()->people) {
        check.Add(person->position->x);
        check.Add(person->position->y);
        check.Add(person->Direction());
        check.Add(person->IsDead() ? 1 : 0);
        check.Add(person->speech);
        check.Add(person->speechTime);
    }
    check.Add(game.Hints().current);
    check.Add(game.Camera()->ViewX());
    check.Add(game.Camera()->ViewY());
    check.Add(game.PlayTimeMs());
    // The villain's position is read without a check, so the game must have a villain.
    const auto& villain = *game.VillainPerson()->position;
    return "scene=" + std::string(scene) + " outcome=" + Outcome(game.State()) +
           " victims=" + std::to_string(game.Victims()) +
           " lives=" + std::to_string(game.ChancesLeft()) +
           " score=" + std::to_string(game.Score()) + " villain=" + Whole(villain.x) + "," +
           Whole(villain.y) + " tick=" + std::to_string(tick) + " check=" + check.Hex();
}

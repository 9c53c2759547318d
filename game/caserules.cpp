#include "game/caserules.h"

// Maps a difficulty to its rules. Normal, and any other value, gets the defaults.
CaseRules CaseRules::For(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::kEasy: return {20000, 3, 4, 5, true};
        case Difficulty::kHard: return {8000, 1, 2, 2, false};
        case Difficulty::kNormal: break;
    }
    return {};
}

#pragma once

#include <string_view>

#include "game/playersettings.h"

// What a difficulty changes in a case: its pace and its evidence. Normal is
// the game as it always was.
// What a game of another difficulty than Normal reports first, with the
// difficulty's word after it, so that its replay is played the same way.
inline constexpr std::string_view kDifficultyReport = "difficulty ";

struct CaseRules {
    // The villain is ready again more than this after a murder.
    int restMs = 12500;
    // How many of a murder's witnesses report it: from the fewest to the most.
    int fewestReports = 2;
    int mostReports = 3;
    int chances = 3;
    // The notes tick the clues the marked person matches.
    bool ticksMatches = false;

    static CaseRules For(Difficulty difficulty);
};

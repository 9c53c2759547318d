#pragma once

// Shared by the city frame benchmarks: the whole crowd in view.

#include <vector>

#include "framework/acamera.h"
#include "game/character.h"
#include "game/crowd.h"
#include "game/investigation.h"

// Moves everybody onto the free cells the game's view shows, every
// thirteenth person talking, so that a frame draws the whole crowd.
inline void PutCrowdInView(const Investigation& game) {
    std::vector<AVector2d> inView;
    for (const auto& point : game.SpawnPoints()) {
        if (game.Camera()->IsVisible(ARectangle(point.x, point.y, 20, 30))) {
            inView.push_back(point);
        }
    }
    const auto& people = game.GetCrowd()->people;
    for (std::size_t i = 0; i < people.size(); ++i) {
        people[i]->position->x = inView[i % inView.size()].x;
        people[i]->position->y = inView[i % inView.size()].y;
        if (i % 13 == 0) {
            people[i]->Say(u"He has green pants", 0xFFFF00, true);
        }
    }
}

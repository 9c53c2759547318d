/*
 * Drives a game only through its input, tick by tick: Play starts it from the menu, then
 * CatchTheVillain or AccuseInnocents use Mark to steer the view and click, and Accuse to press
 * Space. Each input is scheduled for Next, the tick after the current one, and Wait runs the game
 * on so that it takes effect.
 */
#include "detective.h"

#include "framework/acamera.h"
#include "game/character.h"
#include "game/crowd.h"
#include "game/investigation.h"
#include "platform/input.h"
#include "scenario.h"

namespace {

namespace key = platform::key;

// The view is 800 x 430 over the bottom bar; a person well inside it can be
// clicked on.
constexpr float kMargin = 60;
constexpr float kViewWidth = 800;
constexpr float kViewHeight = 430;
// Long enough for anything the detective waits for.
constexpr int kPatience = 30 * 60 * 3;

}  // namespace

int Detective::Next() const {
    return game_.Tick() + 1;
}

void Detective::Wait(int ticks) {
    game_.RunToTick(game_.Tick() + ticks);
}

bool Detective::Play() {
    game_.Click(5, 700, 274);
    for (int tick = 5; tick < 200 && !game_.InPlay(); ++tick) {
        game_.RunToTick(tick);
    }
    return game_.InPlay() != nullptr;
}

bool Detective::Mark(const std::shared_ptr<Character>& person) {
    Investigation& game = *game_.InPlay();
    int held = 0;
    // Each pass is one tick; after kPatience (5400) ticks without the person well in view it
    // answers false.
    for (int waited = 0; waited < kPatience; ++waited) {
        AVector2d screen;
        game.Camera()->WorldToScreen(*person->position, screen);
        int wanted = 0;
        // x edges are checked before y edges, so only one key is held: a person at screen (30,
        // 500) is first scrolled to with Left, and with Down only once x is past 60.
        if (screen.x < kMargin) {
            wanted = key::kLeft;
        } else if (screen.x > kViewWidth - kMargin) {
            wanted = key::kRight;
        } else if (screen.y < kMargin) {
            wanted = key::kUp;
        } else if (screen.y > kViewHeight - kMargin) {
            wanted = key::kDown;
        }
        // A change of direction releases the old key and presses the new one on the same next
        // tick; when wanted is 0 this only releases, so no arrow is held at the click.
        if (held != wanted) {
            if (held) {
                game_.KeyUp(Next(), held);
            }
            if (wanted) {
                game_.KeyDown(Next(), wanted);
            }
            held = wanted;
        }
        if (!wanted) {
            // The click is scheduled for the next tick, so two ticks run before Target is
            // compared.
            game_.Click(Next(), screen.x, screen.y);
            Wait(2);
            return game.Target() == person;
        }
        Wait(1);
    }
    return false;
}

void Detective::Accuse() {
    game_.KeyDown(Next(), key::kSpace);
    game_.KeyUp(Next() + 1, key::kSpace);
    Wait(2);
}

bool Detective::CatchTheVillain(int murders) {
    Investigation& game = *game_.InPlay();
    // Checks every 30 ticks, so it may run up to 29 ticks past the wanted murder count.
    for (int waited = 0; waited < kPatience && game.Victims() < murders; waited += 30) {
        Wait(30);
    }
    // He walks while the view scrolls; a click that misses him is tried again.
    for (int attempt = 0; attempt < 20 && game.State() == Investigation::kPlaying; ++attempt) {
        if (Mark(game.VillainPerson())) {
            Accuse();
        }
    }
    return game.State() == Investigation::kWon;
}

bool Detective::AccuseInnocents() {
    Investigation& game = *game_.InPlay();
    for (int attempt = 0; attempt < 200 && game.State() == Investigation::kPlaying; ++attempt) {
        std::shared_ptr<Character> innocent;
        // Takes the first person, in crowd order, who is alive, visible and not the villain; with
        // nobody such it waits 10 ticks, and that still uses up an attempt.
        for (const auto& person : game.GetCrowd()->people) {
            if (person != game.VillainPerson() && !person->IsDead() &&
                game.Camera()->IsVisible(*person->position)) {
                innocent = person;
                break;
            }
        }
        if (!innocent) {
            Wait(10);
            continue;
        }
        // Marked, one accusation after another, each a second apart.
        if (Mark(innocent)) {
            // Repeats while the mark stays on that person; a changed target or an ended game sends
            // it back to choose again.
            while (game.State() == Investigation::kPlaying && game.Target() == innocent) {
                Accuse();
                Wait(30);
            }
        }
    }
    return game.State() == Investigation::kLost;
}

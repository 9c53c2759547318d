/*
 * Each update, a person not already walking starts one move: a draw below 200 of 1000 keeps its
 * direction, otherwise a second draw picks up, down, right or left, a quarter each, always 48.
 */
#include "game/sheep.h"

#include "game/character.h"
#include "platform/random.h"

void Sheep::Update(int) {
    Character* walker = Person();
    if (!walker || walker->IsWalking()) {
        return;
    }
    if (platform::RandomBelow(1000) < 200) {
        walker->WalkDirection(walker->Direction());
        return;
    }
    const int turn = platform::RandomBelow(1000);
    if (turn < 250) {
        walker->WalkUp(48);
    } else if (turn < 500) {
        walker->WalkDown(48);
    } else if (turn < 750) {
        walker->WalkRight(48);
    } else {
        walker->WalkLeft(48);
    }
}

std::u16string Sheep::Name() const {
    return u"sheep";
}

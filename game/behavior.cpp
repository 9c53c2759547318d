/*
 * Defaults for subclasses: the back-reference is only stored, and a step does nothing.
 */
#include "game/behavior.h"

Character* Behavior::Attach(Character* newPerson) {
    person = newPerson;
    return person;
}

void Behavior::Update(int /*deltaMs*/) {}

std::u16string Behavior::Name() const {
    return u"unknown";
}

/*
 * Drives the murderer's person each tick: with no live victim it asks the crowd for one at least
 * victimDistance away; close enough and ready, it strikes out of the camera's view; once
 * followTimer runs out it may switch to a nearer candidate. Strike ends the follow, kills the
 * victim, tells the listener and the crowd, plays the sting and starts the rest that Update ends.
 */
#include "game/villain.h"

#include <cmath>

#include "framework/acamera.h"
#include "game/caselistener.h"
#include "game/character.h"
#include "game/crowd.h"
#include "game/gameaudio.h"
#include "platform/device.h"

namespace {

// Sum of the axis gaps: people at (0, 0) and (30, 40) are 70 apart.
float ManhattanDistance(const Character& a, const Character& b) {
    return std::abs(a.position->x - b.position->x) + std::abs(a.position->y - b.position->y);
}

}  // namespace

void Villain::Init(std::shared_ptr<ACamera> gameCamera, const std::shared_ptr<Crowd>& people,
                   CaseListener* game) {
    person = nullptr;
    camera = std::move(gameCamera);
    crowd = people;
    listener = game;
    // -1 marks no murder yet, so Update leaves ready as set here until the first strike.
    lastMurderTime = -1;
    ready = true;
}

std::u16string Villain::Name() const {
    return u"villain";
}

void Villain::SetTarget(const std::shared_ptr<Character>& victim) {
    if (Character* stalker = Person()) {
        stalker->Follow(victim);
        followTimer = 10000;
    }
}

void Villain::Update(int deltaMs) {
    if (lastMurderTime != -1 && platform::Millisecs() - lastMurderTime > restMs) {
        ready = true;
    }
    Character* stalker = Person();
    const auto people = crowd.lock();
    if (!stalker || !people) {
        return;
    }
    const std::shared_ptr<Character> victim = stalker->FollowedPerson();
    const bool fleeing = stalker->IsFleeing();
    // Unless fleeing, a missing or dead victim means a new search at victimDistance.
    if (!fleeing && (!victim || victim->IsDead())) {
        SetTarget(people->FindVictim(stalker, victimDistance));
        return;
    }
    if (!victim) {
        return;
    }
    followTimer -= deltaMs;
    if (ready && stalker->DistanceToFollowed() < 60) {
        // Never in front of the player: both must be out of the view.
        if (camera->IsVisible(*stalker->position) || camera->IsVisible(*victim->position)) {
            return;
        }
        Strike(*people, victim);
        return;
    }
    // Only SetTarget resets the timer, so once it has run out the nearer-victim check repeats
    // every tick until a switch.
    if (followTimer > 0) {
        return;
    }
    const std::shared_ptr<Character> closer = people->FindVictim(stalker, 0);
    if (closer && ManhattanDistance(*closer, *stalker) < ManhattanDistance(*victim, *stalker)) {
        SetTarget(closer);
    }
}

void Villain::Strike(Crowd& people, const std::shared_ptr<Character>& victim) {
    Person()->StopFollowing();
    victim->Die();
    if (listener) {
        listener->SetTarget(victim);
    }
    people.ReportMurder(victim->position->x, victim->position->y);
    // A sound effect over the music, which goes on, ducked under it: the
    // murder is heard whenever effects are on, and the music never falls
    // silent after it.
    PlaySting(u"terror");
    lastMurderTime = platform::Millisecs();
    ready = false;
}

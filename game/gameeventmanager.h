#pragma once

#include <memory>
#include <string>

class Character;

// Receives what the crowd and the villain make happen in a game and answers
// what they need to know of it. They are given it when they are set up; it
// does not belong to them and must outlive them (the game that holds the
// crowd does).
class GameEventManager {
  public:
    virtual ~GameEventManager() = default;

    // The person who carries the villain's behaviour; null before there is one.
    virtual Character* VillainPerson() const = 0;
    // The person the player follows and may accuse (null for nobody); the
    // villain sets it to his victim as he strikes.
    virtual void SetTarget(const std::shared_ptr<Character>& person) = 0;
    // A murder at a world point: counted, marked on the ground, announced.
    virtual void AnnounceMurder(float x, float y) = 0;
    // A witness of the murder just announced describes the villain: `clue`
    // is what it says, heard now whether or not the witness is in view.
    virtual void ReportClue(const Character& witness, const std::u16string& clue) = 0;
};

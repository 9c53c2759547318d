#pragma once

#include <memory>
#include <string>

class Character;

// Listens to the case as the crowd and the villain make it happen (the
// target, a murder, a witness's clue) and answers who the villain is. They
// are given it when they are set up; it does not belong to them and must
// outlive them (the game that holds the crowd does).
class CaseListener {
  public:
    virtual ~CaseListener() = default;

    // The person who carries the villain's behaviour; null before there is one.
    virtual const std::shared_ptr<Character>& VillainPerson() const = 0;
    // The person the player follows and may accuse (null for nobody); the
    // villain sets it to his victim as he strikes.
    virtual void SetTarget(const std::shared_ptr<Character>& person) = 0;
    // A murder at a world point: counted, marked on the ground, announced.
    virtual void AnnounceMurder(float x, float y) = 0;
    // A witness of the murder just announced describes the villain: `clue`
    // is what it says, heard now whether or not the witness is in view.
    virtual void ReportClue(const Character& witness, const std::u16string& clue) = 0;
};

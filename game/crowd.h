#pragma once

#include <memory>
#include <vector>

#include "framework/avector2d.h"

class ACamera;
class ALayer;
class Character;
class GameEventManager;

// Everybody who walks the city during one game, living and dead, in the order
// they were added. Places new people on free cells, runs their behaviours,
// finds who is under a point, picks victims and turns a murder into reports.
class Crowd {
  public:
    virtual ~Crowd() = default;

    // A person in a random body and outfit, not yet placed or added.
    virtual std::shared_ptr<Character> CreatePerson();
    // Places `person` (a new wandering one when null) on a random spawn point
    // and adds it to the crowd and the layer. Null, adding nobody, when there
    // is no spawn point.
    virtual std::shared_ptr<Character> AddPerson(const std::vector<AVector2d>& spawnPoints,
                                                 std::shared_ptr<Character> person);
    virtual void Update(int deltaMs);
    // The first person, in adding order, whose rectangle holds the point
    // (edges included); the dead count too.
    virtual std::shared_ptr<Character> PersonAt(const AObject2d& point) const;
    // Speech bubbles and victim cards.
    virtual void DrawOverlays(ACamera* camera);
    // Everybody's NoteOverlay, at the end of a tick.
    virtual void NoteOverlays(const ACamera* camera);
    // A random living person other than `stalker`, at least `minDistance`
    // away (Manhattan); null when there is none.
    virtual std::shared_ptr<Character> FindVictim(const Character* stalker, int minDistance) const;
    // Tells the game of the murder, sends everybody within 300 px fleeing
    // and has the first two or three of them describe the game's villain.
    virtual void ReportMurder(float x, float y);

    // People are added to `objectsLayer` (none: to no layer); murders are
    // reported to `game` (none: to nobody), which must outlive the crowd.
    void Init(std::shared_ptr<ALayer> objectsLayer, GameEventManager* game);

    std::vector<std::shared_ptr<Character>> people;
    std::shared_ptr<ALayer> layer;
    GameEventManager* listener = nullptr;
};

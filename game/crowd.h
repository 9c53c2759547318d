#pragma once

#include <memory>
#include <vector>

#include "framework/arectangle.h"
#include "framework/avector2d.h"

class ACamera;
class ALayer;
class Character;
class CaseListener;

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
    // The person drawn on top where the point is: of those whose rectangle
    // holds it (edges included), the one whose feet are lowest, the later
    // added on a tie; the dead count too.
    virtual std::shared_ptr<Character> PersonAt(const AObject2d& point) const;
    // The person nearest the point whose rectangle is at most `reach` pixels
    // from it (0 inside), the one drawn on top on a tie; null when nobody
    // is that near. People walk and the view glides: a click that just
    // misses still means the person beside it.
    std::shared_ptr<Character> PersonNear(const AObject2d& point, float reach) const;
    // Victim cards, then the speech bubbles laid out together: each whole
    // inside the camera's view below its top `keepOut` pixels (where the
    // heads-up labels are) and, where there is room, off the other bubbles,
    // the speakers and the screen rectangles of `avoid`.
    virtual void DrawOverlays(ACamera* camera, float keepOut = 0,
                              const std::vector<ARectangle>& avoid = {});
    // Everybody's NoteOverlay, at the end of a tick.
    virtual void NoteOverlays(const ACamera* camera);
    // A random living person other than `stalker`, at least `minDistance`
    // away (Manhattan); null when there is none.
    virtual std::shared_ptr<Character> FindVictim(const Character* stalker, int minDistance) const;
    // Tells the game of the murder, sends everybody within 300 px fleeing
    // and has the living witnesses nearest the body (never the villain;
    // from fewestReports to mostReports of them, as drawn) come and describe
    // the game's villain, each clue told to the game as it is said.
    virtual void ReportMurder(float x, float y);
    int fewestReports = 2;
    int mostReports = 3;

    // How long a reporting witness stays by the body before it flees.
    static constexpr int kReportTime = 6000;

    // People are added to `objectsLayer` (none: to no layer), which draws
    // them back to front by the y of their feet; murders are
    // reported to `game` (none: to nobody), which must outlive the crowd.
    void Init(std::shared_ptr<ALayer> objectsLayer, CaseListener* game);

    std::vector<std::shared_ptr<Character>> people;
    std::shared_ptr<ALayer> layer;
    CaseListener* listener = nullptr;
};

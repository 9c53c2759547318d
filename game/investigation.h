#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/avector2d.h"
#include "game/casenotebook.h"
#include "game/citychoice.h"
#include "game/endscreens.h"
#include "game/gameeventmanager.h"
#include "game/headsup.h"
#include "game/personcycle.h"
#include "game/pointerdrag.h"

namespace platform {
class Image;
}
class ACamera;
class AImage;
class ALayer;
class ATiledScene;
class ATileMap;
class AUIEventManager;
class Crowd;
class GameReplays;
class HintQueue;

// One game in the city, from the press of play to the return to the menu:
// once the city has loaded it builds the people, the villain and the
// heads-up display; every tick it runs the clock, the controls, the camera
// and the marker; every frame it draws its overlay; and it ends in victory
// or defeat. The application makes one when play starts and drops it whole
// when the player goes back to the menu.
class Investigation : public GameEventManager {
  public:
    static constexpr int kPlaying = 1000;
    static constexpr int kWon = 2000;
    static constexpr int kLost = 3000;
    // The id the accusation button reports its clicks with.
    static constexpr int kAccuseButton = 100;

    // What the application does after a tick of the game.
    enum class TickResult {
        kUpdateScene,  // the city's layers update as usual
        kHold,         // the tick ends here: nothing in the city moves
        kPaused,       // as kHold, and the paused time must not become a delta
        kLeave,        // back to the menu
    };

    // The chosen city starts loading, seen through a camera over its middle.
    // Murder marks are cut from `deadImage`; the accusation button reports
    // its clicks to `buttonListener`, which must outlive the game.
    Investigation(std::shared_ptr<platform::Image> deadImage, AUIEventManager* buttonListener,
                  CityChoice choice = {});
    ~Investigation() override;
    Investigation(const Investigation&) = delete;
    Investigation& operator=(const Investigation&) = delete;

    // One tick of the loaded city; `delta` is the time of the tick.
    TickResult Tick(int delta);
    // At the end of a tick in which the city updated: notes whose overlay
    // shows now, which their speech reads at the next tick.
    void NoteOverlays();
    // Bubbles, victim cards, the marker, the hint bar, the notebook, the
    // pause veil and the end screens.
    void DrawOverlay();
    // A game in play pauses, as P would pause it.
    void OnFocusLost();

    // The centres of the free cells of the collision map that people can
    // walk between (the largest region of free cells joined side by side),
    // column by column.
    void BuildSpawnPoints(const ATileMap& collisions);
    void ShowVictims(int count);
    // Adds a line to the hint bar and puts the next random hint off.
    void ShowHint(const std::u16string& text, bool urgent);
    void BuildGame();
    void Resume();
    void Pause();
    void SetTarget(const std::shared_ptr<Character>& person) override;
    void LoseLife();
    void Accuse();
    void AnnounceMurder(float x, float y) override;
    // Into the notebook, at the time of play it was said.
    void ReportClue(const Character& witness, const std::u16string& clue) override;
    // Neither won nor lost.
    bool IsPlaying() const;
    Character* VillainPerson() const override;

    std::shared_ptr<ATiledScene> city;
    std::shared_ptr<ACamera> camera;
    bool built = false;
    bool needsBuild = true;
    int state = kPlaying;
    int endTime = 0;
    int playTimeMs = 0;
    int score = 0;
    bool paused = false;
    std::shared_ptr<ALayer> objectsLayer;
    std::shared_ptr<ATileMap> collisionMap;
    std::vector<AVector2d> spawnPoints;
    std::shared_ptr<Crowd> crowd;
    std::shared_ptr<Character> villainPerson;
    std::shared_ptr<AImage> targetMarker;
    std::shared_ptr<Character> target;
    HeadsUp headsUp;
    int chances = 0;
    int victims = 0;
    std::shared_ptr<HintQueue> hints;
    int hintTimer = 0;
    EndScreens endScreens;
    CaseNotebook notebook;
    // Where murders and accusations are told, to be recorded or checked
    // against a replay; none when null.
    GameReplays* replays = nullptr;
    // A recorded game played again: its score is not kept.
    bool replayed = false;

  private:
    // Scrolling, marking and accusing by the player's actions.
    void HandleKeys();
    // A scroll action is held: the player moves the view.
    bool ScrollHeld() const;
    // Keeps the view inside the map; a map smaller than the view sits in its middle.
    void LimitCamera();
    [[noreturn]] void Unplayable(const std::string& problem) const;
    // The city dims and a line says how to go on.
    void DrawPaused() const;
    // The person under (or just beside) a click or tap above the bottom bar
    // becomes the target; a press that drags scrolls the view instead.
    void Pick();

    std::shared_ptr<platform::Image> deadImage_;
    AUIEventManager* buttonListener_;
    CityChoice choice_;
    PersonCycle cycle_;
    PointerDrag drag_;
    // Whether the press being held began above the bottom bar, and who was
    // marked before it, marked again when the press turns into a drag.
    bool pressInView_ = false;
    std::shared_ptr<Character> markBeforePress_;
};

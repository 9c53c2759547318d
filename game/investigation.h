#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/avector2d.h"
#include "game/caselistener.h"
#include "game/casenotebook.h"
#include "game/caserules.h"
#include "game/citychoice.h"
#include "game/endscreens.h"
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
class Investigation : public CaseListener {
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
    // its clicks to `buttonListener`, which must outlive the game. Murders
    // and accusations are told to `replays` (recorded, or checked against the
    // replay it plays) when there is one; it must outlive the game too.
    Investigation(std::shared_ptr<platform::Image> deadImage, AUIEventManager* buttonListener,
                  CityChoice choice = {}, GameReplays* replays = nullptr,
                  Difficulty difficulty = Difficulty::kNormal);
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
    // Keeps `box`, on the screen, clear of bubbles in the next DrawOverlay:
    // a caption drawn over the overlay.
    void KeepClear(const ARectangle& box) { keepClear_.push_back(box); }
    // Where a caption over the game goes, on the screen: at the bottom of the
    // view during play, under the victory picture's banner once it is over.
    float CaptionY() const;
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
    // A chance goes (the heads-up display shows it go); the last one ends the game.
    void LoseLife();
    void Accuse();
    void AnnounceMurder(float x, float y) override;
    // Into the notebook, at the time of play it was said.
    void ReportClue(const Character& witness, const std::u16string& clue) override;
    const std::shared_ptr<Character>& VillainPerson() const override { return villainPerson_; }

    // Neither won nor lost.
    bool IsPlaying() const { return state_ == kPlaying; }
    int State() const { return state_; }
    // The city is loaded and the game built on it: the tick after loading.
    bool Built() const { return built_; }
    // The city has loaded, and its first tick builds the game.
    bool NeedsBuild() const { return needsBuild_; }
    bool Paused() const { return paused_; }
    int PlayTimeMs() const { return playTimeMs_; }
    int Victims() const { return victims_; }
    // Wrong accusations the player may still make before the game is lost.
    int ChancesLeft() const { return chancesLeft_; }
    // Of a won game; 0 before.
    int Score() const { return score_; }

    const std::shared_ptr<ATiledScene>& City() const { return city_; }
    const std::shared_ptr<ACamera>& Camera() const { return camera_; }
    const std::shared_ptr<ALayer>& ObjectsLayer() const { return objectsLayer_; }
    const std::shared_ptr<ATileMap>& CollisionMap() const { return collisionMap_; }
    const std::vector<AVector2d>& SpawnPoints() const { return spawnPoints_; }
    const std::shared_ptr<Crowd>& GetCrowd() const { return crowd_; }
    // The marked person; null for nobody.
    const std::shared_ptr<Character>& Target() const { return target_; }
    const HeadsUp& Display() const { return headsUp_; }
    const HintQueue& Hints() const { return *hints_; }
    const CaseNotebook& Notebook() const { return notebook_; }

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
    // Where DrawPaused writes, on the screen.
    ARectangle PausedCaption() const;
    // The person under (or just beside) a click or tap above the bottom bar
    // becomes the target; a press that drags scrolls the view instead.
    void Pick();
    // No chances left: the game-over screen, and the villain walks as anybody.
    void Lose();

    std::shared_ptr<platform::Image> deadImage_;
    std::vector<ARectangle> keepClear_;
    AUIEventManager* buttonListener_;
    CityChoice choice_;
    // Where murders and accusations are told; none when null.
    GameReplays* replays_;
    // A recorded game played again: its score is not kept.
    bool replayed_;

    std::shared_ptr<ATiledScene> city_;
    std::shared_ptr<ACamera> camera_;
    bool built_ = false;
    bool needsBuild_ = true;
    int state_ = kPlaying;
    int endTime_ = 0;
    int playTimeMs_ = 0;
    int score_ = 0;
    bool paused_ = false;
    std::shared_ptr<ALayer> objectsLayer_;
    std::shared_ptr<ATileMap> collisionMap_;
    std::vector<AVector2d> spawnPoints_;
    std::shared_ptr<Crowd> crowd_;
    std::shared_ptr<Character> villainPerson_;
    std::shared_ptr<AImage> targetMarker_;
    std::shared_ptr<Character> target_;
    HeadsUp headsUp_;
    // The chances a game starts with, which the score counts whatever was lost.
    int chances_ = 0;
    Difficulty difficulty_;
    CaseRules rules_;
    int chancesLeft_ = 0;
    int victims_ = 0;
    std::shared_ptr<HintQueue> hints_;
    int hintTimer_ = 0;
    EndScreens endScreens_;
    CaseNotebook notebook_;
    PersonCycle cycle_;
    PointerDrag drag_;
    // Whether the press being held began above the bottom bar, and who was
    // marked before it, marked again when the press turns into a drag.
    bool pressInView_ = false;
    std::shared_ptr<Character> markBeforePress_;
};

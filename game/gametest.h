#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ascenemanager.h"
#include "framework/auieventmanager.h"
#include "framework/avector2d.h"
#include "game/gamereplays.h"

namespace platform {
class Image;
}
class AAnimatedSprite;
class ACamera;
class AImage;
class ALayer;
class ATiledScene;
class ATileMap;
class AUIButton;
class AUILabel;
class Character;
class Crowd;
class HintQueue;
class Tween;

// The clock read-out of a time of play: minutes of at least two digits and
// seconds, as 01:05, 12:34 or 100:00.
std::u16string ClockText(int playTimeMs);

// The application and the game itself: makes the menu and the city, builds a
// game in the city (people, villain, heads-up display), runs its clock,
// controls, camera and marker every tick, draws its overlay every frame and
// ends it in victory or defeat.
class GameTest : public ASceneManager, public AUIEventManager {
  public:
    static constexpr int kPlaying = 1000;
    static constexpr int kWon = 2000;
    static constexpr int kLost = 3000;
    // The id of the accusation button.
    static constexpr int kAccuseButton = 100;

    ~GameTest() override;

    // The process-wide scene manager as the game, or null when there is none.
    static GameTest* Current();

    // Initialises the manager; `seed` replaces the wall-clock seed of the
    // game's random numbers when given. Games are recorded, and written
    // nowhere, until UseReplays says otherwise.
    void Init(std::optional<std::uint32_t> seed = std::nullopt);
    // Where games are recorded to, or the recorded game to play first.
    void UseReplays(GameReplays::Options options);
    const GameReplays& Replays() const { return *replays_; }

    // The menu, or the city of the replay to play.
    void OnStart() override;
    // A game still running ends here (and its recording is written).
    void OnStop() override;
    void OnTick() override;
    // A game in play pauses, as P would pause it, when the player switches
    // to another window (in a replay, when the recorded player did).
    void OnFocusLost() override;
    void OnFrame() override;
    void RenderLoading(int progress) override;
    std::shared_ptr<AScene> CreateScene(int id) override;
    void OnButtonEvent(int id, int event) override;

    // The centres of every free cell of the collision map, column by column.
    virtual void BuildSpawnPoints(const ATileMap& collisions);
    virtual void ShowVictims(int count);
    // Adds a line to the hint bar and puts the next random hint off.
    virtual void ShowHint(const std::u16string& text, bool urgent);
    virtual void BuildGame();
    virtual void Resume();
    virtual void Pause();
    // The person the player follows and may accuse (null for nobody).
    virtual void SetTarget(const std::shared_ptr<Character>& person);
    virtual std::u16string NextHint();
    virtual std::u16string AccusationReply();
    virtual void LoseLife();
    virtual void Accuse();
    // A murder at a world point: counted, marked on the ground, announced.
    virtual void AnnounceMurder(float x, float y);

    std::shared_ptr<platform::Image> loadingImage;
    AVector2d spotlightPoint;
    std::shared_ptr<platform::Image> deadImage;
    int sceneId = 0;
    bool built = false;
    bool needsBuild = false;
    int state = 0;
    std::shared_ptr<ATiledScene> city;
    std::shared_ptr<ACamera> camera;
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
    std::shared_ptr<AUIButton> accuseButton;
    int chances = 0;
    // The top (last) icon is the rightmost.
    std::vector<std::shared_ptr<AAnimatedSprite>> lifeIcons;
    std::shared_ptr<AUILabel> victimsLabel;
    int victims = 0;
    std::shared_ptr<AUILabel> clockLabel;
    std::shared_ptr<HintQueue> hints;
    std::shared_ptr<AImage> victoryScreen;
    std::shared_ptr<AImage> gameOverScreen;
    int hintTimer = 0;
    std::shared_ptr<Tween> spotlight;

  private:
    // Drops every object of the current game, so nothing outlives it.
    void ForgetGame();
    // The accusation button, the life icons and the read-outs.
    void BuildHeadsUp(const std::shared_ptr<ALayer>& headsUp);
    // The game's own steps of a tick in the loaded city; false when the tick
    // ends there, without the scene's update.
    bool GameTick();
    void HandleKeys();
    void DrawVictory();
    // The game in the city ends, in `scene`: its recording is written, or
    // the replay it was is checked (when `finished`, played to its end); a
    // replay not `finished` is dropped even before its game began.
    void EndGame(std::string_view scene, bool finished);
    // Once a replay in the window is over its last picture stays until a key
    // or a click, then the menu comes.
    void HoldReplayEnd();
    void DrawReplayBanner();

    std::optional<std::uint32_t> fixedSeed_;
    std::unique_ptr<GameReplays> replays_;
    bool replayHeld_ = false;
};

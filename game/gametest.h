#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/ascenemanager.h"
#include "framework/auieventmanager.h"
#include "game/gamereplays.h"
#include "game/investigation.h"

namespace platform {
class Image;
}
class ATileMap;
class Character;

// The application: loads what every scene needs, starts the audio, seeds
// the random numbers, makes the menu and the city, and holds the game that
// is played in the city (an Investigation), to which it hands its ticks,
// frames and button clicks. The game's operations are forwarded to that
// game while there is one.
class GameTest : public ASceneManager, public AUIEventManager {
  public:
    static constexpr int kPlaying = Investigation::kPlaying;
    static constexpr int kWon = Investigation::kWon;
    static constexpr int kLost = Investigation::kLost;
    static constexpr int kAccuseButton = Investigation::kAccuseButton;

    ~GameTest() override;

    // Initialises the manager; `seed` replaces the wall-clock seed of the
    // random numbers when given: the run's first game plays it, and each
    // later game the one after (RunSeed). Every game is played in `city`.
    // Games are recorded, and written nowhere, until UseReplays says otherwise.
    void Init(std::optional<std::uint32_t> seed = std::nullopt, CityChoice city = {});
    // Where games are recorded to, or the recorded game to play first.
    void UseReplays(GameReplays::Options options);
    const GameReplays& Replays() const { return *replays_; }

    // The menu, or the city of the replay to play.
    void OnStart() override;
    // A game still running ends here (and its recording is written).
    void OnStop() override;
    void OnTick() override;
    // A game in play pauses, as P would pause it, when the player switches
    // to another window (in a replay, where the recorded player did).
    void OnFocusLost() override;
    // The scene, then the game's overlay over it.
    void DrawFrame() override;
    void RenderLoading(int progress) override;
    // The city (0) starts a new game; anything else is the menu, and ends
    // the game there was.
    std::shared_ptr<AScene> CreateScene(int id) override;
    void OnButtonEvent(int id, int event) override;

    // The game's own operations, passed on to the game; without one they do
    // nothing (the two texts are drawn all the same).
    void BuildSpawnPoints(const ATileMap& collisions);
    void ShowVictims(int count);
    void ShowHint(const std::u16string& text, bool urgent);
    void BuildGame();
    void Resume();
    void Pause();
    void SetTarget(const std::shared_ptr<Character>& person);
    // A line of random advice for the hint bar.
    std::u16string NextHint();
    // What a wrongly accused person answers.
    std::u16string AccusationReply();
    void LoseLife();
    void Accuse();
    void AnnounceMurder(float x, float y);

    std::shared_ptr<platform::Image> loadingImage;
    std::shared_ptr<platform::Image> deadImage;
    int sceneId = 0;
    // The game played in the city; null in the menu.
    std::unique_ptr<Investigation> investigation;

  private:
    // The game in the city ends, in `scene`: its recording is written, or
    // the replay it was is checked (when `finished`, played to its end); a
    // replay not `finished` is dropped even before its game began.
    void EndGame(std::string_view scene, bool finished);
    // Once a replay in the window is over its last picture stays until a key
    // or a click, then the menu comes.
    void HoldReplayEnd();
    // Centred on (x, y), where the game keeps it clear of bubbles.
    void DrawReplayBanner(const std::u16string& text, float x, float y);

    std::optional<std::uint32_t> fixedSeed_;
    // Games begun in this run, so that each has a seed of its own.
    int gamesStarted_ = 0;
    CityChoice city_;
    std::unique_ptr<GameReplays> replays_;
    bool replayHeld_ = false;
};

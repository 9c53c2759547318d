#pragma once

#include <memory>
#include <string>

#include "framework/avector2d.h"

class ACamera;
class AImage;
class Character;
class Tween;

// The two ends of a game, drawn over the city without the camera. On a
// victory the view darkens while a light closes in on the caught villain,
// under the victory picture with the score and the high score. On a defeat
// the game-over picture covers the view for a while, then gives way to the
// city, dark but for a light on the villain, who was never caught: the
// player sees who it was.
class EndScreens {
  public:
    // How long the game-over picture shows before the villain is revealed.
    static constexpr int kGameOverTime = 3000;

    // Loads nothing yet: each picture is loaded when its end comes, so that
    // building a game (and the way into the city) does not wait for two
    // screen-sized pictures that a game shows one of at most.
    void Init();
    // Loads the victory picture, centred at the top of the screen; the light
    // starts closing in, from half the screen's width to 80 pixels in half a
    // second.
    void StartVictory();
    // Loads the game-over picture, centred on the screen, and starts its
    // time; the light starts as on a victory.
    void StartGameOver();
    // One step of the closing light, once it has started, and of the
    // game-over time.
    void Update(int deltaMs);
    // Also keeps the high score under `highScoreKey` (the difficulty's), the
    // larger of the saved one and `score`, when `keepHighScore` (not for a
    // game played again from its replay).
    void DrawVictory(ACamera& camera, Character& villain, int score,
                     const std::u16string& highScoreKey, bool keepHighScore);
    void DrawGameOver(ACamera& camera, Character& villain);
    // Past the game-over picture's time: the villain is shown.
    bool Revealing() const { return gameOverLeft == 0; }

    // Null until their end comes.
    std::shared_ptr<AImage> victoryScreen;
    std::shared_ptr<AImage> gameOverScreen;
    // The radius of the light; null until the victory.
    std::shared_ptr<Tween> spotlight;
    // Where the caught villain is on the screen.
    AVector2d spotlightPoint;
    int gameOverLeft = kGameOverTime;

  private:
    void StartSpotlight();
    // The view darkens but for a light around the villain, who stays in his
    // own colours on top.
    void DrawSpotlight(ACamera& camera, Character& villain);
};

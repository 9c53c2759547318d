#pragma once

#include <memory>

#include "framework/avector2d.h"

class ACamera;
class AImage;
class AObject2d;
class Tween;

// The two ends of a game, drawn over the city without the camera: on a
// victory the view darkens while a light closes in on the caught villain,
// under the victory picture with the score and the high score; on a defeat
// the game-over picture covers the view.
class EndScreens {
  public:
    // Loads both pictures: the victory one centred at the top of the
    // screen, the game-over one in its middle.
    void Init();
    // The light starts closing in, from half the screen's width to 80 pixels
    // in half a second.
    void StartSpotlight();
    // One step of the closing light, once it has started.
    void Update();
    // Also keeps the high score, the larger of the saved one and `score`,
    // when `keepHighScore` (not for a game played again from its replay).
    void DrawVictory(const ACamera& camera, const AObject2d& villain, int score,
                     bool keepHighScore);
    void DrawGameOver();

    std::shared_ptr<AImage> victoryScreen;
    std::shared_ptr<AImage> gameOverScreen;
    // The radius of the light; null until the victory.
    std::shared_ptr<Tween> spotlight;
    // Where the caught villain is on the screen.
    AVector2d spotlightPoint;
};

#include "game/endscreens.h"

#include <algorithm>

#include "framework/acamera.h"
#include "framework/afont.h"
#include "framework/aimage.h"
#include "framework/tween.h"
#include "game/savedsettings.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/text.h"

void EndScreens::Init() {
    const auto& graphics = platform::CurrentGraphics();
    victoryScreen = std::make_shared<AImage>(u"victoryscreen.png");
    victoryScreen->position->x = static_cast<float>(graphics.Width() / 2);
    victoryScreen->position->y = victoryScreen->position->halfHeight;
    gameOverScreen = std::make_shared<AImage>(u"gameoverscreen.png");
    gameOverScreen->position->x = static_cast<float>(graphics.Width() / 2);
    gameOverScreen->position->y = static_cast<float>(graphics.Height() / 2);
    spotlight = nullptr;
}

void EndScreens::StartSpotlight() {
    spotlight = std::make_shared<Tween>();
    spotlight->StartTween(static_cast<float>(platform::CurrentGraphics().Width() / 2), 80, 500,
                          TweenEquationCubic::Shared().easeInOut);
}

void EndScreens::Update() {
    if (spotlight) {
        spotlight->Update();
    }
}

void EndScreens::DrawVictory(const ACamera& camera, const AObject2d& villain, int score,
                             bool keepHighScore) {
    auto& graphics = platform::CurrentGraphics();
    const auto width = static_cast<float>(graphics.Width());
    const auto height = static_cast<float>(graphics.Height());
    camera.WorldToScreen(villain, spotlightPoint);
    if (spotlight) {
        const platform::DrawingScope saved(graphics);
        graphics.SetAlpha(0.7f);
        graphics.SetColor(0, 0, 0);
        graphics.DrawRect(0, 0, width, height);
        graphics.SetBlend(platform::Graphics::kBlendAdditive);
        graphics.SetColor(200, 200, 200);
        graphics.SetAlpha(0.8f);
        const float radius = spotlight->Value();
        graphics.DrawOval(spotlightPoint.x - radius, spotlightPoint.y - radius, 2 * radius,
                          2 * radius);
    }
    victoryScreen->Render(nullptr);
    const int highScore = std::max(ReadInt(u"highscore"), score);
    scoreFont->DrawText(u"SCORE: " + platform::DecimalText(score), 10, height - 75, 1, 1, 0);
    scoreFont->DrawText(u"HIGHSCORE: " + platform::DecimalText(highScore), 10, height - 25, 1, 1,
                        0);
    if (keepHighScore) {
        WriteInt(u"highscore", highScore);
    }
}

void EndScreens::DrawGameOver() {
    gameOverScreen->Render(nullptr);
}

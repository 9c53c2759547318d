/*
 * Draws the two ends of a game over the city in screen coordinates. StartVictory or StartGameOver
 * loads its picture and starts a tween for the light's radius. Update advances that tween and
 * counts down the game-over time each tick, and the Draw methods read both. Init comes first each
 * game: it drops the pictures and the tween and refills the countdown. DrawVictory, and
 * DrawGameOver before the reveal, render the picture that their Start call loaded, so each follows
 * its Start.
 */
#include "game/endscreens.h"

#include <algorithm>

#include "framework/acamera.h"
#include "framework/afont.h"
#include "framework/aimage.h"
#include "framework/textalign.h"
#include "framework/tween.h"
#include "game/character.h"
#include "game/savedsettings.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/text.h"

void EndScreens::Init() {
    victoryScreen = nullptr;
    gameOverScreen = nullptr;
    spotlight = nullptr;
    // The countdown starts full, so a new game is not taken as already revealing.
    gameOverLeft = kGameOverTime;
}

void EndScreens::StartVictory() {
    const auto& graphics = platform::CurrentGraphics();
    victoryScreen = std::make_shared<AImage>(u"victoryscreen.png");
    // The width is halved in integers before the conversion, so an odd width such as 801 gives
    // 400.
    victoryScreen->position->x = static_cast<float>(graphics.Width() / 2);
    // The centre sits half the picture's height down, so its top edge touches the top of the
    // screen.
    victoryScreen->position->y = victoryScreen->position->halfHeight;
    StartSpotlight();
}

void EndScreens::StartSpotlight() {
    spotlight = std::make_shared<Tween>();
    spotlight->StartTween(static_cast<float>(platform::CurrentGraphics().Width() / 2), 80, 500,
                          TweenEquationCubic::Shared().easeInOut);
}

void EndScreens::StartGameOver() {
    const auto& graphics = platform::CurrentGraphics();
    gameOverScreen = std::make_shared<AImage>(u"gameoverscreen.png");
    gameOverScreen->position->x = static_cast<float>(graphics.Width() / 2);
    gameOverScreen->position->y = static_cast<float>(graphics.Height() / 2);
    // Refilled here as well as in Init, because Update runs the countdown down during play too;
    // without this the picture could already be past its time and never show.
    gameOverLeft = kGameOverTime;
    StartSpotlight();
}

void EndScreens::Update(int deltaMs) {
    // Clamped at 0, where Revealing turns true; a delta larger than what is left still lands on 0.
    gameOverLeft = std::max(gameOverLeft - deltaMs, 0);
    if (spotlight) {
        spotlight->Update();
    }
}

void EndScreens::DrawSpotlight(ACamera& camera, Character& villain) {
    auto& graphics = platform::CurrentGraphics();
    // The point is taken before the check, so DrawGameOver's caption follows the villain even when
    // there is no light.
    camera.WorldToScreen(*villain.position, spotlightPoint);
    if (!spotlight) {
        return;
    }
    {
        // The braces close the saved drawing state before the villain is drawn, so he is drawn
        // outside the dark cover's alpha and the additive blend.
        const platform::DrawingScope saved(graphics);
        graphics.SetAlpha(0.7f);
        graphics.SetColor(0, 0, 0);
        // A 70% black cover over the whole screen.
        graphics.DrawRect(0, 0, static_cast<float>(graphics.Width()),
                          static_cast<float>(graphics.Height()));
        // A soft light on the ground; the villain himself is drawn again
        // over it, so that the light never pales his colours.
        graphics.SetBlend(platform::Graphics::kBlendAdditive);
        graphics.SetColor(120, 110, 80);
        graphics.SetAlpha(0.6f);
        // The tween's current value is the radius; the oval is drawn in its bounding square around
        // the villain's screen point.
        const float radius = spotlight->Drawn();
        graphics.DrawOval(spotlightPoint.x - radius, spotlightPoint.y - radius, 2 * radius,
                          2 * radius);
    }
    villain.Render(&camera);
}

void EndScreens::DrawVictory(ACamera& camera, Character& villain, int score,
                             const std::u16string& highScoreKey, bool keepHighScore) {
    auto& graphics = platform::CurrentGraphics();
    const auto height = static_cast<float>(graphics.Height());
    DrawSpotlight(camera, villain);
    victoryScreen->Render(nullptr);
    // The shown high score already counts this game's score, so a new best shows at once, even
    // when it is not saved.
    const int highScore = std::max(ReadInt(highScoreKey), score);
    scoreFont->DrawText(u"SCORE: " + platform::DecimalText(score), 10, height - 75,
                        textalign::kLeft, 1, 0);
    scoreFont->DrawText(u"HIGHSCORE: " + platform::DecimalText(highScore), 10, height - 25,
                        textalign::kLeft, 1, 0);
    if (keepHighScore) {
        // Written on each frame this screen is drawn, with the same value after the first.
        WriteInt(highScoreKey, highScore);
    }
}

void EndScreens::DrawGameOver(ACamera& camera, Character& villain) {
    // Before the reveal only the picture is drawn, covering the city.
    if (!Revealing()) {
        gameOverScreen->Render(nullptr);
        return;
    }
    DrawSpotlight(camera, villain);
    auto& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    const auto width = static_cast<float>(graphics.Width());
    const auto height = static_cast<float>(graphics.Height());
    // Over his head, and moved in when he stands near the top of the view.
    const float captionY = std::max(spotlightPoint.y - 60, 30.0f);
    graphics.SetColor(255, 70, 50);
    // The caption's centre stays at least 110 pixels from either side: on an 800-wide screen it
    // runs from 110 to 690.
    const float captionX = std::clamp(spotlightPoint.x, 110.0f, width - 110);
    scoreFont->DrawText(u"THE VILLAIN", captionX, captionY, textalign::kCentre, 1, 0);
    graphics.SetColor(255, 255, 255);
    defaultFont->DrawText(u"He got away. Click to return to the menu", width / 2, height - 25,
                          textalign::kCentre, 1, 0);
}

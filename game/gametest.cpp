#include "game/gametest.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "framework/aanimatedsprite.h"
#include "framework/acamera.h"
#include "framework/afont.h"
#include "framework/aimage.h"
#include "framework/aimagelibrary.h"
#include "framework/alayer.h"
#include "framework/asprite.h"
#include "framework/atiledscene.h"
#include "framework/atilemap.h"
#include "framework/auibutton.h"
#include "framework/auilabel.h"
#include "framework/tween.h"
#include "game/character.h"
#include "game/crowd.h"
#include "game/finalstate.h"
#include "game/gameaudio.h"
#include "game/hintqueue.h"
#include "game/mainmenu.h"
#include "game/savedsettings.h"
#include "game/sheep.h"
#include "game/villain.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

constexpr int kCityScene = 0;
constexpr int kMenuScene = 1;
constexpr int kUpdateRate = 30;
constexpr char16_t kMapName[] = u"crimecity.tmx";
// Height of the bottom bar (hint bar and accusation button) below the view.
constexpr int kBottomBar = 50;
constexpr float kScrollStep = 20;

std::u16string Decimal(int value) {
    return platform::Utf8ToUtf16(std::to_string(value));
}

int RandomBelow(int bound) {
    return static_cast<int>(platform::Random(static_cast<float>(bound)));
}

constexpr const char16_t* kPeopleSheets[] = {
    u"body1.png",  u"body2.png",  u"body3.png",  u"hat1.png",   u"hat2.png",
    u"shirt1.png", u"shirt2.png", u"pants1.png", u"pants2.png",
};

float ScreenWidth() {
    return static_cast<float>(platform::CurrentGraphics().Width());
}

float ScreenHeight() {
    return static_cast<float>(platform::CurrentGraphics().Height());
}

}  // namespace

std::u16string ClockText(int playTimeMs) {
    const int minutes = playTimeMs / 1000 / 60;
    const int seconds = playTimeMs / 1000 - 60 * minutes;
    return (minutes < 10 ? u"0" : u"") + Decimal(minutes) + (seconds < 10 ? u":0" : u":") +
           Decimal(seconds);
}

GameTest::~GameTest() = default;

GameTest* GameTest::Current() {
    return dynamic_cast<GameTest*>(SceneManager());
}

void GameTest::Init(std::optional<std::uint32_t> seed) {
    ASceneManager::Init();
    fixedSeed_ = seed;
    UseReplays({});
}

void GameTest::UseReplays(GameReplays::Options options) {
    replays_ = std::make_unique<GameReplays>(std::move(options), *this);
}

void GameTest::OnStart() {
    loadingImage = GetImage(u"loading.jpg", 1, 0);
    // Every later scene switch releases the pictures not marked persistent,
    // and this one is drawn while each of those scenes loads.
    SetPersistent(u"loading.jpg", true);
    // Before the menu, which starts its music as it is built.
    StartAudio();
    // The one effect is loaded before a wrong accusation needs it.
    GetSound(u"loselife");
    SetScene(replays_->Replaying() ? kCityScene : kMenuScene);
    spotlightPoint = AVector2d(0, 0);
    platform::SeedRandom(fixedSeed_ ? *fixedSeed_ : static_cast<std::uint32_t>(std::time(nullptr)));
    SetUpdateRate(kUpdateRate);
    deadImage = GetImage(u"dead.png", 1, 0);
    // Loaded after the switch to the menu, it would be freed by the switch to
    // the city, and every murder mark would be drawn from a discarded picture.
    SetPersistent(u"dead.png", true);
    // Every game draws all the people's sheets. Loaded together and kept,
    // they share one texture page, so a crowd is drawn in one batch instead
    // of being split by sheets that landed on different pages.
    for (const char16_t* sheet : kPeopleSheets) {
        GetImage(sheet, 1, 0);
        SetPersistent(sheet, true);
    }
}

void GameTest::RenderLoading(int) {
    if (loadingImage) {
        platform::CurrentGraphics().DrawImage(*loadingImage, 0, 0);
    }
}

void GameTest::OnStop() {
    EndGame("city", false);
}

std::shared_ptr<AScene> GameTest::CreateScene(int id) {
    // Whatever the next scene, the previous game goes with its scene.
    EndGame("menu", true);
    ForgetGame();
    if (id != kCityScene) {
        sceneId = id;
        return std::make_shared<MainMenu>();
    }
    sceneId = kCityScene;
    built = false;
    needsBuild = true;
    state = kPlaying;
    city = std::make_shared<ATiledScene>();
    city->Init(kMapName, false);
    SetPersistent(u"tileset_1.png", true);
    camera = std::make_shared<ACamera>();
    camera->Init(platform::CurrentGraphics().Width(),
                 platform::CurrentGraphics().Height() - kBottomBar);
    camera->SetX(0);
    camera->SetY(0);
    city->cameras.push_back(camera);
    return city;
}

void GameTest::ForgetGame() {
    built = false;
    needsBuild = false;
    city = nullptr;
    camera = nullptr;
    objectsLayer = nullptr;
    collisionMap = nullptr;
    spawnPoints.clear();
    crowd = nullptr;
    villainPerson = nullptr;
    targetMarker = nullptr;
    target = nullptr;
    accuseButton = nullptr;
    lifeIcons.clear();
    victimsLabel = nullptr;
    clockLabel = nullptr;
    hints = nullptr;
    victoryScreen = nullptr;
    gameOverScreen = nullptr;
    spotlight = nullptr;
}

void GameTest::OnButtonEvent(int id, int) {
    if (sceneId == kCityScene && state == kPlaying && id == kAccuseButton) {
        Accuse();
    }
}

void GameTest::BuildSpawnPoints(const ATileMap& collisions) {
    spawnPoints.clear();
    for (int column = 0; column < collisions.Columns(); ++column) {
        for (int row = 0; row < collisions.Rows(); ++row) {
            if (collisions.GetTile(column, row) == ATileMap::kEmpty) {
                spawnPoints.emplace_back(static_cast<float>(collisions.CellCenterX(column)),
                                         static_cast<float>(collisions.CellCenterY(row)));
            }
        }
    }
}

void GameTest::BuildGame() {
    if (sceneId != kCityScene) {
        return;
    }
    playTimeMs = 0;
    score = 0;
    paused = false;

    objectsLayer = city->GetLayer(u"layer_Objetos");
    collisionMap = std::dynamic_pointer_cast<ATileMap>(city->FindDrawable(u"Colisiones"));
    if (!objectsLayer || !collisionMap) {
        throw platform::RuntimeError(
            "The map " + platform::Utf16ToUtf8(kMapName) +
            " cannot be played: it needs a tile layer \"Objetos\" and a tile layer \"Colisiones\"");
    }
    objectsLayer->SetCollisionGrid(150, 150);
    collisionMap->AddCollisionRectangles(*objectsLayer);
    BuildSpawnPoints(*collisionMap);
    if (spawnPoints.empty()) {
        throw platform::RuntimeError("The map " + platform::Utf16ToUtf8(kMapName) +
                                     " cannot be played: \"Colisiones\" leaves no free cell");
    }
    const ARectangle& bounds = *collisionMap->position;
    camera->SetLimits(bounds.Left(), bounds.Top(), bounds.Right(), bounds.Bottom());

    crowd = std::make_shared<Crowd>();
    crowd->Init(objectsLayer);
    auto villain = std::make_shared<Villain>();
    villain->Init(camera, crowd);
    villainPerson = crowd->CreatePerson();
    villainPerson->SetBehavior(villain);
    crowd->AddPerson(spawnPoints, villainPerson);
    for (int i = 0; i < 51; ++i) {
        crowd->AddPerson(spawnPoints, nullptr);
    }

    targetMarker = std::make_shared<AImage>(u"target.png");
    target = nullptr;

    // The menu sets the fonts up; a city entered without it needs them too.
    if (!defaultFont || !clockFont || !scoreFont) {
        SetUpFonts();
    }
    auto headsUp = std::make_shared<ALayer>();
    headsUp->Init();
    headsUp->ignoreCamera = true;
    BuildHeadsUp(headsUp);

    const float buttonLeft = accuseButton->position->x - accuseButton->position->halfWidth;
    hints = std::make_shared<HintQueue>();
    hints->Init(buttonLeft / 2, accuseButton->position->y, buttonLeft - 10, 48);

    victoryScreen = std::make_shared<AImage>(u"victoryscreen.png");
    victoryScreen->position->x = static_cast<float>(platform::CurrentGraphics().Width() / 2);
    victoryScreen->position->y = victoryScreen->position->halfHeight;
    gameOverScreen = std::make_shared<AImage>(u"gameoverscreen.png");
    gameOverScreen->position->x = static_cast<float>(platform::CurrentGraphics().Width() / 2);
    gameOverScreen->position->y = static_cast<float>(platform::CurrentGraphics().Height() / 2);

    needsBuild = false;
    // Every game's time starts at 0, so its ticks see the same steps of time.
    RestartClock();
    ShowHint(u"There's a murderer in this city", false);
    ShowHint(u"You must find him before it's too late", false);
    ShowHint(u"Use WASD or arrow keys to navigate the map", false);
    ShowHint(u"CLICK on suspects to follow them...", false);
    built = true;
}

void GameTest::BuildHeadsUp(const std::shared_ptr<ALayer>& headsUp) {
    accuseButton = std::make_shared<AUIButton>();
    accuseButton->Setup(this, kAccuseButton);
    accuseButton->SetStateImage(1, std::make_shared<AImage>(u"button.png"));
    auto pressedImage = std::make_shared<AImage>(u"button_pressed.png");
    accuseButton->SetStateImage(3, pressedImage);
    accuseButton->SetStateImage(2, pressedImage);
    accuseButton->position->x = ScreenWidth() - accuseButton->position->halfWidth - 5;
    accuseButton->position->y = ScreenHeight() - accuseButton->position->halfHeight;
    accuseButton->active = false;
    accuseButton->visible = false;
    // Behind the button, so it shows whenever the button is hidden.
    auto disabled = std::make_shared<AImage>(u"button_disabled.png");
    disabled->position->x = accuseButton->position->x;
    disabled->position->y = accuseButton->position->y;
    headsUp->drawables.push_back(disabled);
    headsUp->drawables.push_back(accuseButton);

    chances = 3;
    lifeIcons.clear();
    for (int i = 0; i < chances; ++i) {
        auto icon = std::make_shared<AAnimatedSprite>(u"life.png", 50, 48, 0, 0);
        icon->InitAnimations();
        icon->AddAnimation(u"normal", {0});
        icon->AddAnimation(u"lose", {0, 1, 2, 3});
        icon->loop = false;
        icon->SetFPS(10);
        icon->PlayAnimation(u"normal", true);
        const float width = 2 * icon->position->halfWidth;
        icon->position->x = icon->position->halfWidth + static_cast<float>(i) * width;
        icon->position->y = icon->position->halfHeight + 5;
        headsUp->drawables.push_back(icon);
        lifeIcons.push_back(icon);
    }
    // Last, so it is drawn over the map.
    city->layers.push_back(headsUp);

    victimsLabel = std::make_shared<AUILabel>(defaultFont);
    victimsLabel->SetPosition(ScreenWidth() - 230, 16);
    victimsLabel->SetAlignment(1);
    victimsLabel->SetDropColor(255, 255, 255);
    victimsLabel->SetDropOffset(2, 2);
    victimsLabel->SetStyle(1);
    victimsLabel->SetColor(64, 64, 64);
    headsUp->drawables.push_back(victimsLabel);
    ShowVictims(0);

    clockLabel = std::make_shared<AUILabel>(clockFont);
    clockLabel->SetPosition(ScreenWidth() - 10, 16);
    clockLabel->SetAlignment(-1);
    clockLabel->SetDropColor(0, 0, 0);
    clockLabel->SetDropOffset(4, 4);
    clockLabel->SetStyle(1);
    clockLabel->SetColor(255, 255, 255);
    headsUp->drawables.push_back(clockLabel);
}

void GameTest::OnTick() {
    if (replayHeld_) {
        HoldReplayEnd();
        return;
    }
    platform::Input& input = platform::CurrentInput();
    if (replays_->ViewerLeaves(input)) {
        EndGame("menu", false);
        SetScene(kMenuScene);
        return;
    }
    if (sceneId == kCityScene && city && city->IsLoaded()) {
        if (needsBuild) {
            replays_->GameStarts();
        }
        if (replays_->BeforeTick(input) && built && state == kPlaying && !paused) {
            Pause();
        }
        if (!GameTick()) {
            return;
        }
    }
    ASceneManager::OnTick();
    if (sceneId != kCityScene || !built) {
        return;
    }
    crowd->NoteOverlays(camera.get());
    if (replays_->ReplayOver()) {
        // The recording ended in the city: the replay ends there too.
        replayHeld_ = !replays_->StopsAtEnd();
        EndGame("city", true);
    }
}

void GameTest::OnFocusLost() {
    // A replay pauses where the recorded player lost the focus, never for the viewer.
    if (replays_->Replaying() || sceneId != kCityScene || !built) {
        return;
    }
    replays_->FocusLost();
    if (state == kPlaying && !paused) {
        Pause();
    }
}

void GameTest::EndGame(std::string_view scene, bool finished) {
    const bool replay = replays_->Replaying();
    if (replays_->InGame()) {
        replays_->GameEnds(built ? FinalStateLine(*this, scene, replays_->Tick()) : std::string(),
                           finished);
    } else if (replay && !finished) {
        // Left while the city of the replay was still loading.
        replays_->GameEnds({}, false);
    } else {
        return;
    }
    if (replay && replays_->StopsAtEnd()) {
        platform::CurrentDevice().window->RequestClose();
    }
}

void GameTest::HoldReplayEnd() {
    const platform::Input& input = platform::CurrentInput();
    for (int code = 0; code < platform::Input::kKeyCount; ++code) {
        if (input.KeyHit(code) > 0) {
            replayHeld_ = false;
            SetScene(kMenuScene);
            return;
        }
    }
}

bool GameTest::GameTick() {
    const platform::Input& input = platform::CurrentInput();
    if (state != kPlaying && input.KeyHit(platform::key::kMouseLeft) > 0 &&
        platform::Millisecs() - endTime > 1000) {
        SetScene(kMenuScene);
        return true;
    }
    if (needsBuild) {
        BuildGame();
        return false;
    }
    if (input.KeyHit(platform::key::kEscape) > 0) {
        SetScene(kMenuScene);
        return true;
    }
    if (input.KeyHit(platform::key::kP) > 0) {
        if (paused) {
            Resume();
        } else {
            Pause();
        }
    }
    if (paused) {
        // The paused time must never reach the game as one long delta.
        ResetTimer();
        return false;
    }
    const int elapsed = GetDelta();
    crowd->Update(elapsed);
    hints->Update(elapsed);
    if (state == kWon) {
        camera->MoveTowards(*villainPerson->position, 0.5f, 1e8f, 0.05f);
    } else if (state == kPlaying) {
        playTimeMs += elapsed;
        clockLabel->SetText(ClockText(playTimeMs));
        if (target) {
            const bool moved = camera->MoveTowards(*target->position, 0.1f, 1e8f, 0.05f);
            // A body stays marked until the view has reached it.
            if (!moved && target->IsDead()) {
                SetTarget(nullptr);
            }
        }
    }
    hintTimer = std::max(hintTimer - elapsed, 0);
    if (hintTimer == 0 && state == kPlaying) {
        ShowHint(NextHint(), false);
    }
    if (state == kPlaying && input.KeyHit(platform::key::kMouseLeft) > 0 &&
        input.MouseY() < ScreenHeight() - (kBottomBar + 1)) {
        AVector2d world;
        camera->ScreenToWorld(AVector2d(input.MouseX(), input.MouseY()), world);
        SetTarget(crowd->PersonAt(world));
    }
    if (state == kPlaying) {
        HandleKeys();
    } else if (state == kWon && spotlight) {
        spotlight->Update();
    }
    return true;
}

void GameTest::HandleKeys() {
    const platform::Input& input = platform::CurrentInput();
    using namespace platform::key;
    const auto held = [&input](int letter, int arrow) {
        return input.KeyDown(letter) || input.KeyDown(arrow);
    };
    // Only the first that applies: the view never scrolls diagonally.
    if (held(kW, kUp)) {
        camera->SetY(camera->ViewY() - kScrollStep);
    } else if (held(kS, kDown)) {
        camera->SetY(camera->ViewY() + kScrollStep);
    } else if (held(kD, kRight)) {
        camera->SetX(camera->ViewX() + kScrollStep);
    } else if (held(kA, kLeft)) {
        camera->SetX(camera->ViewX() - kScrollStep);
    } else if (input.KeyHit(kSpace) > 0) {
        Accuse();
    }
}

void GameTest::OnFrame() {
    // Loading and warm-up frames show no scene, so no overlay either.
    const bool sceneShown = imagesWarmed;
    ASceneManager::OnFrame();
    if (sceneId != kCityScene || !built || !sceneShown) {
        return;
    }
    auto& graphics = platform::CurrentGraphics();
    // Bubbles, cards and the marker belong to the view, not to the bottom bar.
    camera->Apply();
    crowd->DrawOverlays(camera.get());
    if (target) {
        targetMarker->position->x = target->position->x;
        targetMarker->position->y = target->position->y + 3;
        targetMarker->Render(camera.get());
    }
    graphics.SetScissor(0, 0, ScreenWidth(), ScreenHeight());
    hints->Draw();
    if (state == kLost) {
        gameOverScreen->Render(nullptr);
    } else if (state == kWon) {
        DrawVictory();
    }
    if (replays_->Replaying() || replayHeld_) {
        DrawReplayBanner();
    }
}

void GameTest::DrawReplayBanner() {
    auto& graphics = platform::CurrentGraphics();
    const std::u16string text =
        replayHeld_ ? u"REPLAY OVER - click or press a key for the menu"
                    : u"REPLAY " + Decimal(replays_->Speed()) + u"x - F: faster - Escape: leave";
    const float x = ScreenWidth() / 2;
    const float y = 80;
    graphics.SetColor(0, 0, 0);
    defaultFont->DrawText(text, x + 2, y + 2, 0, 1, 0);
    graphics.SetColor(255, 255, 0);
    defaultFont->DrawText(text, x, y, 0, 1, 0);
    graphics.SetColor(255, 255, 255);
}

void GameTest::DrawVictory() {
    auto& graphics = platform::CurrentGraphics();
    camera->WorldToScreen(*villainPerson->position, spotlightPoint);
    if (spotlight) {
        const platform::DrawingScope saved(graphics);
        graphics.SetAlpha(0.7f);
        graphics.SetColor(0, 0, 0);
        graphics.DrawRect(0, 0, ScreenWidth(), ScreenHeight());
        graphics.SetBlend(platform::Graphics::kBlendAdditive);
        graphics.SetColor(200, 200, 200);
        graphics.SetAlpha(0.8f);
        const float radius = spotlight->Value();
        graphics.DrawOval(spotlightPoint.x - radius, spotlightPoint.y - radius, 2 * radius,
                          2 * radius);
    }
    victoryScreen->Render(nullptr);
    const int highScore = std::max(ReadInt(u"highscore"), score);
    scoreFont->DrawText(u"SCORE: " + Decimal(score), 10, ScreenHeight() - 75, 1, 1, 0);
    scoreFont->DrawText(u"HIGHSCORE: " + Decimal(highScore), 10, ScreenHeight() - 25, 1, 1, 0);
    // A game played again is not a new score.
    if (!replays_->Replaying() && !replayHeld_) {
        WriteInt(u"highscore", highScore);
    }
}

void GameTest::SetTarget(const std::shared_ptr<Character>& person) {
    target = person;
    const bool accusable = person && !person->IsDead();
    accuseButton->active = accusable;
    accuseButton->visible = accusable;
}

void GameTest::Pause() {
    paused = true;
    PauseMusic();
}

void GameTest::Resume() {
    ResumeMusic();
    paused = false;
}

void GameTest::ShowVictims(int count) {
    victims = count;
    victimsLabel->SetText(u"VICTIMS: " + Decimal(count));
}

void GameTest::ShowHint(const std::u16string& text, bool urgent) {
    hints->Add(text, urgent);
    hintTimer = static_cast<int>(platform::Random() * 4000 + 8000);
}

std::u16string GameTest::NextHint() {
    static const char16_t* const kHints[] = {
        u"He must be close! Keep your eyes peeled!",
        u"He could be anyone...",
        u"Look for witnesses. They may have useful info.",
        u"Look around. He must be somewhere...",
        u"You can also use SPACE to accuse the criminal!",
        u"Notice anyone acting strange? Be wary.",
        u"Keep an eye on anyone or anything suspicious.",
        u"Search for clues around the crime scene.",
        u"Everyone fleeing a crime scene is a suspect!",
        u"Watch out, he could be anywhere...",
    };
    return kHints[RandomBelow(1000) / 100];
}

std::u16string GameTest::AccusationReply() {
    static const char16_t* const kReplies[] = {
        u"I'm not the villain, MAN!",
        u"Well, I've been called worse...",
        u"HEY!! That's rude!",
        u"Pff! Perhaps YOU are the villain!",
        u"Stop with the random accusations!",
        u"Your MOM is the villain!",
        u"Get lost, I'm no villain!",
        u"WTF? VILLAIN? SERIOUSLY?",
    };
    return kReplies[RandomBelow(1600) / 200];
}

void GameTest::AnnounceMurder(float x, float y) {
    replays_->Report("murder at " + std::to_string(std::lround(x)) + "," +
                     std::to_string(std::lround(y)));
    ShowVictims(victims + 1);
    if (objectsLayer) {
        auto mark = std::make_shared<ASprite>(deadImage);
        const int cells = mark->GetFrameCount();
        const int cell =
            static_cast<int>(platform::Random() * static_cast<float>(cells * 100)) / 100;
        mark->SetFrame(std::clamp(cell, 0, std::max(cells - 1, 0)));
        mark->position->x = x;
        mark->position->y = y;
        // At the front of the layer, under every person.
        objectsLayer->drawables.insert(objectsLayer->drawables.begin(), mark);
    }
    static const char16_t* const kAnnouncements[] = {
        u"THERE'S BEEN A MURDER IN THE CITY!",
        u"IT'S THE MURDERER! HE KILLED SOMEONE! QUICK, FIND HIM!",
        u"THE KILLER HAS STRUCK AGAIN! MOVE!",
        u"ANOTHER MURDER! LOOK FOR WITNESSES!",
        u"SOMEONE HAS BEEN KILLED! DON'T LET THE ASSASSIN ESCAPE!",
    };
    ShowHint(kAnnouncements[RandomBelow(500) / 100], true);
}

void GameTest::Accuse() {
    if (!target) {
        return;
    }
    const bool right = target->BehaviorName() == u"villain";
    const auto accused = std::find(crowd->people.begin(), crowd->people.end(), target);
    replays_->Report("accused person " + std::to_string(accused - crowd->people.begin()) +
                     (right ? ", the villain" : ", not the villain"));
    if (right) {
        score = 10 * (500 * chances - victims) - playTimeMs / 2 + 99999;
        if (score <= 100) {
            score = 100;
        }
        state = kWon;
        SetTarget(nullptr);
        villainPerson->active = false;
        ShowHint(u"CONGRATULATIONS! YOU GOT HIM!", true);
        StopMusic();
        PlayMusic(u"whistle", false);
        endTime = platform::Millisecs();
        spotlight = std::make_shared<Tween>();
        spotlight->StartTween(static_cast<float>(platform::CurrentGraphics().Width() / 2), 80, 500,
                              TweenEquationCubic::Shared().easeInOut);
        return;
    }
    ShowHint(u"SORRY, But He is not the killer!", true);
    target->Say(AccusationReply(), 0x00FFFF, true);
    LoseLife();
}

void GameTest::LoseLife() {
    if (!lifeIcons.empty()) {
        const auto icon = lifeIcons.back();
        lifeIcons.pop_back();
        icon->PlayAnimation(u"lose", true);
        PlaySound(u"loselife", 1, false);
    }
    if (lifeIcons.empty() && state == kPlaying) {
        SetTarget(nullptr);
        state = kLost;
        PlayMusic(u"loser", false);
        endTime = platform::Millisecs();
        villainPerson->SetBehavior(std::make_shared<Sheep>());
    }
}

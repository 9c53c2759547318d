#include "game/gametest.h"

#include <ctime>

#include "framework/afont.h"
#include "framework/aimagelibrary.h"
#include "framework/atiledscene.h"
#include "framework/textalign.h"
#include "game/commandline.h"
#include "game/finalstate.h"
#include "game/gameaudio.h"
#include "game/playersettings.h"
#include "game/mainmenu.h"
#include "game/remarks.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

constexpr int kCityScene = 0;
constexpr int kMenuScene = 1;
constexpr int kUpdateRate = 30;

constexpr const char16_t* kPeopleSheets[] = {
    u"body1.png",  u"body2.png",  u"body3.png",  u"hat1.png",   u"hat2.png",
    u"shirt1.png", u"shirt2.png", u"pants1.png", u"pants2.png",
};
// What people show over their heads: speech and a victim's card.
constexpr const char16_t* kOverheadPictures[] = {u"textbox.png", u"bubbletail.png",
                                                 u"victimcard.png"};

}  // namespace

GameTest::~GameTest() = default;

void GameTest::Init(std::optional<std::uint32_t> seed, CityChoice city) {
    ASceneManager::Init();
    fixedSeed_ = seed;
    city_ = std::move(city);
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
    // A replay was played with the keys every game starts with.
    SetPlayerBindings(replays_->Replaying() ? Bindings::Defaults() : SavedBindings());
    // The one effect is loaded before a wrong accusation needs it.
    GetSound(u"loselife");
    SetScene(replays_->Replaying() ? kCityScene : kMenuScene);
    platform::SeedRandom(fixedSeed_ ? *fixedSeed_ : static_cast<std::uint32_t>(std::time(nullptr)));
    SetUpdateRate(kUpdateRate);
    deadImage = GetImage(u"dead.png", 1, 0);
    // Loaded after the switch to the menu, it would be freed by the switch to
    // the city, and every murder mark would be drawn from a discarded picture.
    SetPersistent(u"dead.png", true);
    // Every game draws all the people's sheets, the fonts, and the bubbles
    // and cards over the people's heads. Loaded together, in this order, and
    // kept, the sheets share one texture page, so that a crowd is drawn in
    // one batch instead of being split by sheets on different pages, and the
    // bubbles share that page with their text, so that they are drawn in one
    // batch however many people talk and whichever way the city was entered.
    for (const char16_t* sheet : kPeopleSheets) {
        GetImage(sheet, 1, 0);
        SetPersistent(sheet, true);
    }
    SetUpFonts();
    for (const char16_t* picture : kOverheadPictures) {
        GetImage(picture, 1, platform::kMidHandle);
        SetPersistent(picture, true);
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
    investigation = nullptr;
    sceneId = id;
    if (id != kCityScene) {
        return std::make_shared<MainMenu>();
    }
    investigation = std::make_unique<Investigation>(deadImage, this, city_, replays_.get());
    return investigation->City();
}

void GameTest::OnButtonEvent(int id, int) {
    if (id == kAccuseButton && investigation && investigation->IsPlaying()) {
        investigation->Accuse();
    }
}

void GameTest::OnTick() {
    UpdateAudio();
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
    if (investigation && investigation->City()->IsLoaded()) {
        if (investigation->NeedsBuild()) {
            if (fixedSeed_) {
                platform::SeedRandom(RunSeed(*fixedSeed_, gamesStarted_));
            }
            ++gamesStarted_;
            replays_->GameStarts();
            // Every game's time starts at 0, so its ticks see the same steps of time.
            RestartClock();
        }
        if (replays_->BeforeTick(input)) {
            investigation->OnFocusLost();
        }
        switch (investigation->Tick(GetDelta())) {
            case Investigation::TickResult::kUpdateScene: break;
            case Investigation::TickResult::kHold: return;
            case Investigation::TickResult::kPaused:
                // The paused time must never reach the game as one long delta.
                ResetTimer();
                return;
            case Investigation::TickResult::kLeave: SetScene(kMenuScene); break;
        }
    }
    ASceneManager::OnTick();
    if (!investigation || !investigation->Built()) {
        return;
    }
    investigation->NoteOverlays();
    if (replays_->ReplayOver()) {
        // The recording ended in the city: the replay ends there too.
        replayHeld_ = !replays_->StopsAtEnd();
        EndGame("city", true);
    }
}

void GameTest::OnFocusLost() {
    // A replay pauses where the recorded player lost the focus, never for the viewer.
    if (replays_->Replaying() || !investigation || !investigation->Built()) {
        return;
    }
    replays_->FocusLost();
    investigation->OnFocusLost();
}

void GameTest::EndGame(std::string_view scene, bool finished) {
    const bool replay = replays_->Replaying();
    if (replays_->InGame()) {
        const bool built = investigation && investigation->Built();
        replays_->GameEnds(
            built ? FinalStateLine(*investigation, scene, replays_->Tick()) : std::string(),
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

void GameTest::DrawFrame() {
    ASceneManager::DrawFrame();
    // Loading frames show no scene, so no overlay either.
    if (investigation && investigation->Built() && imagesWarmed) {
        const bool banner = replays_->Replaying() || replayHeld_;
        const std::u16string text = replayHeld_
                                        ? u"REPLAY OVER - click or press a key for the menu"
                                        : u"REPLAY " + platform::DecimalText(replays_->Speed()) +
                                              u"x - F: faster - Escape: leave";
        const float x = static_cast<float>(platform::CurrentGraphics().Width() / 2);
        const float y = investigation->CaptionY();
        if (banner) {
            investigation->KeepClear(ARectangle(x, y, defaultFont->TextWidth(text) / 2 + 4,
                                                static_cast<float>(defaultFont->GetHeight()) / 2));
        }
        investigation->DrawOverlay();
        if (banner) {
            DrawReplayBanner(text, x, y);
        }
    }
}

void GameTest::DrawReplayBanner(const std::u16string& text, float x, float y) {
    auto& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    graphics.SetColor(0, 0, 0);
    defaultFont->DrawText(text, x + 2, y + 2, textalign::kCentre, 1, 0);
    graphics.SetColor(255, 255, 0);
    defaultFont->DrawText(text, x, y, textalign::kCentre, 1, 0);
}

void GameTest::BuildSpawnPoints(const ATileMap& collisions) {
    if (investigation) {
        investigation->BuildSpawnPoints(collisions);
    }
}

void GameTest::ShowVictims(int count) {
    if (investigation) {
        investigation->ShowVictims(count);
    }
}

void GameTest::ShowHint(const std::u16string& text, bool urgent) {
    if (investigation) {
        investigation->ShowHint(text, urgent);
    }
}

void GameTest::BuildGame() {
    if (investigation) {
        investigation->BuildGame();
    }
}

void GameTest::Resume() {
    if (investigation) {
        investigation->Resume();
    }
}

void GameTest::Pause() {
    if (investigation) {
        investigation->Pause();
    }
}

void GameTest::SetTarget(const std::shared_ptr<Character>& person) {
    if (investigation) {
        investigation->SetTarget(person);
    }
}

std::u16string GameTest::NextHint() {
    return RandomHint();
}

std::u16string GameTest::AccusationReply() {
    return RandomAccusationReply();
}

void GameTest::LoseLife() {
    if (investigation) {
        investigation->LoseLife();
    }
}

void GameTest::Accuse() {
    if (investigation) {
        investigation->Accuse();
    }
}

void GameTest::AnnounceMurder(float x, float y) {
    if (investigation) {
        investigation->AnnounceMurder(x, y);
    }
}

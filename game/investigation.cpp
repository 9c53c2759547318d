#include "game/investigation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/acamera.h"
#include "framework/afont.h"
#include "framework/aimage.h"
#include "framework/aimagelibrary.h"
#include "framework/alayer.h"
#include "framework/asprite.h"
#include "framework/atiledscene.h"
#include "framework/atilemap.h"
#include "framework/textalign.h"
#include "game/bindings.h"
#include "game/character.h"
#include "game/crowd.h"
#include "game/freecells.h"
#include "game/gameaudio.h"
#include "game/gamereplays.h"
#include "game/hintqueue.h"
#include "game/remarks.h"
#include "game/sheep.h"
#include "game/villain.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

namespace {

// Height of the bottom bar (hint bar and accusation button) below the view.
constexpr int kBottomBar = 50;
constexpr float kScrollStep = 20;
// How far beside a person a click or tap still marks that person.
constexpr float kMarkReach = 16;
// How far from the villain a new victim must be, on a map large enough.
constexpr int kVictimDistance = 600;
// The top of the view where the life icons, the victims count and the clock
// are: no speech bubble goes there.
constexpr float kHeadsUpStrip = 56;
constexpr char16_t kPausedTitle[] = u"PAUSED";
constexpr char16_t kPausedLine[] =
    u"Press P or START to go on, ESCAPE or BACK to leave to the menu";

// One limit pair of the view: the map's own, or, for a map narrower than
// the view, the view's width around the map's middle.
std::pair<float, float> Limits(float low, float high, float viewHalf) {
    const float middle = (low + high) / 2;
    return high - low >= 2 * viewHalf ? std::pair(low, high)
                                      : std::pair(middle - viewHalf, middle + viewHalf);
}

}  // namespace

Investigation::Investigation(std::shared_ptr<platform::Image> deadImage,
                             AUIEventManager* buttonListener, CityChoice choice,
                             GameReplays* replays, Difficulty difficulty)
    : deadImage_(std::move(deadImage)),
      buttonListener_(buttonListener),
      choice_(std::move(choice)),
      replays_(replays),
      replayed_(replays && replays->Replaying()),
      difficulty_(difficulty),
      rules_(CaseRules::For(difficulty)) {
    const auto& graphics = platform::CurrentGraphics();
    city_ = std::make_shared<ATiledScene>();
    city_->Init(choice_.mapPath, false);
    SetPersistent(u"tileset_1.png", true);
    camera_ = std::make_shared<ACamera>();
    camera_->Init(graphics.Width(), graphics.Height() - kBottomBar);
    camera_->SetX(0);
    camera_->SetY(0);
    city_->cameras.push_back(camera_);
}

Investigation::~Investigation() = default;

void Investigation::Unplayable(const std::string& problem) const {
    throw platform::RuntimeError(platform::Printable(choice_.mapPath) +
                                 ": the map cannot be played: " + problem);
}

void Investigation::BuildSpawnPoints(const ATileMap& collisions) {
    spawnPoints_.clear();
    // People spawned in a closed-off pocket could never meet the others.
    const std::vector<bool> reachable = LargestFreeRegion(
        collisions.Columns(), collisions.Rows(),
        [&collisions](int c, int r) { return collisions.GetTile(c, r) == ATileMap::kEmpty; });
    for (int column = 0; column < collisions.Columns(); ++column) {
        for (int row = 0; row < collisions.Rows(); ++row) {
            if (reachable[static_cast<std::size_t>(column + row * collisions.Columns())]) {
                spawnPoints_.emplace_back(static_cast<float>(collisions.CellCenterX(column)),
                                          static_cast<float>(collisions.CellCenterY(row)));
            }
        }
    }
}

void Investigation::BuildGame() {
    playTimeMs_ = 0;
    score_ = 0;
    paused_ = false;

    objectsLayer_ = city_->GetLayer(u"layer_Objetos");
    collisionMap_ = std::dynamic_pointer_cast<ATileMap>(city_->FindDrawable(u"Colisiones"));
    if (!objectsLayer_ || !collisionMap_) {
        Unplayable("it needs a tile layer \"Objetos\" and a tile layer \"Colisiones\"");
    }
    objectsLayer_->SetCollisionGrid(150, 150);
    collisionMap_->AddCollisionRectangles(*objectsLayer_);
    BuildSpawnPoints(*collisionMap_);
    if (static_cast<int>(spawnPoints_.size()) < choice_.crowd) {
        Unplayable(TooFewFreeCells(spawnPoints_.size(), choice_.crowd));
    }
    LimitCamera();

    crowd_ = std::make_shared<Crowd>();
    crowd_->Init(objectsLayer_, this);
    auto villain = std::make_shared<Villain>();
    villain->Init(camera_, crowd_, this);
    villain->restMs = rules_.restMs;
    crowd_->fewestReports = rules_.fewestReports;
    crowd_->mostReports = rules_.mostReports;
    // On a small map nobody may be 600 px away; half the walkable extent
    // still sends the villain across it.
    float left = spawnPoints_.front().x, right = left, top = spawnPoints_.front().y, bottom = top;
    for (const AVector2d& point : spawnPoints_) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    villain->victimDistance =
        std::min(kVictimDistance, static_cast<int>((right - left + bottom - top) / 2));
    villainPerson_ = crowd_->CreatePerson();
    villainPerson_->SetBehavior(villain);
    crowd_->AddPerson(spawnPoints_, villainPerson_);
    for (int i = 1; i < choice_.crowd; ++i) {
        crowd_->AddPerson(spawnPoints_, nullptr);
    }

    targetMarker_ = std::make_shared<AImage>(u"target.png");
    target_ = nullptr;

    // The menu sets the fonts up; a city entered without it needs them too.
    if (!defaultFont || !clockFont || !scoreFont) {
        SetUpFonts();
    }
    chances_ = rules_.chances;
    // A replay plays at the difficulty it was played at; Normal's say
    // nothing, as they always did.
    if (replays_ && difficulty_ != Difficulty::kNormal) {
        replays_->Report(std::string(kDifficultyReport) + std::string(DifficultyWord(difficulty_)));
    }
    chancesLeft_ = chances_;
    headsUp_.Build(*city_, buttonListener_, kAccuseButton, chances_);
    ShowVictims(0);
    const ARectangle bar = headsUp_.HintBar();
    hints_ = std::make_shared<HintQueue>();
    hints_->Init(bar.x, bar.y, 2 * bar.halfWidth, 2 * bar.halfHeight);
    endScreens_.Init();

    needsBuild_ = false;
    ShowHint(u"There's a murderer in this city", false);
    ShowHint(u"You must find him before it's too late", false);
    ShowHint(u"Use WASD or arrow keys to navigate the map", false);
    ShowHint(u"CLICK on suspects (or press TAB) to follow them...", false);
    ShowHint(u"Witnesses' clues go into your notes: N opens them", false);
    ShowHint(u"P pauses the game, ESCAPE leaves to the menu", false);
    built_ = true;
}

Investigation::TickResult Investigation::Tick(int delta) {
    const platform::Input& input = platform::CurrentInput();
    const Bindings& bindings = PlayerBindings();
    const auto hit = [&](Action action) { return bindings.Hit(action, input); };
    if (state_ != kPlaying &&
        (input.KeyHit(platform::key::kMouseLeft) > 0 || hit(Action::kConfirm)) &&
        platform::Millisecs() - endTime_ > 1000) {
        return TickResult::kLeave;
    }
    if (needsBuild_) {
        BuildGame();
        return TickResult::kHold;
    }
    if (hit(Action::kMenu)) {
        return TickResult::kLeave;
    }
    if (hit(Action::kPause)) {
        if (paused_) {
            Resume();
        } else {
            Pause();
        }
    }
    if (paused_) {
        return TickResult::kPaused;
    }
    if (hit(Action::kNotes)) {
        notebook_.Toggle();
    }
    crowd_->Update(delta);
    hints_->Update(delta);
    if (state_ != kPlaying) {
        // The end screens show where he is.
        camera_->MoveTowards(*villainPerson_->position, 0.5f, 1e8f, 0.05f);
    } else {
        playTimeMs_ += delta;
        headsUp_.ShowClock(playTimeMs_);
        // The view travels to a body, but the player who scrolls takes it back at once.
        if (target_ && target_->IsDead() && (ScrollHeld() || drag_.Dragging())) {
            SetTarget(nullptr);
        }
        // A finger (or button) held on the city holds the view: the marked
        // person is followed again once it lets go.
        const bool held = pressInView_ && input.KeyDown(platform::key::kMouseLeft);
        if (target_ && !held) {
            const bool moved = camera_->MoveTowards(*target_->position, 0.1f, 1e8f, 0.05f);
            // A body stays marked until the view has reached it.
            if (!moved && target_->IsDead()) {
                SetTarget(nullptr);
            }
        }
    }
    hintTimer_ = std::max(hintTimer_ - delta, 0);
    if (hintTimer_ == 0 && state_ == kPlaying) {
        ShowHint(RandomHint(), false);
    }
    if (state_ == kPlaying) {
        Pick();
        HandleKeys();
    } else {
        endScreens_.Update(delta);
    }
    return TickResult::kUpdateScene;
}

void Investigation::Pick() {
    const platform::Input& input = platform::CurrentInput();
    const auto barTop = static_cast<float>(platform::CurrentGraphics().Height() - kBottomBar - 1);
    const bool pressed = input.KeyHit(platform::key::kMouseLeft) > 0;
    if (pressed) {
        pressInView_ = input.MouseY() < barTop;
    }
    if (pressed && pressInView_) {
        markBeforePress_ = target_;
        AVector2d world;
        camera_->ScreenToWorld(AVector2d(input.MouseX(), input.MouseY()), world);
        SetTarget(crowd_->PersonNear(world, kMarkReach));
    }
    const AVector2d moved = drag_.Update(input.KeyDown(platform::key::kMouseLeft) && pressInView_,
                                         pressed && pressInView_, input.MouseX(), input.MouseY());
    if (drag_.Began()) {
        // A drag moves the view and marks nobody: the mark is what it was,
        // but a body is left to lie.
        const bool living = markBeforePress_ && !markBeforePress_->IsDead();
        SetTarget(living ? markBeforePress_ : nullptr);
    }
    if (drag_.Dragging()) {
        // The city follows the finger.
        camera_->SetX(camera_->ViewX() - moved.x);
        camera_->SetY(camera_->ViewY() - moved.y);
    }
    if (!input.KeyDown(platform::key::kMouseLeft)) {
        pressInView_ = false;
        markBeforePress_ = nullptr;
    }
}

void Investigation::LimitCamera() {
    const ARectangle& bounds = *collisionMap_->position;
    const auto [left, right] = Limits(bounds.Left(), bounds.Right(), camera_->view.halfWidth);
    const auto [top, bottom] = Limits(bounds.Top(), bounds.Bottom(), camera_->view.halfHeight);
    camera_->SetLimits(left, top, right, bottom);
    // Applied at once: a map smaller than the view never moves.
    camera_->SetX(camera_->ViewX());
    camera_->SetY(camera_->ViewY());
}

bool Investigation::ScrollHeld() const {
    const platform::Input& input = platform::CurrentInput();
    const Bindings& bindings = PlayerBindings();
    for (const Action action :
         {Action::kScrollUp, Action::kScrollDown, Action::kScrollRight, Action::kScrollLeft}) {
        if (bindings.Held(action, input)) {
            return true;
        }
    }
    return false;
}

void Investigation::HandleKeys() {
    const platform::Input& input = platform::CurrentInput();
    const Bindings& bindings = PlayerBindings();
    const auto held = [&](Action action) { return bindings.Held(action, input); };
    const auto hit = [&](Action action) { return bindings.Hit(action, input); };
    // Only the first that applies: the view never scrolls diagonally.
    if (held(Action::kScrollUp)) {
        camera_->SetY(camera_->ViewY() - kScrollStep);
    } else if (held(Action::kScrollDown)) {
        camera_->SetY(camera_->ViewY() + kScrollStep);
    } else if (held(Action::kScrollRight)) {
        camera_->SetX(camera_->ViewX() + kScrollStep);
    } else if (held(Action::kScrollLeft)) {
        camera_->SetX(camera_->ViewX() - kScrollStep);
    } else if (hit(Action::kAccuse)) {
        Accuse();
    }
    if (state_ != kPlaying) {
        return;
    }
    std::shared_ptr<Character> marked;
    if (hit(Action::kMarkNext)) {
        marked = cycle_.Next(*crowd_, *camera_, target_.get(), 1);
    } else if (hit(Action::kMarkPrevious)) {
        marked = cycle_.Next(*crowd_, *camera_, target_.get(), -1);
    } else if (hit(Action::kMark)) {
        marked = PersonCycle::Nearest(*crowd_, *camera_);
    }
    // With nobody in view the mark stays as it was.
    if (marked) {
        SetTarget(marked);
    }
    if (hit(Action::kCancel)) {
        if (notebook_.open) {
            notebook_.Toggle();
        } else {
            SetTarget(nullptr);
        }
    }
}

void Investigation::OnFocusLost() {
    if (built_ && state_ == kPlaying && !paused_) {
        Pause();
    }
}

void Investigation::NoteOverlays() {
    crowd_->NoteOverlays(camera_.get());
}

void Investigation::DrawOverlay() {
    auto& graphics = platform::CurrentGraphics();
    const auto viewHeight = static_cast<float>(graphics.Height() - kBottomBar);
    // Bubbles, cards and the marker belong to the view, not to the bottom bar.
    camera_->Apply();
    // The captions over the game stay clear of bubbles, which make room for them.
    keepClear_.push_back(notebook_.Panel(viewHeight));
    if (paused_) {
        keepClear_.push_back(PausedCaption());
    }
    if (target_) {
        // The marker around the marked person.
        AVector2d marker;
        camera_->WorldToScreen(AVector2d(target_->position->x, target_->position->y + 3), marker);
        keepClear_.emplace_back(marker.x, marker.y, targetMarker_->position->halfWidth,
                                targetMarker_->position->halfHeight);
    }
    if (state_ == kWon) {
        // The victory picture's score plaque, and the hint bar beside it.
        ARectangle plaque;
        plaque.InitFromCorner(0, 372, 430, 108);
        keepClear_.push_back(plaque);
        keepClear_.push_back(hints_->area);
    }
    crowd_->DrawOverlays(camera_.get(), kHeadsUpStrip, keepClear_);
    keepClear_.clear();
    if (target_) {
        targetMarker_->position->x = target_->position->x;
        targetMarker_->position->y = target_->position->y + 3;
        targetMarker_->Render(camera_.get());
    }
    graphics.SetScissor(0, 0, static_cast<float>(graphics.Width()),
                        static_cast<float>(graphics.Height()));
    if (state_ == kPlaying) {
        hints_->Draw();
        notebook_.Draw(viewHeight);
    } else if (state_ == kLost) {
        endScreens_.DrawGameOver(*camera_, *villainPerson_);
    } else {
        endScreens_.DrawVictory(*camera_, *villainPerson_, score_, HighScoreKey(difficulty_),
                                !replayed_);
        // Over the picture, beside its score plaque.
        hints_->Draw();
    }
    if (paused_) {
        DrawPaused();
    }
}

float Investigation::CaptionY() const {
    // Below the banner of the victory picture, and clear of the caption over
    // the revealed villain, whom the view centres.
    if (state_ != kPlaying) {
        return 124;
    }
    return static_cast<float>(platform::CurrentGraphics().Height() - kBottomBar) - 16;
}

ARectangle Investigation::PausedCaption() const {
    const auto& graphics = platform::CurrentGraphics();
    const auto middle = static_cast<float>(graphics.Height()) / 2;
    const float top = middle - 30 - static_cast<float>(scoreFont->GetHeight()) / 2;
    const float bottom = middle + 20 + static_cast<float>(defaultFont->GetHeight()) / 2;
    const float halfWidth =
        std::max(scoreFont->TextWidth(kPausedTitle), defaultFont->TextWidth(kPausedLine)) / 2 + 8;
    return ARectangle(static_cast<float>(graphics.Width()) / 2, (top + bottom) / 2, halfWidth,
                      (bottom - top) / 2);
}

void Investigation::DrawPaused() const {
    auto& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    const auto width = static_cast<float>(graphics.Width());
    const auto height = static_cast<float>(graphics.Height());
    graphics.SetAlpha(0.6f);
    graphics.SetColor(0, 0, 0);
    graphics.DrawRect(0, 0, width, height);
    graphics.SetAlpha(1);
    graphics.SetColor(255, 255, 255);
    scoreFont->DrawText(kPausedTitle, width / 2, height / 2 - 30, textalign::kCentre, 1, 0);
    defaultFont->DrawText(kPausedLine, width / 2, height / 2 + 20, 0, 1, 0);
}

void Investigation::SetTarget(const std::shared_ptr<Character>& person) {
    target_ = person;
    headsUp_.SetAccusable(person && !person->IsDead());
}

void Investigation::Pause() {
    paused_ = true;
    PauseMusic();
}

void Investigation::Resume() {
    ResumeMusic();
    paused_ = false;
}

void Investigation::ShowVictims(int count) {
    victims_ = count;
    headsUp_.ShowVictims(count);
}

void Investigation::ShowHint(const std::u16string& text, bool urgent) {
    hints_->Add(text, urgent);
    hintTimer_ = static_cast<int>(platform::Random(8000, 12000));
}

void Investigation::AnnounceMurder(float x, float y) {
    if (replays_) {
        replays_->Report("murder at " + std::to_string(std::lround(x)) + "," +
                         std::to_string(std::lround(y)));
    }
    ShowVictims(victims_ + 1);
    if (objectsLayer_) {
        auto mark = std::make_shared<ASprite>(deadImage_);
        const int cells = mark->GetFrameCount();
        const int cell = platform::RandomBelow(cells * 100) / 100;
        mark->SetFrame(std::clamp(cell, 0, std::max(cells - 1, 0)));
        mark->position->x = x;
        mark->position->y = y;
        // At the front of the layer, under every person.
        objectsLayer_->drawables.insert(objectsLayer_->drawables.begin(), mark);
    }
    ShowHint(RandomMurderAnnouncement(), true);
}

void Investigation::ReportClue(const Character&, const std::u16string& clue) {
    notebook_.Add(playTimeMs_, clue);
}

void Investigation::Accuse() {
    if (!target_) {
        return;
    }
    const bool right = target_->BehaviorName() == u"villain";
    if (replays_) {
        const auto accused = std::find(crowd_->people.begin(), crowd_->people.end(), target_);
        replays_->Report("accused person " + std::to_string(accused - crowd_->people.begin()) +
                         (right ? ", the villain" : ", not the villain"));
    }
    if (right) {
        score_ = std::max(10 * (500 * chances_ - victims_) - playTimeMs_ / 2 + 99999, 100);
        state_ = kWon;
        SetTarget(nullptr);
        villainPerson_->active = false;
        headsUp_.HideButton();
        // Right of the victory picture's score plaque, above its last line.
        const auto& graphics = platform::CurrentGraphics();
        hints_->area = ARectangle(static_cast<float>(graphics.Width()) * 0.78f,
                                  static_cast<float>(graphics.Height() - 50),
                                  static_cast<float>(graphics.Width()) * 0.2f, 20);
        ShowHint(u"CONGRATULATIONS! YOU GOT HIM!", true);
        PlayEnding(u"whistle", u"aftermath");
        endTime_ = platform::Millisecs();
        endScreens_.StartVictory();
        return;
    }
    ShowHint(u"SORRY, But He is not the killer!", true);
    target_->Say(RandomAccusationReply(), 0x00FFFF, true);
    LoseLife();
}

void Investigation::LoseLife() {
    if (chancesLeft_ > 0) {
        --chancesLeft_;
        headsUp_.LoseLife();
        PlaySound(u"loselife", 1, false);
    }
    if (chancesLeft_ == 0 && state_ == kPlaying && built_) {
        Lose();
    }
}

void Investigation::Lose() {
    SetTarget(nullptr);
    state_ = kLost;
    headsUp_.HideButton();
    endScreens_.StartGameOver();
    PlayEnding(u"loser", u"aftermath");
    endTime_ = platform::Millisecs();
    villainPerson_->SetBehavior(std::make_shared<Sheep>());
}

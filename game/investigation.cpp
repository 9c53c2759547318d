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
#include "game/bindings.h"
#include "game/character.h"
#include "game/crowd.h"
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

// One limit pair of the view: the map's own, or, for a map narrower than
// the view, the view's width around the map's middle.
std::pair<float, float> Limits(float low, float high, float viewHalf) {
    const float middle = (low + high) / 2;
    return high - low >= 2 * viewHalf ? std::pair(low, high)
                                      : std::pair(middle - viewHalf, middle + viewHalf);
}

// Free cells (index column + row * columns) in the largest region joined
// side by side; its members in column-by-column order.
std::vector<bool> LargestFreeRegion(const ATileMap& collisions) {
    const int columns = collisions.Columns();
    const int rows = collisions.Rows();
    const auto cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    std::vector<int> region(cells, -1);
    std::vector<std::size_t> sizes;
    std::vector<int> open;
    for (int start = 0; start < static_cast<int>(cells); ++start) {
        if (region[start] != -1 ||
            collisions.GetTile(start % columns, start / columns) != ATileMap::kEmpty) {
            continue;
        }
        const int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        region[start] = id;
        open.push_back(start);
        while (!open.empty()) {
            const int cell = open.back();
            open.pop_back();
            ++sizes.back();
            const int column = cell % columns;
            const int row = cell / columns;
            const std::pair<int, int> sides[] = {
                {column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
            for (const auto& [c, r] : sides) {
                const int next = c + r * columns;
                if (c >= 0 && c < columns && r >= 0 && r < rows && region[next] == -1 &&
                    collisions.GetTile(c, r) == ATileMap::kEmpty) {
                    region[next] = id;
                    open.push_back(next);
                }
            }
        }
    }
    std::vector<bool> largest(cells, false);
    if (sizes.empty()) {
        return largest;
    }
    const auto best =
        static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    for (std::size_t i = 0; i < cells; ++i) {
        largest[i] = region[i] == best;
    }
    return largest;
}

}  // namespace

Investigation::Investigation(std::shared_ptr<platform::Image> deadImage,
                             AUIEventManager* buttonListener, CityChoice choice)
    : deadImage_(std::move(deadImage)),
      buttonListener_(buttonListener),
      choice_(std::move(choice)) {
    const auto& graphics = platform::CurrentGraphics();
    city = std::make_shared<ATiledScene>();
    city->Init(choice_.mapPath, false);
    SetPersistent(u"tileset_1.png", true);
    camera = std::make_shared<ACamera>();
    camera->Init(graphics.Width(), graphics.Height() - kBottomBar);
    camera->SetX(0);
    camera->SetY(0);
    city->cameras.push_back(camera);
}

Investigation::~Investigation() = default;

void Investigation::Unplayable(const std::string& problem) const {
    throw platform::RuntimeError(platform::Utf16ToUtf8(choice_.mapPath) +
                                 ": the map cannot be played: " + problem);
}

void Investigation::BuildSpawnPoints(const ATileMap& collisions) {
    spawnPoints.clear();
    // People spawned in a closed-off pocket could never meet the others.
    const std::vector<bool> reachable = LargestFreeRegion(collisions);
    for (int column = 0; column < collisions.Columns(); ++column) {
        for (int row = 0; row < collisions.Rows(); ++row) {
            if (reachable[static_cast<std::size_t>(column + row * collisions.Columns())]) {
                spawnPoints.emplace_back(static_cast<float>(collisions.CellCenterX(column)),
                                         static_cast<float>(collisions.CellCenterY(row)));
            }
        }
    }
}

void Investigation::BuildGame() {
    playTimeMs = 0;
    score = 0;
    paused = false;

    objectsLayer = city->GetLayer(u"layer_Objetos");
    collisionMap = std::dynamic_pointer_cast<ATileMap>(city->FindDrawable(u"Colisiones"));
    if (!objectsLayer || !collisionMap) {
        Unplayable("it needs a tile layer \"Objetos\" and a tile layer \"Colisiones\"");
    }
    objectsLayer->SetCollisionGrid(150, 150);
    collisionMap->AddCollisionRectangles(*objectsLayer);
    BuildSpawnPoints(*collisionMap);
    if (static_cast<int>(spawnPoints.size()) < choice_.crowd) {
        Unplayable("layer \"Colisiones\" leaves " + std::to_string(spawnPoints.size()) +
                   " free cells that people can walk between, fewer than the crowd of " +
                   std::to_string(choice_.crowd) +
                   "; leave more cells empty there, or play with a smaller --crowd");
    }
    LimitCamera();

    crowd = std::make_shared<Crowd>();
    crowd->Init(objectsLayer, this);
    auto villain = std::make_shared<Villain>();
    villain->Init(camera, crowd, this);
    // On a small map nobody may be 600 px away; half the walkable extent
    // still sends the villain across it.
    float left = spawnPoints.front().x, right = left, top = spawnPoints.front().y, bottom = top;
    for (const AVector2d& point : spawnPoints) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    villain->victimDistance =
        std::min(kVictimDistance, static_cast<int>((right - left + bottom - top) / 2));
    villainPerson = crowd->CreatePerson();
    villainPerson->SetBehavior(villain);
    crowd->AddPerson(spawnPoints, villainPerson);
    for (int i = 1; i < choice_.crowd; ++i) {
        crowd->AddPerson(spawnPoints, nullptr);
    }

    targetMarker = std::make_shared<AImage>(u"target.png");
    target = nullptr;

    // The menu sets the fonts up; a city entered without it needs them too.
    if (!defaultFont || !clockFont || !scoreFont) {
        SetUpFonts();
    }
    chances = 3;
    headsUp.Build(*city, buttonListener_, kAccuseButton, chances);
    ShowVictims(0);
    const ARectangle bar = headsUp.HintBar();
    hints = std::make_shared<HintQueue>();
    hints->Init(bar.x, bar.y, 2 * bar.halfWidth, 2 * bar.halfHeight);
    endScreens.Init();

    needsBuild = false;
    ShowHint(u"There's a murderer in this city", false);
    ShowHint(u"You must find him before it's too late", false);
    ShowHint(u"Use WASD or arrow keys to navigate the map", false);
    ShowHint(u"CLICK on suspects (or press TAB) to follow them...", false);
    ShowHint(u"Witnesses' clues go into your notes: N opens them", false);
    ShowHint(u"P pauses the game, ESCAPE leaves to the menu", false);
    built = true;
}

Investigation::TickResult Investigation::Tick(int delta) {
    const platform::Input& input = platform::CurrentInput();
    const Bindings& bindings = PlayerBindings();
    const auto hit = [&](Action action) { return bindings.Hit(action, input); };
    if (state != kPlaying &&
        (input.KeyHit(platform::key::kMouseLeft) > 0 || hit(Action::kConfirm)) &&
        platform::Millisecs() - endTime > 1000) {
        return TickResult::kLeave;
    }
    if (needsBuild) {
        BuildGame();
        return TickResult::kHold;
    }
    if (hit(Action::kMenu)) {
        return TickResult::kLeave;
    }
    if (hit(Action::kPause)) {
        if (paused) {
            Resume();
        } else {
            Pause();
        }
    }
    if (paused) {
        return TickResult::kPaused;
    }
    if (hit(Action::kNotes)) {
        notebook.Toggle();
    }
    crowd->Update(delta);
    hints->Update(delta);
    if (state != kPlaying) {
        // The end screens show where he is.
        camera->MoveTowards(*villainPerson->position, 0.5f, 1e8f, 0.05f);
    } else {
        playTimeMs += delta;
        headsUp.ShowClock(playTimeMs);
        // The view travels to a body, but the player who scrolls takes it back at once.
        if (target && target->IsDead() && (ScrollHeld() || drag_.Dragging())) {
            SetTarget(nullptr);
        }
        // A finger (or button) held on the city holds the view: the marked
        // person is followed again once it lets go.
        const bool held = pressInView_ && input.KeyDown(platform::key::kMouseLeft);
        if (target && !held) {
            const bool moved = camera->MoveTowards(*target->position, 0.1f, 1e8f, 0.05f);
            // A body stays marked until the view has reached it.
            if (!moved && target->IsDead()) {
                SetTarget(nullptr);
            }
        }
    }
    hintTimer = std::max(hintTimer - delta, 0);
    if (hintTimer == 0 && state == kPlaying) {
        ShowHint(RandomHint(), false);
    }
    if (state == kPlaying) {
        Pick();
        HandleKeys();
    } else {
        endScreens.Update(delta);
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
        markBeforePress_ = target;
        AVector2d world;
        camera->ScreenToWorld(AVector2d(input.MouseX(), input.MouseY()), world);
        SetTarget(crowd->PersonNear(world, kMarkReach));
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
        camera->SetX(camera->ViewX() - moved.x);
        camera->SetY(camera->ViewY() - moved.y);
    }
    if (!input.KeyDown(platform::key::kMouseLeft)) {
        pressInView_ = false;
        markBeforePress_ = nullptr;
    }
}

void Investigation::LimitCamera() {
    const ARectangle& bounds = *collisionMap->position;
    const auto [left, right] = Limits(bounds.Left(), bounds.Right(), camera->view.halfWidth);
    const auto [top, bottom] = Limits(bounds.Top(), bounds.Bottom(), camera->view.halfHeight);
    camera->SetLimits(left, top, right, bottom);
    // Applied at once: a map smaller than the view never moves.
    camera->SetX(camera->ViewX());
    camera->SetY(camera->ViewY());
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
        camera->SetY(camera->ViewY() - kScrollStep);
    } else if (held(Action::kScrollDown)) {
        camera->SetY(camera->ViewY() + kScrollStep);
    } else if (held(Action::kScrollRight)) {
        camera->SetX(camera->ViewX() + kScrollStep);
    } else if (held(Action::kScrollLeft)) {
        camera->SetX(camera->ViewX() - kScrollStep);
    } else if (hit(Action::kAccuse)) {
        Accuse();
    }
    if (state != kPlaying) {
        return;
    }
    std::shared_ptr<Character> marked;
    if (hit(Action::kMarkNext)) {
        marked = cycle_.Next(*crowd, *camera, target.get(), 1);
    } else if (hit(Action::kMarkPrevious)) {
        marked = cycle_.Next(*crowd, *camera, target.get(), -1);
    } else if (hit(Action::kMark)) {
        marked = PersonCycle::Nearest(*crowd, *camera);
    }
    // With nobody in view the mark stays as it was.
    if (marked) {
        SetTarget(marked);
    }
    if (hit(Action::kCancel)) {
        if (notebook.open) {
            notebook.Toggle();
        } else {
            SetTarget(nullptr);
        }
    }
}

void Investigation::OnFocusLost() {
    if (built && state == kPlaying && !paused) {
        Pause();
    }
}

void Investigation::NoteOverlays() {
    crowd->NoteOverlays(camera.get());
}

void Investigation::DrawOverlay() {
    auto& graphics = platform::CurrentGraphics();
    const auto viewHeight = static_cast<float>(graphics.Height() - kBottomBar);
    // Bubbles, cards and the marker belong to the view, not to the bottom bar.
    camera->Apply();
    crowd->DrawOverlays(camera.get(), kHeadsUpStrip, {notebook.Panel(viewHeight)});
    if (target) {
        targetMarker->position->x = target->position->x;
        targetMarker->position->y = target->position->y + 3;
        targetMarker->Render(camera.get());
    }
    graphics.SetScissor(0, 0, static_cast<float>(graphics.Width()),
                        static_cast<float>(graphics.Height()));
    if (state == kPlaying) {
        hints->Draw();
        notebook.Draw(viewHeight);
    } else if (state == kLost) {
        endScreens.DrawGameOver(*camera, *villainPerson);
    } else {
        endScreens.DrawVictory(*camera, *villainPerson, score, !replayed);
        // Over the picture, beside its score plaque.
        hints->Draw();
    }
    if (paused) {
        DrawPaused();
    }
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
    scoreFont->DrawText(u"PAUSED", width / 2, height / 2 - 30, 0, 1, 0);
    defaultFont->DrawText(u"Press P to go on, ESCAPE to leave to the menu", width / 2,
                          height / 2 + 20, 0, 1, 0);
}

void Investigation::SetTarget(const std::shared_ptr<Character>& person) {
    target = person;
    headsUp.SetAccusable(person && !person->IsDead());
}

bool Investigation::IsPlaying() const {
    return state == kPlaying;
}

Character* Investigation::VillainPerson() const {
    return villainPerson.get();
}

void Investigation::Pause() {
    paused = true;
    PauseMusic();
}

void Investigation::Resume() {
    ResumeMusic();
    paused = false;
}

void Investigation::ShowVictims(int count) {
    victims = count;
    headsUp.ShowVictims(count);
}

void Investigation::ShowHint(const std::u16string& text, bool urgent) {
    hints->Add(text, urgent);
    hintTimer = static_cast<int>(platform::Random(8000, 12000));
}

void Investigation::AnnounceMurder(float x, float y) {
    if (replays) {
        replays->Report("murder at " + std::to_string(std::lround(x)) + "," +
                        std::to_string(std::lround(y)));
    }
    ShowVictims(victims + 1);
    if (objectsLayer) {
        auto mark = std::make_shared<ASprite>(deadImage_);
        const int cells = mark->GetFrameCount();
        const int cell = platform::RandomBelow(cells * 100) / 100;
        mark->SetFrame(std::clamp(cell, 0, std::max(cells - 1, 0)));
        mark->position->x = x;
        mark->position->y = y;
        // At the front of the layer, under every person.
        objectsLayer->drawables.insert(objectsLayer->drawables.begin(), mark);
    }
    ShowHint(RandomMurderAnnouncement(), true);
}

void Investigation::ReportClue(const Character&, const std::u16string& clue) {
    notebook.Add(playTimeMs, clue);
}

void Investigation::Accuse() {
    if (!target) {
        return;
    }
    const bool right = target->BehaviorName() == u"villain";
    if (replays) {
        const auto accused = std::find(crowd->people.begin(), crowd->people.end(), target);
        replays->Report("accused person " + std::to_string(accused - crowd->people.begin()) +
                        (right ? ", the villain" : ", not the villain"));
    }
    if (right) {
        score = std::max(10 * (500 * chances - victims) - playTimeMs / 2 + 99999, 100);
        state = kWon;
        SetTarget(nullptr);
        villainPerson->active = false;
        headsUp.HideButton();
        // Right of the victory picture's score plaque, above its last line.
        const auto& graphics = platform::CurrentGraphics();
        hints->area = ARectangle(static_cast<float>(graphics.Width()) * 0.78f,
                                 static_cast<float>(graphics.Height() - 50),
                                 static_cast<float>(graphics.Width()) * 0.2f, 20);
        ShowHint(u"CONGRATULATIONS! YOU GOT HIM!", true);
        StopMusic();
        PlayMusic(u"whistle", false);
        endTime = platform::Millisecs();
        endScreens.StartVictory();
        return;
    }
    ShowHint(u"SORRY, But He is not the killer!", true);
    target->Say(RandomAccusationReply(), 0x00FFFF, true);
    LoseLife();
}

void Investigation::LoseLife() {
    if (headsUp.LoseLife()) {
        PlaySound(u"loselife", 1, false);
    }
    if (headsUp.lifeIcons.empty() && state == kPlaying) {
        SetTarget(nullptr);
        state = kLost;
        headsUp.HideButton();
        endScreens.StartGameOver();
        PlayMusic(u"loser", false);
        endTime = platform::Millisecs();
        villainPerson->SetBehavior(std::make_shared<Sheep>());
    }
}

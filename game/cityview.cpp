#include "game/cityview.h"

#include "framework/atilemap.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/input.h"

// Builds the tiled city scene with one camera above the bottom bar. Each tick after the map loads,
// it bounds the camera to the "Colisiones" layer a single time, then scrolls the camera 20 pixels
// toward the first direction held.
void CityView::Init() {
    ATiledScene::Init(u"crimecity.tmx", false);
    const platform::Graphics& graphics = platform::CurrentGraphics();
    camera = std::make_shared<ACamera>();
    // The bottom 50 pixels of the screen are the game's bar.
    camera->Init(graphics.Width(), graphics.Height() - 50);
    camera->SetX(0);
    camera->SetY(0);
    cameras.push_back(camera);
    // Cleared so that a re-initialised view bounds its camera again once its map has loaded.
    limitsSet_ = false;
}

void CityView::Update(int delta) {
    // The limits need the map's size, which is known only after loading. The flag is set before
    // the lookup, so the lookup runs once even when no such layer exists; the camera is then left
    // unbounded.
    if (IsLoaded() && !limitsSet_) {
        limitsSet_ = true;
        if (const auto map = std::dynamic_pointer_cast<ATileMap>(FindDrawable(u"Colisiones"))) {
            const ARectangle& p = *map->position;
            camera->SetLimits(p.Left(), p.Top(), p.Right(), p.Bottom());
        }
    }
    // A second check, because the limit block above runs only once while scrolling runs every
    // loaded tick.
    if (IsLoaded()) {
        // One direction per tick, the first held in this order: 600 pixels a second.
        const platform::Input& input = platform::CurrentInput();
        const auto held = [&input](int letter, int arrow) {
            return input.KeyDown(letter) || input.KeyDown(arrow);
        };
        if (held(platform::key::kW, platform::key::kUp)) {
            camera->SetY(camera->ViewY() - 20);
        } else if (held(platform::key::kS, platform::key::kDown)) {
            camera->SetY(camera->ViewY() + 20);
        } else if (held(platform::key::kD, platform::key::kRight)) {
            camera->SetX(camera->ViewX() + 20);
        } else if (held(platform::key::kA, platform::key::kLeft)) {
            camera->SetX(camera->ViewX() - 20);
        }
    }
    // The camera moves before the scene updates, so this tick already draws the new view.
    ATiledScene::Update(delta);
}

std::shared_ptr<AScene> MakeCityView() {
    auto city = std::make_shared<CityView>();
    city->Init();
    return city;
}

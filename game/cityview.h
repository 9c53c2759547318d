#pragma once

#include <memory>

#include "framework/acamera.h"
#include "framework/atiledscene.h"

// The city of "crimecity.tmx" seen through one 800 x 430 camera that the
// player scrolls with W, A, S, D or the arrow keys, kept over the map.
class CityView : public ATiledScene {
  public:
    void Update(int delta) override;

    // The map is read later, a step per frame, as for every tiled scene.
    void Init();

    std::shared_ptr<ACamera> camera;

  private:
    bool limitsSet_ = false;
};

std::shared_ptr<AScene> MakeCityView();

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/acamera.h"
#include "framework/adrawable.h"
#include "framework/alayer.h"

// An ordered list of layers seen through a stack of cameras: the base of
// every scene the scene manager drives.
class AScene {
  public:
    virtual ~AScene() = default;

    virtual void Update(int delta);
    // 0 to 100; called once per rendered frame, so a scene may load a step per call.
    virtual int LoadingProgress();
    virtual void Render();
    // Exact match, code unit by code unit; null when there is none.
    virtual std::shared_ptr<ALayer> GetLayer(const std::u16string& name) const;
    virtual std::shared_ptr<ADrawable> FindDrawable(const std::u16string& name) const;

    // Run once right after construction: no cameras, no layers.
    void InitScene();

    // Drawn in the order pushed.
    std::vector<std::shared_ptr<ACamera>> cameras;
    // The first layer is updated first and drawn first, at the back.
    std::vector<std::shared_ptr<ALayer>> layers;
};

#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/ascenemanager.h"

namespace platform {
class Image;
}

// The application: builds the scenes of the game and runs it.
class GameTest : public ASceneManager {
  public:
    std::shared_ptr<platform::Image> loadingImage;
    int sceneId = 0;

    // Initialises the manager; `seed` replaces the wall-clock seed of the
    // game's random numbers when given.
    void Init(std::optional<std::uint32_t> seed = std::nullopt);

    void OnStart() override;
    void RenderLoading(int progress) override;
    std::shared_ptr<AScene> CreateScene(int id) override;

  private:
    std::optional<std::uint32_t> fixedSeed_;
};

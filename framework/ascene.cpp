/*
 * Drives a scene's layers. Updates run through every layer in list order. Rendering draws each
 * layer once per camera, or once with no camera when none is pushed. Lookups by name scan the
 * layers front to back and answer the first match.
 */
#include "framework/ascene.h"

#include "platform/device.h"
#include "platform/graphics.h"

void AScene::Update(int delta) {
    // By index: an update may add layers to the scene.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        layers[i]->Update(delta, this);
    }
}

int AScene::LoadingProgress() {
    return 100;
}

void AScene::Render() {
    if (cameras.empty()) {
        for (const auto& layer : layers) {
            layer->Render(nullptr);
        }
        return;
    }
    platform::Graphics& graphics = platform::CurrentGraphics();
    const auto wholeScreen = [&graphics] {
        graphics.SetScissor(0, 0, static_cast<float>(graphics.Width()),
                            static_cast<float>(graphics.Height()));
    };
    for (const auto& camera : cameras) {
        camera->Apply();
        for (const auto& layer : layers) {
            // A layer that ignores the camera draws over the whole screen. The camera is then
            // applied again so the following layers draw under its settings.
            if (layer->ignoreCamera) {
                wholeScreen();
                layer->Render(nullptr);
                camera->Apply();
            } else {
                layer->Render(camera.get());
            }
        }
    }
    // Leaves the scissor on the whole screen for whatever draws after the scene.
    wholeScreen();
}

std::shared_ptr<ALayer> AScene::GetLayer(const std::u16string& name) const {
    for (const auto& layer : layers) {
        if (layer->name == name) {
            return layer;
        }
    }
    return nullptr;
}

std::shared_ptr<ADrawable> AScene::FindDrawable(const std::u16string& name) const {
    for (const auto& layer : layers) {
        if (auto found = layer->FindDrawable(name)) {
            return found;
        }
    }
    return nullptr;
}

void AScene::InitScene() {
    cameras.clear();
    layers.clear();
}

#pragma once

#include <vector>

#include "framework/adrawable.h"
#include "platform/device.h"
#include "platform/graphics.h"

// A resource that remembers every draw, with the global alpha in force, and
// marks the spot with a 10 x 10 square so that clipping shows in the
// recorded calls.
class RecordingResource : public ADrawableResource {
  public:
    struct Draw {
        float x, y, rotation, alpha;
    };

    void Draw(float x, float y, float rotation) override {
        platform::Graphics& graphics = platform::CurrentGraphics();
        draws.push_back({x, y, rotation, graphics.GetAlpha()});
        graphics.DrawRect(x - 5, y - 5, 10, 10);
    }
    int Width() const override { return 10; }
    int Height() const override { return 10; }

    std::vector<struct Draw> draws;
};

// A drawable that remembers its updates and can walk a fixed distance per update.
class RecordingDrawable : public ADrawable {
  public:
    struct Call {
        int deltaMs;
        AScene* scene;
        ALayer* layer;
    };

    void Update(int deltaMs, AScene* scene, ALayer* layer) override {
        ADrawable::Update(deltaMs, scene, layer);
        updates.push_back({deltaMs, scene, layer});
        position->x += stepX;
    }

    std::vector<Call> updates;
    float stepX = 0;
};

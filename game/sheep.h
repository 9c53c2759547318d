#pragma once

#include <string>

#include "game/behavior.h"

// An ordinary passer-by: wanders one cell at a time, keeping its heading one
// time in five and otherwise turning any of the four ways.
class Sheep : public Behavior {
  public:
    void Update(int deltaMs) override;
    std::u16string Name() const override;
};

#pragma once

#include <memory>
#include <string>

#include "game/behavior.h"

class ACamera;
class Character;
class Crowd;
class CaseListener;

// The murderer: hunts a victim far from him (victimDistance), may switch to a closer one every
// ten seconds, and strikes only when neither he nor the victim is on screen
// and he is allowed to (at once at the start, then 12.5 s after each murder).
class Villain : public Behavior {
  public:
    void Update(int deltaMs) override;
    std::u16string Name() const override;
    virtual void SetTarget(const std::shared_ptr<Character>& victim);

    // He keeps out of `camera`'s view and hunts in `crowd`; `game` (when
    // given; it must outlive him) hears whom he killed.
    void Init(std::shared_ptr<ACamera> camera, const std::shared_ptr<Crowd>& crowd,
              CaseListener* game);

    std::shared_ptr<ACamera> camera;
    // The crowd owns the villain's person, so this must not own the crowd.
    std::weak_ptr<Crowd> crowd;
    CaseListener* listener = nullptr;
    int lastMurderTime = 0;
    bool ready = false;
    int followTimer = 0;
    // How far (Manhattan, in pixels) a new victim must be from him.
    int victimDistance = 600;
    // He may kill again once more than this has passed since a murder.
    int restMs = 12500;

  private:
    void Strike(Crowd& people, const std::shared_ptr<Character>& victim);
};

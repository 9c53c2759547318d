#pragma once

#include <vector>

class ACamera;
class ADrawable;
class AScene;

// Frames drawn between two ticks: what moved in the last tick is drawn part
// of the way from where that tick found it to where it left it, as far as
// the frame's phase says (see platform::Application::FramePhase). Pixels
// only: the game's own places are put back as soon as the frame is drawn.
namespace motion {

// The tick running or last run, as the scene manager counts them; 0 without one.
int Tick();
// From `from` to `to` at the phase of the frame being drawn. A frame that
// shows anything between two different values is noted as moving, so that
// the loop draws the next one between the ticks too.
float Between(float from, float to);

}  // namespace motion

// For the frame being drawn: the scene's cameras and drawables that moved in
// the last tick, each put where the frame's phase has it, and put back when
// the frame is done.
class DrawnPlaces {
  public:
    void Enter(AScene* scene);
    void Leave();

    // Enters for its lifetime, whichever way the drawing ends.
    class Scope {
      public:
        Scope(DrawnPlaces& places, AScene* scene) : places_(places) { places_.Enter(scene); }
        ~Scope() { places_.Leave(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        DrawnPlaces& places_;
    };

  private:
    // Kept from frame to frame, so that a frame allocates nothing.
    std::vector<ACamera*> cameras_;
    std::vector<ADrawable*> drawables_;
};

#pragma once

#include <memory>

#include "framework/motion.h"
#include "platform/application.h"

class AScene;

// The application object: owns the current scene, keeps the game's time,
// forwards ticks and frames to the scene, shows a loading screen while a new
// scene loads and switches scenes by number through a factory hook.
class ASceneManager : public platform::Application {
  public:
    std::shared_ptr<AScene> currentScene;
    int lastMillis = 0;
    int delta = 0;
    bool imagesWarmed = false;
    // The loading screen of the current scene has been drawn at least once.
    bool loadingShown = false;
    int clearRed = 0;
    int clearGreen = 0;
    int clearBlue = 0;

    ~ASceneManager() override;

    // Stores the process-wide reference and sets the working values.
    void Init();

    void OnTick() override;
    void OnHide() override;
    void OnShow() override;
    // The frame, with what moved in the last tick where the frame's phase
    // has it (see motion.h): DrawFrame, then everything back in its place.
    void OnFrame() final;
    bool FrameMoves() const override { return frameMoves_; }
    // The frame being drawn shows something between two ticks' places.
    void NoteMotion() { frameMoves_ = true; }

    // One tick of game time: the game clock advances by the tick's fixed
    // milliseconds (1000 / UpdateRate(), remainders carried) and `delta` is
    // the time since the last measure. Paused ticks skip it, so pausing stops
    // the game clock.
    virtual int UpdateDelta();
    // Clears, runs the loading steps a frame runs, and draws the scene.
    virtual void DrawFrame();
    virtual void RenderLoading(int progress);
    virtual std::shared_ptr<AScene> CreateScene(int id);
    virtual std::shared_ptr<AScene> SetScene(int id);
    virtual int ResetTimer();
    virtual int GetDelta();
    // The game clock back to 0 with no time owed, so that a game sees the
    // same steps of time however long its scene took to load.
    void RestartClock();

  private:
    DrawnPlaces drawnPlaces_;
    bool frameMoves_ = false;
};

// The one scene manager of the process, or null before one is initialised.
ASceneManager* SceneManager();

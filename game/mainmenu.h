#pragma once

#include <memory>
#include <string>

#include "framework/aimage.h"
#include "framework/alayer.h"
#include "framework/ascene.h"
#include "framework/auieventmanager.h"
#include "framework/auimultilinelabel.h"
#include "game/soundtoggle.h"

class AUILabel;

// The scene shown at start-up and after every game: the background, the high
// score, three picture buttons at the right edge (play, instructions,
// credits) that light under the pointer and sink when pressed, and a panel
// that slides up with the instructions or the credits. Building it loads the
// fonts and starts the menu music.
class MainMenu : public AScene, public AUIEventManager {
  public:
    static constexpr int kPlay = 100;
    static constexpr int kCredits = 200;
    static constexpr int kInstructions = 300;
    static constexpr int kMusicToggle = 400;
    static constexpr int kEffectsToggle = 500;

    MainMenu();

    // 50 on the first call (the loading screen shows), then builds the menu
    // and answers 100 from then on.
    int LoadingProgress() override;
    void Update(int deltaMs) override;
    // Showing restarts the slide from below the screen, even when shown already.
    virtual void ShowPanel(bool show, const std::u16string& text);

    void OnButtonEvent(int id, int event) override;

    bool loaded = false;
    int loadStep = 0;
    std::shared_ptr<ALayer> menuLayer;
    std::shared_ptr<AImage> panel;
    std::shared_ptr<AUIMultilineLabel> panelText;
    bool panelClosedThisFrame = false;
    std::shared_ptr<SoundToggle> musicToggle;
    std::shared_ptr<SoundToggle> effectsToggle;
    // The best score saved, at the bottom left.
    std::shared_ptr<AUILabel> highScore;

  private:
    void Build();
    void AddButton(int id, const std::u16string& picture, int y);
    std::shared_ptr<SoundToggle> AddToggle(int id, SoundToggle::Setting setting, float right);
};

// What the panel shows.
extern const std::u16string kInstructionsText;
extern const std::u16string kCreditsText;

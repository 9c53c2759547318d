#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/aimage.h"
#include "framework/alayer.h"
#include "framework/ascene.h"
#include "framework/auieventmanager.h"
#include "framework/auimultilinelabel.h"
#include "game/settingspanel.h"
#include "game/soundtoggle.h"

class AUIButton;
class AUILabel;
class FocusRing;

// The scene shown at start-up and after every game: the background, the high
// score, four picture buttons at the right edge (settings, play,
// instructions, credits) that light under the pointer and sink when pressed, and a panel
// that slides up with the instructions or the credits. Building it loads the
// fonts and starts the menu music. Without a pointer, the arrow keys, Tab or
// the pad's D-pad move a visible focus over the buttons and the two sound
// switches, Enter, Space or the pad's A press it, and Escape closes the panel. The settings
// take the keys and the pointer while they are shown.
class MainMenu : public AScene, public AUIEventManager {
  public:
    static constexpr int kPlay = 100;
    static constexpr int kCredits = 200;
    static constexpr int kInstructions = 300;
    static constexpr int kMusicToggle = 400;
    static constexpr int kEffectsToggle = 500;
    static constexpr int kSettings = 600;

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
    std::unique_ptr<SettingsPanel> settings;
    // What the keys and the pad move the focus over, top to bottom and left
    // to right, and the frame that shows it; no focus until they are used.
    std::vector<std::shared_ptr<AUIButton>> focusOrder;
    int focus = -1;
    std::shared_ptr<FocusRing> focusRing;

  private:
    void Build();
    // The keys and the pad's buttons, after the pointer's clicks.
    void HandleKeys();
    void MoveFocus(int step);
    std::shared_ptr<AUIButton> AddButton(int id, const std::u16string& picture, int y);
    std::shared_ptr<SoundToggle> AddToggle(int id, SoundToggle::Setting setting, float right);
};

// What the panel shows.
extern const std::u16string kInstructionsText;
extern const std::u16string kCreditsText;

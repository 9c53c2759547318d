#pragma once

#include "framework/auibutton.h"

// A small picture button of the menu that switches the music or the sound
// effects off and on. It shows the saved setting; a click flips the setting,
// which is saved and heard at once.
class SoundToggle : public AUIButton {
  public:
    enum class Setting { kMusic, kEffects };

    // Sets the button up and gives it the picture of the saved setting.
    virtual void SetupToggle(AUIEventManager* newListener, int newId, Setting newSetting);
    virtual void Flip();
    virtual bool Muted() const;

    Setting setting = Setting::kMusic;

  private:
    void ShowSetting();
};

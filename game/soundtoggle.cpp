#include "game/soundtoggle.h"

#include <memory>

#include "framework/aimage.h"
#include "game/gameaudio.h"

void SoundToggle::SetupToggle(AUIEventManager* newListener, int newId, Setting newSetting) {
    Setup(newListener, newId);
    setting = newSetting;
    ShowSetting();
}

void SoundToggle::Flip() {
    if (setting == Setting::kMusic) {
        SetMusicMuted(!MusicMuted());
    } else {
        SetEffectsMuted(!EffectsMuted());
    }
    ShowSetting();
}

bool SoundToggle::Muted() const {
    return setting == Setting::kMusic ? MusicMuted() : EffectsMuted();
}

void SoundToggle::ShowSetting() {
    const std::u16string kind = setting == Setting::kMusic ? u"music" : u"effects";
    auto image = std::make_shared<AImage>(kind + (Muted() ? u"_off.png" : u"_on.png"));
    // One picture for every state, as the menu's other buttons have.
    for (int state : {kNormal, kPressed, kHovered}) {
        SetStateImage(state, image);
    }
}

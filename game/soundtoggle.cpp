/*
 * Reads and flips the saved mute flag of the music or the effects, as `setting` selects, and
 * rebuilds the button's three state pictures from that flag after setup and after each flip.
 */
#include "game/soundtoggle.h"

#include <memory>

#include "framework/aimage.h"
#include "game/buttonlook.h"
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
    // The name joins the kind and the state: muted music gives music_off.png.
    auto image = std::make_shared<AImage>(kind + (Muted() ? u"_off.png" : u"_on.png"));
    // Lit under the pointer and sunk while pressed, as the menu's other buttons are.
    SetStateImage(kNormal, image);
    SetStateImage(kPressed, std::make_shared<ButtonLook>(image, ButtonLook::Kind::kPressed));
    SetStateImage(kHovered, std::make_shared<ButtonLook>(image, ButtonLook::Kind::kHovered));
}

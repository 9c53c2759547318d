#include "game/mainmenu.h"

#include "framework/afont.h"
#include "framework/ascenemanager.h"
#include "framework/auibutton.h"
#include "framework/auilabel.h"
#include "framework/tween.h"
#include "game/bindings.h"
#include "game/buttonlook.h"
#include "game/focusring.h"
#include "game/gameaudio.h"
#include "game/savedsettings.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/text.h"

// The full stop and blanks that start each item make its indentation: the
// word split would drop leading blanks.
const std::u16string kInstructionsText =
    u"There's a villain in this city and you must find him. <br />.  * Move around with WASD or "
    u"the arrow keys. <br />.  * Click on people to follow them and mark them as target. <br />.  "
    u"* If you believe your target is the criminal click on <br />.     'You are the Villain!' or "
    u"press SPACE. <br/>.  * You have 3 chances. Make 3 mistakes and you are fired!<br />.  * "
    u"Witnesses of every crime can give you clues on the appereance <br />.     of the "
    u"assassin. Their clues go into your notes: N opens them.<br />.  * He won't commit a "
    u"crime if he knows he is being watched! <br />.  * He "
    u"is known to follow his targets before commiting the crime! <br />.  * P pauses the "
    u"game, ESCAPE leaves it for the menu. <br />.  * TAB marks the next person in view, "
    u"SHIFT+TAB the one before, <br />.     BACKSPACE clears the mark. <br />.  * Gamepad: stick "
    u"or D-pad move, shoulders pick people, A marks, <br />.     X accuses, Y opens the notes, "
    u"START pauses, B clears. <br />.  * Touch: drag the city, tap people to mark them. <br />";

const std::u16string kCreditsText =
    u"DEVELOPED BY THE BRACKENFOLD TEAM AS A GAME JAM ENTRY. <br /> <br/>"
    u".  * Programmed by: <br />"
    u".      The engine crew (framework and platform) <br />"
    u".      The game crew (city, crowd and casebook) <br/>"
    u".  * Graphics by: <br />"
    u".      The art crew (every picture drawn by our own generator) <br />"
    u".  * Intro Screen by the art crew <br />"
    u".  * Music by the sound crew <br />"
    u".  * Special Thanks To everyone who played the early builds <br />";

MainMenu::MainMenu() {
    InitScene();
}

int MainMenu::LoadingProgress() {
    if (loaded) {
        return 100;
    }
    if (loadStep == 0) {
        loadStep = 1;
        return 50;
    }
    Build();
    return 100;
}

void MainMenu::Build() {
    const platform::Graphics& graphics = platform::CurrentGraphics();
    const int width = graphics.Width();
    const int height = graphics.Height();

    menuLayer = std::make_shared<ALayer>();
    menuLayer->Init();
    auto background = std::make_shared<AImage>(u"bg.png");
    background->position->x = static_cast<float>(width / 2);
    background->position->y = static_cast<float>(height / 2);
    menuLayer->drawables.push_back(background);

    SetUpFonts();

    const auto play = AddButton(kPlay, u"play.png", height * 4 / 7);
    const auto instructions = AddButton(kInstructions, u"instructions.png", height * 5 / 7);
    const auto credits = AddButton(kCredits, u"credits.png", height * 6 / 7);
    // The sound switches sit in the top right corner, under the panel when it is up.
    effectsToggle =
        AddToggle(kEffectsToggle, SoundToggle::Setting::kEffects, static_cast<float>(width - 6));
    musicToggle =
        AddToggle(kMusicToggle, SoundToggle::Setting::kMusic, effectsToggle->position->Left() - 4);
    focusOrder = {musicToggle, effectsToggle, play, instructions, credits};
    highScore = std::make_shared<AUILabel>(scoreFont);
    highScore->SetText(u"HIGH SCORE: " + platform::DecimalText(ReadInt(u"highscore")));
    highScore->SetAlignment(1);
    highScore->SetPosition(12, static_cast<float>(height - 30));
    highScore->SetColor(255, 255, 255);
    highScore->SetDropColor(0, 0, 0);
    highScore->SetDropOffset(3, 3);
    highScore->SetStyle(1);
    menuLayer->drawables.push_back(highScore);
    // Over the buttons, under the panel.
    focusRing = std::make_shared<FocusRing>();
    menuLayer->drawables.push_back(focusRing);
    layers.push_back(menuLayer);

    panel = std::make_shared<AImage>(u"instruction.png");
    panel->position->x = static_cast<float>(width / 2);
    menuLayer->drawables.push_back(panel);
    loaded = true;

    // Added after the panel, so the text is drawn on top of it.
    panelText = std::make_shared<AUIMultilineLabel>();
    panelText->SetAlignment(1);
    menuLayer->drawables.push_back(panelText);
    ShowPanel(false, u"");

    ChangeMusic(u"suspenso", true);
}

std::shared_ptr<AUIButton> MainMenu::AddButton(int id, const std::u16string& picture, int y) {
    auto button = std::make_shared<AUIButton>();
    button->Setup(this, id);
    auto image = std::make_shared<AImage>(picture);
    button->SetStateImage(1, image);
    button->SetStateImage(2, std::make_shared<ButtonLook>(image, ButtonLook::Kind::kPressed));
    button->SetStateImage(3, std::make_shared<ButtonLook>(image, ButtonLook::Kind::kHovered));
    // Right edge on the screen's right edge.
    button->position->x =
        static_cast<float>(platform::CurrentGraphics().Width() - image->Width() / 2);
    button->position->y = static_cast<float>(y);
    menuLayer->drawables.push_back(button);
    return button;
}

std::shared_ptr<SoundToggle> MainMenu::AddToggle(int id, SoundToggle::Setting setting,
                                                 float right) {
    auto toggle = std::make_shared<SoundToggle>();
    toggle->SetupToggle(this, id, setting);
    toggle->position->x = right - toggle->position->halfWidth;
    toggle->position->y = 6 + toggle->position->halfHeight;
    menuLayer->drawables.push_back(toggle);
    return toggle;
}

void MainMenu::ShowPanel(bool show, const std::u16string& text) {
    if (!loaded) {
        return;
    }
    if (!show) {
        panel->visible = false;
        panelText->visible = false;
        return;
    }
    panelText->SetText(text);
    panelText->Rebuild();
    panel->visible = true;
    panelText->visible = true;
    if (!panel->tweenY) {
        auto tween = std::make_shared<Tween>();
        tween->SetEquation(TweenEquationCubic::Shared().easeIn);
        tween->SetDuration(100);
        tween->SetValues(0, 0);
        panel->tweenY = tween;
    }
    // From just below the screen up to its middle, accelerating all the way.
    const int height = platform::CurrentGraphics().Height();
    panel->tweenY->StartTween(panel->position->halfHeight + static_cast<float>(height),
                              static_cast<float>(height / 2), 500, nullptr);
}

void MainMenu::Update(int deltaMs) {
    panelClosedThisFrame = false;
    AScene::Update(deltaMs);
    if (!loaded) {
        return;
    }
    HandleKeys();
    if (!panel->visible) {
        return;
    }
    // The text rides on the panel while it slides.
    panelText->SetPosition(static_cast<int>(panel->position->x - 280),
                           static_cast<int>(panel->position->y - 180));
    panelText->Rebuild();
    if (platform::CurrentInput().KeyHit(platform::key::kMouseLeft) > 0) {
        panelClosedThisFrame = true;
        ShowPanel(false, u"");
    }
}

void MainMenu::HandleKeys() {
    const platform::Input& input = platform::CurrentInput();
    const Bindings& bindings = PlayerBindings();
    const auto hit = [&](Action action) { return bindings.Hit(action, input); };
    if (panel->visible) {
        if (hit(Action::kMenu) || hit(Action::kCancel) || hit(Action::kConfirm)) {
            panelClosedThisFrame = true;
            ShowPanel(false, u"");
        }
        return;
    }
    if (hit(Action::kScrollDown) || hit(Action::kScrollRight) || hit(Action::kMarkNext)) {
        MoveFocus(1);
    } else if (hit(Action::kScrollUp) || hit(Action::kScrollLeft) || hit(Action::kMarkPrevious)) {
        MoveFocus(-1);
    } else if (hit(Action::kConfirm)) {
        // Before anything has the focus, Enter plays.
        OnButtonEvent(focus < 0 ? kPlay : focusOrder[static_cast<std::size_t>(focus)]->id,
                      AUIButton::kClicked);
    }
}

void MainMenu::MoveFocus(int step) {
    const int count = static_cast<int>(focusOrder.size());
    if (focus < 0) {
        // The first move lands on play, the button most are after.
        focus = 0;
        while (focusOrder[static_cast<std::size_t>(focus)]->id != kPlay) {
            ++focus;
        }
    } else {
        focus = (focus + step + count) % count;
    }
    focusRing->Around(focusOrder[static_cast<std::size_t>(focus)].get());
}

void MainMenu::OnButtonEvent(int id, int /*event*/) {
    if (panelClosedThisFrame) {
        return;
    }
    switch (id) {
        case kPlay:
            if (ASceneManager* manager = SceneManager()) {
                manager->SetScene(0);
            }
            break;
        case kCredits: ShowPanel(true, kCreditsText); break;
        case kInstructions: ShowPanel(true, kInstructionsText); break;
        case kMusicToggle: musicToggle->Flip(); break;
        case kEffectsToggle: effectsToggle->Flip(); break;
        default: break;
    }
}

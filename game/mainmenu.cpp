/*
 * Builds and runs the title menu. LoadingProgress spreads the loading over two calls, and Build
 * then lays out the background, buttons, sound switches, high-score label, focus ring, a sliding
 * text panel and the settings panel on one layer. Update hands every tick to the settings panel
 * while it shows; otherwise it handles keys and keeps the panel's text riding on the panel.
 * OnButtonEvent turns a button id into play, a panel, the settings or a sound switch flip.
 * panelClosedThisFrame stops the key or click that closed a panel from also pressing a button in
 * the same tick.
 */
#include "game/mainmenu.h"

#include "framework/afont.h"
#include "framework/ascenemanager.h"
#include "framework/auibutton.h"
#include "framework/auilabel.h"
#include "framework/textalign.h"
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

// One item a line, each starting with a bullet; the lines are short enough
// for the panel, and one that is not wraps inside it.
const std::u16string kInstructionsText =
    u"There's a villain in this city and you must find him. <br />"
    u"\u2022 W A S D or the arrow keys move the view. <br />"
    u"\u2022 Click on a person to follow them and mark them as your target. <br />"
    u"\u2022 Your target is the villain? Click \u2018You are the Villain!\u2019 or "
    u"press SPACE. <br />"
    u"\u2022 You have 3 chances. Make 3 mistakes and you are fired! <br />"
    u"\u2022 Witnesses of every murder give clues on the villain\u2019s look. <br />"
    u"\u2022 Their clues go into your notes: N opens and folds them. <br />"
    u"\u2022 He won\u2019t kill while he knows he is being watched! <br />"
    u"\u2022 He is known to follow his victims before he strikes! <br />"
    u"\u2022 P pauses the game, ESCAPE leaves it for the menu. <br />"
    u"\u2022 TAB marks the next person in view, SHIFT+TAB the one before. <br />"
    u"\u2022 Pad: stick moves, shoulders pick, A marks, X accuses, Y notes. <br />"
    u"\u2022 Touch: drag the city, tap a person to mark them. <br />"
    u"\u2022 F11 turns fullscreen on and off. <br />";

const std::u16string kCreditsText =
    u"DEVELOPED BY THE BRACKENFOLD TEAM AS A GAME JAM ENTRY. <br /> <br />"
    u"\u2022 The engine (framework and platform) programmed by the engine crew. <br />"
    u"\u2022 The game (city, crowd and casebook) programmed by the game crew. <br />"
    u"\u2022 Graphics by the art crew: every picture drawn by our own generator. <br />"
    u"\u2022 Intro screen by the art crew. <br />"
    u"\u2022 Music by the sound crew. <br />"
    u"\u2022 Special thanks to everyone who played the early builds. <br />";

MainMenu::MainMenu() {
    InitScene();
}

// The first call only reports 50 and the second builds, so a loading screen can be drawn once
// before the build's work. Calls therefore go 50, 100, and then 100 from `loaded` after that.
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

    // Drawables are drawn in the order they are pushed, so each later push lands on top of the
    // earlier ones.
    menuLayer = std::make_shared<ALayer>();
    menuLayer->Init();
    auto background = std::make_shared<AImage>(u"bg.png");
    background->position->x = static_cast<float>(width / 2);
    background->position->y = static_cast<float>(height / 2);
    menuLayer->drawables.push_back(background);

    SetUpFonts();

    // The settings above, so that the others stay where players know them.
    const auto settingsButton = AddButton(kSettings, u"settings.png", height * 3 / 7);
    // The buttons sit at fixed fractions of the screen height. On a 700-pixel screen they fall at
    // y 300, 400, 500 and 600.
    const auto play = AddButton(kPlay, u"play.png", height * 4 / 7);
    const auto instructions = AddButton(kInstructions, u"instructions.png", height * 5 / 7);
    const auto credits = AddButton(kCredits, u"credits.png", height * 6 / 7);
    // The sound switches sit in the top right corner, under the panel when it is up.
    effectsToggle =
        AddToggle(kEffectsToggle, SoundToggle::Setting::kEffects, static_cast<float>(width - 6));
    musicToggle =
        AddToggle(kMusicToggle, SoundToggle::Setting::kMusic, effectsToggle->position->Left() - 4);
    // MoveFocus walks this list in this order, and Confirm presses whichever entry has the focus.
    focusOrder = {musicToggle, effectsToggle, settingsButton, play, instructions, credits};
    highScore = std::make_shared<AUILabel>(scoreFont);
    // The shown score comes from the saved settings under "highscore".
    highScore->SetText(u"HIGH SCORE: " + platform::DecimalText(ReadInt(u"highscore")));
    highScore->SetAlignment(textalign::kLeft);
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
    // This must be set before the ShowPanel call below, or that call would return without hiding
    // the panel.
    loaded = true;

    // Added after the panel, so the text is drawn on top of it.
    panelText = std::make_shared<AUIMultilineLabel>();
    panelText->SetAlignment(textalign::kLeft);
    // From where the text starts to a margin short of the paper's right edge.
    panelText->maxWidth = static_cast<int>(panel->position->halfWidth) + 280 - 24;
    menuLayer->drawables.push_back(panelText);
    // The panel and its text start hidden.
    ShowPanel(false, u"");
    // Over everything, like the panel.
    settings = std::make_unique<SettingsPanel>(
        *menuLayer, [this] { musicToggle->Flip(); }, [this] { effectsToggle->Flip(); });

    ChangeMusic(u"suspenso", true);
}

// Clicks report `id` to this menu. The pressed and hovered looks are derived from the same picture
// as the normal one.
std::shared_ptr<AUIButton> MainMenu::AddButton(int id, const std::u16string& picture, int y) {
    auto button = std::make_shared<AUIButton>();
    button->Setup(this, id);
    auto image = std::make_shared<AImage>(picture);
    button->SetStateImage(AUIButton::kNormal, image);
    button->SetStateImage(AUIButton::kPressed,
                          std::make_shared<ButtonLook>(image, ButtonLook::Kind::kPressed));
    button->SetStateImage(AUIButton::kHovered,
                          std::make_shared<ButtonLook>(image, ButtonLook::Kind::kHovered));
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
    // Position is the centre, so the switch's right edge lands on `right` and its top 6 pixels
    // below the screen's top.
    toggle->position->x = right - toggle->position->halfWidth;
    toggle->position->y = 6 + toggle->position->halfHeight;
    menuLayer->drawables.push_back(toggle);
    return toggle;
}

void MainMenu::ShowPanel(bool show, const std::u16string& text) {
    // Before Build none of the panel's parts exist.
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
    // The tween is made once and reused; each later show restarts it from just below the screen.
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
    // Cleared at the start of every tick, so the flag only covers the tick in which a panel
    // closed.
    panelClosedThisFrame = false;
    // The scene updates even before loading, which lets layers and tweens run.
    AScene::Update(deltaMs);
    if (!loaded) {
        return;
    }
    // While the settings panel shows, it takes all input and the menu's own keys and panel do not
    // run.
    if (settings->Visible()) {
        settings->Update();
        // Its last key or click closed it: the menu's keys wait for the next tick.
        panelClosedThisFrame = !settings->Visible();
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
    // A left click anywhere closes the panel, and the flag makes OnButtonEvent ignore button
    // events for the rest of this tick.
    if (platform::CurrentInput().KeyHit(platform::key::kMouseLeft) > 0) {
        panelClosedThisFrame = true;
        ShowPanel(false, u"");
    }
}

void MainMenu::HandleKeys() {
    const platform::Input& input = platform::CurrentInput();
    const Bindings& bindings = PlayerBindings();
    const auto hit = [&](Action action) { return bindings.Hit(action, input); };
    // While the panel shows, only Menu, Cancel or Confirm close it, and the focus does not move.
    if (panel->visible) {
        if (hit(Action::kMenu) || hit(Action::kCancel) || hit(Action::kConfirm)) {
            panelClosedThisFrame = true;
            ShowPanel(false, u"");
        }
        return;
    }
    // Down, right and next move the focus forward; up, left and previous move it back.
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

// The first move lands on play whatever its direction. Later moves wrap: with six entries, focus 0
// and step -1 gives (0 - 1 + 6) % 6 = 5, the credits button.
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

// Any event kind from a button acts. Events are dropped before loading, in the tick a panel
// closed, or while the settings panel shows.
void MainMenu::OnButtonEvent(int id, int /*event*/) {
    if (!loaded || panelClosedThisFrame || settings->Visible()) {
        return;
    }
    switch (id) {
        case kPlay:
            // Without a scene manager, play does nothing.
            if (ASceneManager* manager = SceneManager()) {
                manager->SetScene(0);
            }
            break;
        case kCredits: ShowPanel(true, kCreditsText); break;
        case kInstructions: ShowPanel(true, kInstructionsText); break;
        case kSettings: settings->Show(true); break;
        case kMusicToggle: musicToggle->Flip(); break;
        case kEffectsToggle: effectsToggle->Flip(); break;
        default: break;
    }
}

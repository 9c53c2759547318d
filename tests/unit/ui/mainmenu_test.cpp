#include "game/mainmenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/ascenemanager.h"
#include "framework/auibutton.h"
#include "game/focusring.h"
#include "game/gameaudio.h"
#include "game/playersettings.h"
#include "game/savedsettings.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui_test.h"

namespace {

using platform::headless::AudioEvent;

// A manager that remembers which scenes were asked for.
class Manager : public ASceneManager {
  public:
    std::shared_ptr<AScene> CreateScene(int id) override {
        requested.push_back(id);
        auto scene = std::make_shared<AScene>();
        scene->InitScene();
        return scene;
    }
    std::vector<int> requested;
};

class MenuTest : public UiTest {
  protected:
    MenuTest() {
        StartAudio();
        manager.Init();
        manager.currentScene = menu;
    }
    void Load() {
        ASSERT_EQ(menu->LoadingProgress(), 50);
        ASSERT_EQ(menu->LoadingProgress(), 100);
    }

    // One tick with the pointer at (x, y) and the left button held or not.
    void Step(float x, float y, bool down, int advanceMs = 33) {
        device.gameClock.Advance(advanceMs);
        Pointer(x, y, down);
        menu->Update(advanceMs);
        device.input.ClearHits();
    }

    void Click(float x, float y) {
        Step(x, y, true);
        Step(x, y, false);
    }

    std::shared_ptr<AUIButton> Button(int id) const {
        for (const auto& drawable : menu->menuLayer->drawables) {
            if (auto button = std::dynamic_pointer_cast<AUIButton>(drawable);
                button && button->id == id) {
                return button;
            }
        }
        return nullptr;
    }

    std::u16string FirstLine() const { return menu->panelText->lines.front()->GetText(); }

    Manager manager;
    std::shared_ptr<MainMenu> menu = std::make_shared<MainMenu>();
};

TEST_F(MenuTest, LoadsInTwoStepsAndBuildsTheMenuOnce) {
    EXPECT_EQ(menu->LoadingProgress(), 50);
    EXPECT_FALSE(menu->loaded);
    EXPECT_TRUE(menu->layers.empty());
    EXPECT_EQ(defaultFont, nullptr);
    EXPECT_EQ(menu->LoadingProgress(), 100);
    EXPECT_EQ(menu->LoadingProgress(), 100);
    ASSERT_EQ(menu->layers.size(), 1u);
    EXPECT_EQ(menu->layers[0], menu->menuLayer);

    const auto& drawables = menu->menuLayer->drawables;
    // Then the settings' paper and lines, hidden.
    ASSERT_GT(drawables.size(), 11u);
    EXPECT_EQ(drawables[0]->position->x, 400);
    EXPECT_EQ(drawables[0]->position->y, 240);
    // Pressed and hovered look otherwise, at the picture's size: the big
    // buttons and the sound switches alike.
    const auto answersThePointer = [](const AUIButton& button) {
        for (const int state : {2, 3}) {
            const auto look = button.GetStateImage(state);
            ASSERT_NE(look, nullptr) << button.id;
            EXPECT_NE(look, button.GetStateImage(1)) << button.id;
            EXPECT_EQ(look->Width(), button.GetStateImage(1)->Width()) << button.id;
        }
    };
    const struct { int id, y; } buttons[] = {{600, 205}, {100, 274}, {300, 342}, {200, 411}};
    for (int i = 0; i < 4; ++i) {
        const auto button = std::dynamic_pointer_cast<AUIButton>(drawables[1 + i]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->id, buttons[i].id);
        EXPECT_EQ(button->listener, menu.get());
        EXPECT_EQ(button->position->Right(), 800) << button->id;
        EXPECT_EQ(button->position->y, buttons[i].y);
        answersThePointer(*button);
    }
    EXPECT_EQ(drawables[5], menu->effectsToggle);
    EXPECT_EQ(drawables[6], menu->musicToggle);
    answersThePointer(*menu->effectsToggle);
    answersThePointer(*menu->musicToggle);
    EXPECT_EQ(drawables[7], menu->highScore);
    EXPECT_EQ(menu->highScore->GetText(), u"HIGH SCORE: 0");
    EXPECT_EQ(drawables[8], menu->focusRing);
    EXPECT_FALSE(menu->focusRing->visible);
    EXPECT_EQ(drawables[9], menu->panel);
    EXPECT_EQ(drawables[10], menu->panelText);
    EXPECT_FALSE(menu->panel->visible);
    EXPECT_FALSE(menu->panelText->visible);
    EXPECT_EQ(menu->panelText->alignment, 1);
    EXPECT_EQ(menu->panelText->font, defaultFont);
    EXPECT_FALSE(menu->settings->Visible());
    for (std::size_t i = 11; i < drawables.size(); ++i) {
        EXPECT_FALSE(drawables[i]->visible) << i;
    }
    ASSERT_NE(defaultFont, nullptr);
    ASSERT_NE(clockFont, nullptr);
    ASSERT_NE(scoreFont, nullptr);

    std::vector<AudioEvent> music;
    for (const auto& event : device.audio.Events()) {
        if (event.kind == AudioEvent::Kind::kPlay && event.voice == platform::Audio::kMusicVoice) {
            music.push_back(event);
        }
    }
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].name, "suspenso.wav");
    EXPECT_TRUE(music[0].loop);
}

TEST_F(MenuTest, PanelSlidesUpWithItsTextRidingOnIt) {
    Load();
    Click(700, 411);
    ASSERT_TRUE(menu->panel->visible);
    EXPECT_TRUE(menu->panelText->visible);
    EXPECT_EQ(FirstLine().substr(0, 12), u"DEVELOPED BY");
    const float halfHeight = menu->panel->position->halfHeight;
    const struct {
        int ms;
        float y;
    } steps[] = {{0, 480 + halfHeight},
                 {250, 480 + halfHeight + (240 - 480 - halfHeight) / 8},
                 {250, 240},
                 {100, 240}};
    for (const auto& step : steps) {
        Step(20, 20, false, step.ms);
        EXPECT_NEAR(menu->panel->position->y, step.y, 0.01) << step.ms;
        // The first line's centre is half a line below the text's top.
        EXPECT_EQ(menu->panelText->lines.front()->GetAnchor().x, 120);
        EXPECT_EQ(menu->panelText->lines.front()->GetAnchor().y,
                  static_cast<int>(menu->panel->position->y - 180) + defaultFont->GetHeight() / 2);
    }
}

TEST_F(MenuTest, AnyClickClosesThePanelAndAButtonPressedByItStillWorks) {
    Load();
    Click(700, 342);
    ASSERT_TRUE(menu->panel->visible);
    Step(100, 100, true);
    EXPECT_FALSE(menu->panel->visible);
    EXPECT_FALSE(menu->panelText->visible);
    EXPECT_TRUE(menu->panelClosedThisFrame);
    Step(100, 100, false);
    EXPECT_FALSE(menu->panel->visible);
    EXPECT_FALSE(menu->panelClosedThisFrame);

    // Instructions pressed while the credits show: the press closes the
    // panel, the release opens it again with the instructions.
    Click(700, 411);
    ASSERT_TRUE(menu->panel->visible);
    Step(700, 342, true);
    EXPECT_FALSE(menu->panel->visible);
    EXPECT_TRUE(Button(MainMenu::kInstructions)->pressed);
    Step(700, 342, false);
    EXPECT_TRUE(menu->panel->visible);
    EXPECT_EQ(FirstLine(), u"There's a villain in this city and you must find him. ");

    // Play pressed while the panel shows: closed, then the game on release.
    Step(700, 274, true);
    EXPECT_FALSE(menu->panel->visible);
    EXPECT_TRUE(manager.requested.empty());
    Step(700, 274, false);
    EXPECT_EQ(manager.requested, std::vector<int>{0});
    EXPECT_NE(manager.currentScene, menu);
}

// Without a pointer: the keys and the pad move a visible focus over the
// buttons and the switches, top to bottom, and press what has it; Escape, B
// or Enter close the panel.
TEST_F(MenuTest, KeysAndThePadMoveAVisibleFocusAndPressWhatHasIt) {
    namespace key = platform::key;
    namespace pad = platform::pad;
    Load();
    const auto press = [this](std::initializer_list<int> codes) {
        for (const int code : codes) {
            device.input.Press(code);
        }
        Step(0, 0, false);
        for (const int code : codes) {
            device.input.Release(code);
        }
        Step(0, 0, false);
    };
    const auto focused = [this] {
        return menu->focusRing->visible ? menu->focusRing->Target() : nullptr;
    };
    EXPECT_EQ(focused(), nullptr);
    press({key::kDown});
    EXPECT_EQ(focused(), Button(MainMenu::kPlay).get()) << "play first";
    press({key::kTab});
    EXPECT_EQ(focused(), Button(MainMenu::kInstructions).get());
    press({key::kEnter});
    ASSERT_TRUE(menu->panel->visible);
    EXPECT_EQ(FirstLine(), u"There's a villain in this city and you must find him. ");
    press({key::kDown});
    EXPECT_EQ(focused(), Button(MainMenu::kInstructions).get()) << "not under the panel";
    press({key::kEscape});
    EXPECT_FALSE(menu->panel->visible);

    // Round the end to the switches, by the pad's D-pad; A flips one.
    press({pad::kDpadDown});
    press({pad::kDpadDown});
    EXPECT_EQ(focused(), menu->musicToggle.get());
    EXPECT_FALSE(menu->musicToggle->Muted());
    press({pad::kA});
    EXPECT_TRUE(menu->musicToggle->Muted());
    press({key::kRight});
    press({key::kSpace});
    EXPECT_TRUE(menu->effectsToggle->Muted());
    // Back, with Shift+Tab and the left arrow, to the credits and its panel,
    // which B closes.
    press({key::kShift, key::kTab});
    press({key::kLeft});
    EXPECT_EQ(focused(), Button(MainMenu::kCredits).get());
    press({pad::kA});
    EXPECT_TRUE(menu->panel->visible);
    press({pad::kB});
    EXPECT_FALSE(menu->panel->visible);
    EXPECT_TRUE(manager.requested.empty());

    press({pad::kDpadUp});
    press({pad::kDpadUp});
    EXPECT_EQ(focused(), Button(MainMenu::kPlay).get());
    press({key::kEnter});
    EXPECT_EQ(manager.requested, std::vector<int>{0});
}

TEST_F(MenuTest, EventsAreIgnoredRightAfterAClosingClickOrBeforeLoading) {
    menu->OnButtonEvent(MainMenu::kInstructions, 1);
    EXPECT_EQ(menu->panel, nullptr);
    Load();
    menu->panelClosedThisFrame = true;
    menu->OnButtonEvent(MainMenu::kCredits, 1);
    menu->OnButtonEvent(MainMenu::kPlay, 1);
    EXPECT_FALSE(menu->panel->visible);
    EXPECT_TRUE(manager.requested.empty());
    menu->panelClosedThisFrame = false;
    menu->OnButtonEvent(12345, 1);
    EXPECT_FALSE(menu->panel->visible);
    menu->OnButtonEvent(MainMenu::kCredits, 7);
    EXPECT_TRUE(menu->panel->visible);
}

TEST_F(MenuTest, BothTextsFitInsideThePanel) {
    Load();
    const float panelRight = 400 + menu->panel->position->halfWidth;
    const float panelBottom = 240 + menu->panel->position->halfHeight;
    for (const auto* text : {&kInstructionsText, &kCreditsText}) {
        menu->ShowPanel(true, *text);
        Step(20, 20, false, 600);
        ASSERT_EQ(menu->panel->position->y, 240);
        for (const auto& line : menu->panelText->lines) {
            const std::string shown = platform::Utf16ToUtf8(line->GetText());
            EXPECT_LE(line->position->halfWidth * 2 + 120, panelRight - 10) << shown;
            // No markup shows, and every character has a glyph of its own.
            EXPECT_FALSE(shown.starts_with(".") || shown.find("<br") != std::string::npos ||
                         shown.find(" * ") != std::string::npos)
                << shown;
            for (const char16_t c : line->GetText()) {
                EXPECT_TRUE(c == u'?' || defaultFont->GlyphIndex(c) != u'?' - 32) << shown;
            }
        }
        const auto& last = menu->panelText->lines.back();
        EXPECT_LE(last->GetAnchor().y + defaultFont->GetHeight() / 2, panelBottom - 10);
        menu->ShowPanel(false, u"");
    }
}

// Each switch flips its own setting: saved at once in the usual text, heard at
// once (the volume sent to the backend), and shown by its picture. The next
// start of the game honours what was saved.
TEST_F(MenuTest, SoundSwitchesSaveAndApplyTheirSettingAtOnce) {
    Load();
    const auto music = Button(MainMenu::kMusicToggle);
    const auto effects = Button(MainMenu::kEffectsToggle);
    ASSERT_EQ(music, menu->musicToggle);
    ASSERT_EQ(effects, menu->effectsToggle);
    // In the top right corner, side by side, clear of the other buttons.
    EXPECT_EQ(effects->position->Right(), 794);
    EXPECT_LT(music->position->Right(), effects->position->Left());
    EXPECT_LE(effects->position->Bottom(), 60);

    // The name of the shown picture, through the image library's one copy of each.
    const auto picture = [](const std::shared_ptr<AUIButton>& button) -> std::string {
        const auto shown = std::dynamic_pointer_cast<AImage>(button->GetStateImage(1));
        for (const char* name :
             {"music_on.png", "music_off.png", "effects_on.png", "effects_off.png"}) {
            if (shown && shown->image == GetImage(platform::Utf8ToUtf16(name), 1, 1)) {
                return name;
            }
        }
        return "?";
    };
    const auto savedText = [this] {
        std::string reason;
        return platform::ReadFile(StatePath(), reason, platform::kMaxTextFileBytes).value_or("");
    };
    EXPECT_EQ(picture(music), "music_on.png");
    EXPECT_EQ(picture(effects), "effects_on.png");

    const struct {
        std::shared_ptr<AUIButton> button;
        std::string saved;
        float volume;
        std::vector<int> voices;
        std::string picture;
    } clicks[] = {
        // The music's voice and its bed channel; the effects' two channels.
        {music,
         "mutedBgMusic$$1||mutedFx$$0",
         0,
         {platform::Audio::kMusicVoice, 2},
         "music_off.png"},
        {effects, "mutedBgMusic$$1||mutedFx$$1", 0, {0, 1}, "effects_off.png"},
        {music,
         "mutedBgMusic$$0||mutedFx$$1",
         1,
         {platform::Audio::kMusicVoice, 2},
         "music_on.png"},
        {effects, "mutedBgMusic$$0||mutedFx$$0", 1, {0, 1}, "effects_on.png"},
        {effects, "mutedBgMusic$$0||mutedFx$$1", 0, {0, 1}, "effects_off.png"},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.saved);
        device.audio.ClearEvents();
        Click(click.button->position->x, click.button->position->y);
        EXPECT_EQ(savedText(), click.saved);
        std::vector<int> voices;
        for (const auto& event : device.audio.Events()) {
            EXPECT_EQ(event.kind, AudioEvent::Kind::kVolume);
            EXPECT_EQ(event.volume, click.volume);
            voices.push_back(event.voice);
        }
        EXPECT_EQ(voices, click.voices);
        EXPECT_EQ(picture(click.button), click.picture);
    }

    // The next start: the saved text is read again, and the effects stay silent.
    ResetGameAudio();
    ResetSavedSettings();
    device.audio.ClearEvents();
    StartAudio();
    for (const auto& event : device.audio.Events()) {
        if (event.kind == AudioEvent::Kind::kVolume) {
            const bool music = event.voice == platform::Audio::kMusicVoice || event.voice == 2;
            EXPECT_EQ(event.volume, music ? 1 : 0);
        }
    }
    menu = std::make_shared<MainMenu>();
    Load();
    EXPECT_EQ(picture(menu->musicToggle), "music_on.png");
    EXPECT_EQ(picture(menu->effectsToggle), "effects_off.png");
    EXPECT_EQ(savedText(), "mutedBgMusic$$0||mutedFx$$1");
}

}  // namespace

// The fourth button: every line changes and saves its value by the keys or
// the pointer; a key line takes the next key unless another action has it.
TEST_F(MenuTest, TheSettingsChangeWhatTheySayAndRefuseAKeyBoundTwice) {
    namespace key = platform::key;
    Load();
    const auto press = [this](int code) {
        device.input.Press(code);
        Step(0, 0, false);
        device.input.Release(code);
        Step(0, 0, false);
    };
    const auto line = [this](SettingsPanel::Line which, int offset = 0) {
        return menu->settings->LineTexts()[static_cast<std::size_t>(which) +
                                           static_cast<std::size_t>(offset)];
    };
    Click(700, 205);
    ASSERT_TRUE(menu->settings->Visible());
    EXPECT_EQ(line(SettingsPanel::Line::kMusicVolume), u"MUSIC VOLUME < 10 >");
    press(key::kLeft);
    press(key::kLeft);
    EXPECT_EQ(line(SettingsPanel::Line::kMusicVolume), u"MUSIC VOLUME < 8 >");
    press(key::kDown);
    press(key::kEnter);  // round from the top to silent
    EXPECT_EQ(line(SettingsPanel::Line::kEffectsVolume), u"EFFECTS VOLUME < 0 >");
    press(key::kDown);
    press(key::kEnter);
    EXPECT_TRUE(menu->musicToggle->Muted()) << "the menu's switch shows it too";
    press(key::kDown);
    press(key::kDown);
    press(key::kSpace);
    EXPECT_EQ(line(SettingsPanel::Line::kLookInWords), u"DESCRIBE PEOPLE IN WORDS: ON");
    press(key::kDown);
    press(key::kLeft);
    EXPECT_EQ(line(SettingsPanel::Line::kDifficulty), u"DIFFICULTY: < Easy >");
    EXPECT_EQ(platform::Utf16ToUtf8(*ReadValue(u"difficulty")), "easy");

    // NOTES, the seventh key: P is the pause's, J is free.
    const int notes = static_cast<int>(SettingsPanel::Line::kFirstKey) + 6;
    while (menu->settings->Focus() != notes) {
        press(key::kDown);
    }
    EXPECT_EQ(line(SettingsPanel::Line::kFirstKey, 6), u"NOTES: N");
    press(key::kEnter);
    EXPECT_EQ(line(SettingsPanel::Line::kFirstKey, 6), u"NOTES: PRESS A KEY");
    press(key::kP);
    EXPECT_EQ(menu->settings->Notice(), u"P is taken by PAUSE: choose another key.");
    press('J');
    EXPECT_EQ(line(SettingsPanel::Line::kFirstKey, 6), u"NOTES: J");
    EXPECT_EQ(PlayerBindings().Of(Action::kNotes),
              (std::vector<Binding>{{Binding::Kind::kKey, 'J'},
                                    {Binding::Kind::kKey, platform::pad::kY}}));
    EXPECT_EQ(platform::Utf16ToUtf8(*ReadValue(u"keys")), PlayerBindings().ToText());

    // The pointer: the left half of a volume lowers it; reset puts N back.
    Click(115, 240 - 140);
    EXPECT_EQ(line(SettingsPanel::Line::kMusicVolume), u"MUSIC VOLUME < 7 >");
    Click(120, 240 - 140 + 26 * 6);
    EXPECT_EQ(line(SettingsPanel::Line::kFirstKey, 6), u"NOTES: N");
    EXPECT_EQ(PlayerBindings().ToText(), Bindings::Defaults().ToText());

    // The menu key leaves the settings and nothing else.
    press(key::kEscape);
    EXPECT_FALSE(menu->settings->Visible());
    EXPECT_TRUE(manager.requested.empty());
    ResetSavedSettings();
    EXPECT_EQ(MusicVolumeStep(), 7);
    EXPECT_EQ(EffectsVolumeStep(), 0);
    EXPECT_TRUE(LookInWords());
}

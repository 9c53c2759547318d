/*
 * Builds one label per line on the menu's paper and keeps the labels in step with the saved
 * settings. Each visible tick, Update reads the pointer first, then any pending key wait, then the
 * bound actions, and most paths end in ShowLines redrawing every text and the focus colour. Press
 * holds what each line does and is shared by clicks, keyboard actions and tests. While waiting_
 * names a key line, only a click or a keyboard key is taken. The notice label shows noticeText_,
 * which Show, Press and TakeKey set.
 */
#include "game/settingspanel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "framework/textalign.h"
#include "game/gameaudio.h"
#include "game/keyrebinding.h"
#include "game/playersettings.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/replay.h"
#include "platform/text.h"

namespace {

// Key lines are numbered from this value; with the nine rebindable actions the panel has 8 + 9 =
// 17 lines.
constexpr int kFirstKey = static_cast<int>(SettingsPanel::Line::kFirstKey);
constexpr float kLineHeight = 26;
// From the paper's middle: the two columns' left edges and the first line.
constexpr float kLeftColumn = -290;
constexpr float kRightColumn = 20;
constexpr float kFirstLine = -140;

// Titles in the order of kRebindableActions, looked up by index in ActionTitle; the static_assert
// keeps both lengths equal.
const char16_t* const kActionTitles[] = {u"SCROLL UP", u"SCROLL DOWN", u"SCROLL LEFT",
                                         u"SCROLL RIGHT", u"MARK NEXT", u"ACCUSE",
                                         u"NOTES", u"PAUSE", u"MENU"};
static_assert(std::size(kActionTitles) == kRebindableActions.size());

std::u16string OnOff(bool on) {
    return on ? u"ON" : u"OFF";
}

std::u16string Steps(int step) {
    return u"< " + platform::DecimalText(step) + u" >";
}

// An action without a main key shows "-"; a key name is upper-cased only for ASCII a to z, and
// other characters stay as they are.
std::u16string KeyTitle(std::optional<int> code) {
    if (!code) {
        return u"-";
    }
    std::u16string name = platform::Utf8ToUtf16(platform::KeyName(*code));
    std::transform(name.begin(), name.end(), name.begin(), [](char16_t c) {
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    });
    return name;
}

// Left and right go down and up to the ends; Confirm goes up and round.
int NextStep(int step, int direction) {
    // With the step at kVolumeSteps, Confirm gives (kVolumeSteps + 1) % (kVolumeSteps + 1) = 0.
    return direction == 0 ? (step + 1) % (kVolumeSteps + 1) : step + direction;
}

Action KeyAction(int line) {
    // Only for key lines: line kFirstKey + 2 gives the action titled SCROLL LEFT; a lower line
    // would index before the table.
    return kRebindableActions[static_cast<std::size_t>(line - kFirstKey)];
}

std::u16string ActionTitle(Action action) {
    // Actions outside the rebindable table fall back to the binding's own name, converted from
    // UTF-8.
    const auto found = std::find(kRebindableActions.begin(), kRebindableActions.end(), action);
    if (found == kRebindableActions.end()) {
        return platform::Utf8ToUtf16(Bindings::ActionName(action));
    }
    return kActionTitles[found - kRebindableActions.begin()];
}

}  // namespace

SettingsPanel::SettingsPanel(ALayer& layer, std::function<void()> flipMusic,
                             std::function<void()> flipEffects)
    : flipMusic_(std::move(flipMusic)), flipEffects_(std::move(flipEffects)) {
    // Every piece is placed relative to the middle of the current graphics size.
    const platform::Graphics& graphics = platform::CurrentGraphics();
    const float middleX = static_cast<float>(graphics.Width() / 2);
    const float middleY = static_cast<float>(graphics.Height() / 2);
    paper_ = std::make_shared<AImage>(u"instruction.png");
    paper_->position->x = middleX;
    paper_->position->y = middleY;
    layer.drawables.push_back(paper_);
    const auto addLabel = [&layer](float x, float y, int alignment) {
        auto label = std::make_shared<AUILabel>(defaultFont);
        label->SetAlignment(alignment);
        label->SetPosition(x, y);
        label->SetColor(40, 30, 24);
        layer.drawables.push_back(label);
        return label;
    };
    // The title sits 36 above the first line, at one and a half times the text size.
    title_ = addLabel(middleX, middleY + kFirstLine - 36, textalign::kCentre);
    title_->SetText(u"SETTINGS");
    title_->SetScale(1.5f);
    // Settings lines fill the left column from row 0; key lines start again at row 0 in the right
    // column, so line kFirstKey + 1 shares row 1 with kEffectsVolume. labels_ is indexed by line
    // number.
    for (int line = 0; line < LineCount(); ++line) {
        const bool keyLine = line >= kFirstKey;
        const int row = keyLine ? line - kFirstKey : line;
        labels_.push_back(addLabel(middleX + (keyLine ? kRightColumn : kLeftColumn),
                                   middleY + kFirstLine + kLineHeight * static_cast<float>(row),
                                   textalign::kLeft));
    }
    // The notice goes 9.5 rows down, below the nine key rows 0 to 8.
    notice_ = addLabel(middleX, middleY + kFirstLine + kLineHeight * 9.5f, textalign::kCentre);
    // The panel starts hidden until Show(true).
    Show(false);
}

int SettingsPanel::LineCount() const {
    return kFirstKey + static_cast<int>(kRebindableActions.size());
}

void SettingsPanel::Show(bool show) {
    visible_ = show;
    // Opening or closing cancels any key wait; opening puts back the default notice and closing
    // clears it.
    waiting_.reset();
    noticeText_ = show ? u"Left and right change a value; the menu key goes back." : u"";
    paper_->visible = show;
    title_->visible = show;
    notice_->visible = show;
    for (const auto& label : labels_) {
        label->visible = show;
    }
    ShowLines();
}

std::u16string SettingsPanel::LineText(int line) const {
    // Every key line is clamped to kFirstKey, so one case covers them all and breaks out to the
    // key text below.
    switch (static_cast<Line>(std::min(line, kFirstKey))) {
        case Line::kMusicVolume: return u"MUSIC VOLUME " + Steps(MusicVolumeStep());
        case Line::kEffectsVolume: return u"EFFECTS VOLUME " + Steps(EffectsVolumeStep());
        case Line::kMusicMute: return u"MUSIC: " + OnOff(!MusicMuted());
        case Line::kEffectsMute: return u"EFFECTS: " + OnOff(!EffectsMuted());
        case Line::kLookInWords: return u"DESCRIBE PEOPLE IN WORDS: " + OnOff(LookInWords());
        case Line::kDifficulty:
            return u"DIFFICULTY: < " + std::u16string(DifficultyName(ChosenDifficulty())) +
                   u" >";
        case Line::kResetKeys: return u"RESET KEYS TO DEFAULTS";
        case Line::kBack: return u"BACK";
        case Line::kFirstKey: break;
    }
    const Action action = KeyAction(line);
    // The line awaiting a key reads PRESS A KEY instead of its binding.
    return ActionTitle(action) + u": " +
           (waiting_ == line ? u"PRESS A KEY" : KeyTitle(MainKey(PlayerBindings(), action)));
}

std::vector<std::u16string> SettingsPanel::LineTexts() const {
    std::vector<std::u16string> texts;
    for (int line = 0; line < LineCount(); ++line) {
        texts.push_back(LineText(line));
    }
    return texts;
}

void SettingsPanel::ShowLines() {
    for (int line = 0; line < LineCount(); ++line) {
        const auto& label = labels_[static_cast<std::size_t>(line)];
        const bool focused = line == focus_;
        // The focused line gets a bullet and red; the others get two spaces in the bullet's place.
        label->SetText((focused ? u"\u2022 " : u"  ") + LineText(line));
        if (focused) {
            label->SetColor(170, 30, 20);
        } else {
            label->SetColor(40, 30, 24);
        }
    }
    notice_->SetText(noticeText_);
}

void SettingsPanel::MoveFocus(int step) {
    const int count = LineCount();
    focus_ = (focus_ + step + count) % count;
}

void SettingsPanel::Press(int line, int direction) {
    // Setting the focus first lets a click move the focus to the line it presses.
    focus_ = line;
    switch (static_cast<Line>(std::min(line, kFirstKey))) {
        case Line::kMusicVolume:
            // The music plays in the menu: each step is heard at once.
            SetMusicVolume(NextStep(MusicVolumeStep(), direction));
            break;
        case Line::kEffectsVolume:
            SetEffectsVolume(NextStep(EffectsVolumeStep(), direction));
            // A sample plays so the new effects volume is heard.
            PlaySound(u"loselife", 0, false);
            break;
        case Line::kMusicMute: flipMusic_(); break;
        case Line::kEffectsMute: flipEffects_(); break;
        case Line::kLookInWords: SetLookInWords(!LookInWords()); break;
        case Line::kDifficulty: {
            // Confirm counts as one step forward; adding kDifficultyCount wraps -1 from the first
            // difficulty round to the last.
            const int step = direction == 0 ? 1 : direction;
            const int next = (static_cast<int>(ChosenDifficulty()) + step + kDifficultyCount) %
                             kDifficultyCount;
            SetChosenDifficulty(static_cast<Difficulty>(next));
            break;
        }
        case Line::kResetKeys:
            SaveBindings(Bindings::Defaults());
            noticeText_ = u"The keys are the defaults again.";
            break;
        // Show(false) already redraws the lines, so the shared ShowLines below is skipped.
        case Line::kBack: Show(false); return;
        case Line::kFirstKey:
            // Only Confirm starts a wait; left and right on a key line change nothing but the
            // focus.
            if (direction == 0) {
                waiting_ = line;
                noticeText_ = u"Press the new key for " + ActionTitle(KeyAction(line)) + u".";
            }
            break;
    }
    ShowLines();
}

void SettingsPanel::TakeKey() {
    const platform::Input& input = platform::CurrentInput();
    // The lowest code hit this tick wins, and codes that are not keyboard keys are skipped; with
    // none hit, the wait carries on to the next tick.
    for (int code = 0; code < platform::Input::kKeyCount; ++code) {
        if (input.KeyHit(code) <= 0 || !IsKeyboardKey(code)) {
            continue;
        }
        const Action action = KeyAction(*waiting_);
        Bindings bindings = PlayerBindings();
        // A key held by another action saves nothing and leaves the line waiting for another key.
        if (const auto holder = RebindKey(bindings, action, code)) {
            noticeText_ = KeyTitle(code) + u" is taken by " + ActionTitle(*holder) +
                          u": choose another key.";
        } else {
            SaveBindings(bindings);
            noticeText_ = ActionTitle(action) + u" is now " + KeyTitle(code) + u".";
            waiting_.reset();
        }
        ShowLines();
        return;
    }
}

std::optional<int> SettingsPanel::LineAt(float x, float y) const {
    for (int line = 0; line < LineCount(); ++line) {
        const auto& bounds = *labels_[static_cast<std::size_t>(line)]->position;
        // A line is hit within half a line height of its y and up to 8 beyond either end of its
        // text; the first matching line in order wins.
        if (std::abs(y - bounds.y) <= kLineHeight / 2 && x >= bounds.Left() - 8 &&
            x <= bounds.Right() + 8) {
            return line;
        }
    }
    return std::nullopt;
}

void SettingsPanel::Update() {
    if (!visible_) {
        return;
    }
    const platform::Input& input = platform::CurrentInput();
    // The pointer comes first, and a click cancels any key wait; clicking the waiting line again
    // restarts the wait through Press.
    if (input.KeyHit(platform::key::kMouseLeft) > 0) {
        const auto line = LineAt(input.MouseX(), input.MouseY());
        waiting_.reset();
        if (line) {
            const auto& bounds = *labels_[static_cast<std::size_t>(*line)]->position;
            // Only the stepped lines read the side clicked: left of the label's x lowers,
            // elsewhere raises; other lines press as Confirm.
            const bool steps = *line == static_cast<int>(Line::kMusicVolume) ||
                               *line == static_cast<int>(Line::kEffectsVolume) ||
                               *line == static_cast<int>(Line::kDifficulty);
            Press(*line, steps ? (input.MouseX() < bounds.x ? -1 : 1) : 0);
        }
        ShowLines();
        return;
    }
    // While a key is awaited every action is ignored, so even the menu key is offered for binding.
    if (waiting_) {
        TakeKey();
        return;
    }
    const Bindings& bindings = PlayerBindings();
    // The first action hit in this order decides, menu or cancel before any movement.
    const auto hit = [&](Action action) { return bindings.Hit(action, input); };
    if (hit(Action::kMenu) || hit(Action::kCancel)) {
        Show(false);
    } else if (hit(Action::kScrollDown) || hit(Action::kMarkNext)) {
        MoveFocus(1);
    } else if (hit(Action::kScrollUp) || hit(Action::kMarkPrevious)) {
        MoveFocus(-1);
    } else if (hit(Action::kScrollLeft)) {
        Press(focus_, -1);
    } else if (hit(Action::kScrollRight)) {
        Press(focus_, 1);
    } else if (hit(Action::kConfirm)) {
        Press(focus_, 0);
    }
    // Redrawn every visible tick, so the lines follow values changed outside the panel.
    ShowLines();
}

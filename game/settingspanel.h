#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/aimage.h"
#include "framework/alayer.h"
#include "framework/auilabel.h"
#include "game/bindings.h"

// The menu's settings: music and effects volume in steps, the two mutes,
// people described in words, the difficulty and the keys, on the menu's
// paper panel, one line each. Up and down (or Tab) move the focus, left and
// right change the value, Confirm presses; the pointer clicks a line (a
// volume's left half lowers it, its right half raises it). A key line waits
// for the next key pressed and binds it unless another action holds it.
// Everything is saved as it changes.
class SettingsPanel {
  public:
    enum class Line {
        kMusicVolume,
        kEffectsVolume,
        kMusicMute,
        kEffectsMute,
        kLookInWords,
        kDifficulty,
        kResetKeys,
        kBack,
        // Then one line for each rebindable key.
        kFirstKey,
    };

    // The two mute lines flip the menu's switches so that both show the same.
    SettingsPanel(ALayer& layer, std::function<void()> flipMusic,
                  std::function<void()> flipEffects);

    void Show(bool show);
    bool Visible() const { return visible_; }
    // Reads the keys and the pointer for this tick; closes itself on Back
    // or the menu's action.
    void Update();

    // For tests: the text of each line, the one with the focus, and the
    // notice under them.
    std::vector<std::u16string> LineTexts() const;
    int Focus() const { return focus_; }
    const std::u16string& Notice() const { return noticeText_; }
    // What Confirm (direction 0) or left and right (-1, 1) do on a line.
    void Press(int line, int direction);

  private:
    int LineCount() const;
    void MoveFocus(int step);
    void ShowLines();
    void TakeKey();
    std::u16string LineText(int line) const;
    std::optional<int> LineAt(float x, float y) const;

    std::shared_ptr<AImage> paper_;
    std::vector<std::shared_ptr<AUILabel>> labels_;
    std::shared_ptr<AUILabel> title_;
    std::shared_ptr<AUILabel> notice_;
    std::u16string noticeText_;
    std::function<void()> flipMusic_;
    std::function<void()> flipEffects_;
    bool visible_ = false;
    int focus_ = 0;
    // The key line waiting for a key.
    std::optional<int> waiting_;
};

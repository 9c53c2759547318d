#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Input;
}

// What the player can do, whatever the hands: the city and the menu ask for
// these, never for keys.
enum class Action {
    kScrollUp,
    kScrollDown,
    kScrollLeft,
    kScrollRight,
    // The next (or previous) person in view, nearest the middle first; in the
    // menu the next (or previous) button.
    kMarkNext,
    kMarkPrevious,
    // The person nearest the middle of the view.
    kMark,
    // Folds an open panel, or else clears the mark.
    kCancel,
    kAccuse,
    kNotes,
    kPause,
    // Back to the menu.
    kMenu,
    // Presses the button that has the focus; leaves an ended game.
    kConfirm,
};
constexpr int kActionCount = static_cast<int>(Action::kConfirm) + 1;

// One input that does an action: a key or pad button, the same with Shift
// held, or a pad axis pushed one way past the dead zone.
struct Binding {
    enum class Kind { kKey, kShiftKey, kAxisMinus, kAxisPlus };

    Kind kind = Kind::kKey;
    // The key (platform::key, platform::pad), or the axis.
    int code = 0;

    bool operator==(const Binding&) const = default;
};

// The table of which inputs do which action, kept as one line of text
// ("scroll-up=W,up,pad-up,left-y-;...") so that it can be edited and saved
// with the settings.
class Bindings {
  public:
    // How far a stick must be pushed from the middle to count (of 1).
    static constexpr float kDeadZone = 0.25f;

    // W A S D and the arrows, Tab and Shift+Tab, Space, N, P, Escape, Enter
    // and Backspace; the pad's D-pad and left stick, shoulders, A, B, X, Y,
    // Start and Back.
    static Bindings Defaults();
    // The table in `text`: the actions it names get its inputs (none when
    // empty), the others keep their defaults. Nothing for text it cannot
    // read, with `error` saying where.
    static std::optional<Bindings> FromText(std::string_view text, std::string& error);
    std::string ToText() const;
    static std::string_view ActionName(Action action);

    const std::vector<Binding>& Of(Action action) const;
    void Set(Action action, std::vector<Binding> inputs);

    // Any of the action's inputs is held in this tick.
    bool Held(Action action, const platform::Input& input) const;
    // Any of them was pressed (an axis: pushed past the dead zone) since the last tick.
    bool Hit(Action action, const platform::Input& input) const;

  private:
    bool Held(const Binding& binding, const platform::Input& input) const;
    bool Hit(const Binding& binding, const platform::Input& input) const;
    // A plain key whose Shift form is bound too does nothing while Shift is
    // held: Shift+Tab goes back without also going forward.
    bool ShiftTakes(const Binding& binding, const platform::Input& input) const;

    std::array<std::vector<Binding>, kActionCount> table_;
};

// The player's bindings, which everything that reads actions uses.
const Bindings& PlayerBindings();
void SetPlayerBindings(Bindings bindings);

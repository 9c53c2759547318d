#pragma once

#include <array>
#include <optional>

#include "game/bindings.h"

// The actions the player gives keys of their own, in the order the settings
// list them.
inline constexpr std::array<Action, 9> kRebindableActions = {
    Action::kScrollUp, Action::kScrollDown, Action::kScrollLeft, Action::kScrollRight,
    Action::kMarkNext, Action::kAccuse,     Action::kNotes,      Action::kPause,
    Action::kMenu};

// A key of the keyboard that can do an action alone (not the mouse's
// buttons, the pad's or Shift).
bool IsKeyboardKey(int code);

// The action's first plain keyboard key, which the settings show and change.
std::optional<int> MainKey(const Bindings& bindings, Action action);

// Gives the action `key` in place of its main key (or as a new one), keeping
// its other inputs. A key another action holds is refused, leaving the table
// as it was: the answer is that action. Confirm is not counted, since it
// shares its keys with what they press in play (Space accuses).
std::optional<Action> RebindKey(Bindings& bindings, Action action, int key);

/*
 * Reads and changes the plain keyboard keys bound to the player's actions. IsPlainKey narrows a
 * binding to keyboard keys. MainKey takes the first such binding in an action's list as its main
 * key. RebindKey first refuses a key that another action, other than Confirm, already holds, and
 * only then edits the action's own list.
 */
#include "game/keyrebinding.h"

#include <algorithm>

#include "platform/input.h"

namespace {

bool IsPlainKey(const Binding& binding) {
    return binding.kind == Binding::Kind::kKey && IsKeyboardKey(binding.code);
}

}  // namespace

// Codes from Backspace up to, but not including, the pad's first button count as keyboard keys,
// with Shift taken out.
bool IsKeyboardKey(int code) {
    // Shift only changes what Tab does.
    return code >= platform::key::kBackspace && code < platform::pad::kA &&
           code != platform::key::kShift;
}

std::optional<int> MainKey(const Bindings& bindings, Action action) {
    const auto& inputs = bindings.Of(action);
    const auto found = std::find_if(inputs.begin(), inputs.end(), IsPlainKey);
    if (found == inputs.end()) {
        return std::nullopt;
    }
    return found->code;
}

std::optional<Action> RebindKey(Bindings& bindings, Action action, int key) {
    const Binding wanted{Binding::Kind::kKey, key};
    // Every other action except Confirm is checked, and the first one holding the key is returned
    // before anything changes.
    for (int i = 0; i < kActionCount; ++i) {
        const auto other = static_cast<Action>(i);
        if (other == action || other == Action::kConfirm) {
            continue;
        }
        const auto& inputs = bindings.Of(other);
        if (std::find(inputs.begin(), inputs.end(), wanted) != inputs.end()) {
            return other;
        }
    }
    std::vector<Binding> inputs = bindings.Of(action);
    // The key may be one of the action's others already: it becomes the main one.
    std::erase(inputs, wanted);
    const auto main = std::find_if(inputs.begin(), inputs.end(), IsPlainKey);
    // With no plain key, the new key goes first. With one, it takes that key's slot. For example,
    // [pad button, W, X] rebound to E becomes [pad button, E, X], so MainKey then finds E.
    if (main == inputs.end()) {
        inputs.insert(inputs.begin(), wanted);
    } else {
        *main = wanted;
    }
    bindings.Set(action, std::move(inputs));
    return std::nullopt;
}

/*
 * Keeps each action's inputs in an array indexed by the action's enum value, and turns that array
 * to and from one line of text. ToText writes with BindingText, and FromText splits with NextPart
 * and reads with ParseBinding, so those two must stay inverse. Held and Hit ask an action's
 * bindings in turn, with ShiftTakes letting a Shift form win over its plain key. A file-wide table
 * is what PlayerBindings answers and SetPlayerBindings replaces.
 */
#include "game/bindings.h"

#include "platform/input.h"
#include "platform/replay.h"

namespace {

namespace key = platform::key;
namespace pad = platform::pad;
using Kind = Binding::Kind;

// Indexed by enum value, so the order must follow Action; no name may hold ';', '=' or ',', or the
// text would not split back.
constexpr std::string_view kActionNames[kActionCount] = {
    "scroll-up", "scroll-down", "scroll-left", "scroll-right", "mark-next", "mark-previous", "mark",
    "cancel",    "accuse",      "notes",       "pause",        "menu",      "confirm",
};
constexpr std::string_view kShiftPrefix = "shift+";

Binding Key(int code) {
    return {Kind::kKey, code};
}

// The inverse of ParseBinding: the key name, the same after "shift+", or the axis name with '-' or
// '+' after it.
std::string BindingText(const Binding& binding) {
    switch (binding.kind) {
        case Kind::kKey: return platform::KeyName(binding.code);
        case Kind::kShiftKey: return std::string(kShiftPrefix) + platform::KeyName(binding.code);
        case Kind::kAxisMinus: return std::string(platform::AxisName(binding.code)) + "-";
        case Kind::kAxisPlus: return std::string(platform::AxisName(binding.code)) + "+";
    }
    return {};
}

// The Shift prefix is tried first, then a trailing sign as an axis. For "left-y-", "left-y" is
// looked up as an axis; if it names no axis, the whole text, sign included, is tried as a key
// name.
std::optional<Binding> ParseBinding(std::string_view text) {
    if (text.starts_with(kShiftPrefix)) {
        const auto code = platform::KeyNamed(text.substr(kShiftPrefix.size()));
        return code ? std::optional(Binding{Kind::kShiftKey, *code}) : std::nullopt;
    }
    if (text.ends_with('-') || text.ends_with('+')) {
        if (const auto axis = platform::AxisNamed(text.substr(0, text.size() - 1))) {
            return Binding{text.back() == '-' ? Kind::kAxisMinus : Kind::kAxisPlus, *axis};
        }
    }
    const auto code = platform::KeyNamed(text);
    return code ? std::optional(Key(*code)) : std::nullopt;
}

// Splits off the text up to `separator` (or all of it) and leaves the rest.
std::string_view NextPart(std::string_view& rest, char separator) {
    // With no separator the whole rest is the part and rest becomes empty, which ends the callers'
    // loops; "scroll-up=W,up" split on '=' gives "scroll-up" and leaves "W,up".
    const auto end = rest.find(separator);
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

// Starts as the defaults. SetPlayerBindings assigns into this same object, so a reference taken
// earlier sees the new table.
Bindings player = Bindings::Defaults();

}  // namespace

// Space serves both accuse and confirm, and pad A both mark and confirm; which one acts depends on
// the action the caller asks about.
Bindings Bindings::Defaults() {
    Bindings bindings;
    const auto set = [&bindings](Action action, std::vector<Binding> inputs) {
        bindings.Set(action, std::move(inputs));
    };
    set(Action::kScrollUp,
        {Key('W'), Key(key::kUp), Key(pad::kDpadUp), {Kind::kAxisMinus, pad::kLeftY}});
    set(Action::kScrollDown,
        {Key('S'), Key(key::kDown), Key(pad::kDpadDown), {Kind::kAxisPlus, pad::kLeftY}});
    set(Action::kScrollLeft,
        {Key('A'), Key(key::kLeft), Key(pad::kDpadLeft), {Kind::kAxisMinus, pad::kLeftX}});
    set(Action::kScrollRight,
        {Key('D'), Key(key::kRight), Key(pad::kDpadRight), {Kind::kAxisPlus, pad::kLeftX}});
    set(Action::kMarkNext, {Key(key::kTab), Key(pad::kRightShoulder)});
    set(Action::kMarkPrevious, {{Kind::kShiftKey, key::kTab}, Key(pad::kLeftShoulder)});
    set(Action::kMark, {Key(pad::kA)});
    set(Action::kCancel, {Key(key::kBackspace), Key(pad::kB)});
    set(Action::kAccuse, {Key(key::kSpace), Key(pad::kX)});
    set(Action::kNotes, {Key('N'), Key(pad::kY)});
    set(Action::kPause, {Key('P'), Key(pad::kStart)});
    set(Action::kMenu, {Key(key::kEscape), Key(pad::kBack)});
    set(Action::kConfirm, {Key(key::kEnter), Key(key::kSpace), Key(pad::kA)});
    return bindings;
}

std::string_view Bindings::ActionName(Action action) {
    return kActionNames[static_cast<int>(action)];
}

const std::vector<Binding>& Bindings::Of(Action action) const {
    return table_[static_cast<int>(action)];
}

void Bindings::Set(Action action, std::vector<Binding> inputs) {
    table_[static_cast<int>(action)] = std::move(inputs);
}

// Writes every action, also those with no inputs (as "name="), so reading the text back keeps an
// empty list empty instead of restoring a default.
std::string Bindings::ToText() const {
    std::string text;
    for (int action = 0; action < kActionCount; ++action) {
        if (action > 0) {
            text += ";";
        }
        text += kActionNames[action];
        text += "=";
        for (std::size_t i = 0; i < table_[action].size(); ++i) {
            text += (i > 0 ? "," : "") + BindingText(table_[action][i]);
        }
    }
    return text;
}

// Starts from the defaults, so actions left out keep theirs; an action named twice takes the later
// list. An entry without '=' binds its action to nothing, and a trailing ';' is accepted.
std::optional<Bindings> Bindings::FromText(std::string_view text, std::string& error) {
    Bindings bindings = Defaults();
    for (std::string_view rest = text; !rest.empty();) {
        std::string_view inputs = NextPart(rest, ';');
        const std::string_view name = NextPart(inputs, '=');
        int action = 0;
        // An empty entry, as between two ';', matches no name and fails here.
        while (action < kActionCount && kActionNames[action] != name) {
            ++action;
        }
        if (action == kActionCount) {
            error = "'" + std::string(name) + "' is not an action";
            return std::nullopt;
        }
        std::vector<Binding> list;
        while (!inputs.empty()) {
            const std::string_view part = NextPart(inputs, ',');
            const auto binding = ParseBinding(part);
            if (!binding) {
                error = std::string(name) + ": '" + std::string(part) +
                        "' is not a key, button or axis";
                return std::nullopt;
            }
            list.push_back(*binding);
        }
        bindings.table_[action] = std::move(list);
    }
    return bindings;
}

// Searches every action's list, so while Shift is down a Shift form bound anywhere silences the
// plain key everywhere: Tab stops meaning mark-next because Shift+Tab is bound.
bool Bindings::ShiftTakes(const Binding& binding, const platform::Input& input) const {
    if (binding.kind != Kind::kKey || !input.KeyDown(key::kShift)) {
        return false;
    }
    for (const auto& inputs : table_) {
        for (const Binding& other : inputs) {
            if (other.kind == Kind::kShiftKey && other.code == binding.code) {
                return true;
            }
        }
    }
    return false;
}

// Axes count only strictly past the dead zone: 0.25 is not held, 0.3 is.
bool Bindings::Held(const Binding& binding, const platform::Input& input) const {
    switch (binding.kind) {
        case Kind::kKey: return input.KeyDown(binding.code) && !ShiftTakes(binding, input);
        case Kind::kShiftKey: return input.KeyDown(binding.code) && input.KeyDown(key::kShift);
        case Kind::kAxisMinus: return input.PadAxis(binding.code) < -kDeadZone;
        case Kind::kAxisPlus: return input.PadAxis(binding.code) > kDeadZone;
    }
    return false;
}

// An axis has no hit count, so its hit is the tick it crosses the dead zone: 0.2 then 0.4 is a
// hit, 0.3 then 0.5 is only held.
bool Bindings::Hit(const Binding& binding, const platform::Input& input) const {
    switch (binding.kind) {
        case Kind::kKey: return input.KeyHit(binding.code) > 0 && !ShiftTakes(binding, input);
        case Kind::kShiftKey: return input.KeyHit(binding.code) > 0 && input.KeyDown(key::kShift);
        case Kind::kAxisMinus:
            return input.PadAxis(binding.code) < -kDeadZone &&
                   input.PreviousPadAxis(binding.code) >= -kDeadZone;
        case Kind::kAxisPlus:
            return input.PadAxis(binding.code) > kDeadZone &&
                   input.PreviousPadAxis(binding.code) <= kDeadZone;
    }
    return false;
}

bool Bindings::Held(Action action, const platform::Input& input) const {
    for (const Binding& binding : Of(action)) {
        if (Held(binding, input)) {
            return true;
        }
    }
    return false;
}

bool Bindings::Hit(Action action, const platform::Input& input) const {
    for (const Binding& binding : Of(action)) {
        if (Hit(binding, input)) {
            return true;
        }
    }
    return false;
}

const Bindings& PlayerBindings() {
    return player;
}

void SetPlayerBindings(Bindings bindings) {
    player = std::move(bindings);
}

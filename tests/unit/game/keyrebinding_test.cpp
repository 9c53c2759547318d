/*
 * Checks RebindKey against fresh default bindings: a free key replaces the action's first binding,
 * and a key another action holds is refused, that action is returned and the list stays as it was.
 * IsKeyboardKey rejects mouse, modifier and pad codes.
 */
#include "game/keyrebinding.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace {

namespace key = platform::key;
namespace pad = platform::pad;
using Kind = Binding::Kind;

TEST(KeyRebinding, TakesAFreeKeyInPlaceOfTheMainOneAndRefusesAHeldOne) {
    // refusedFor names the action already holding the key, or nullopt when the key was taken;
    // after is the action's whole list afterwards.
    const struct {
        Action action;
        int key;
        std::optional<Action> refusedFor;
        std::vector<Binding> after;
    } cases[] = {
        {Action::kNotes, 'J', std::nullopt, {{Kind::kKey, 'J'}, {Kind::kKey, pad::kY}}},
        {Action::kNotes, key::kEscape, Action::kMenu, {{Kind::kKey, 'N'}, {Kind::kKey, pad::kY}}},
        {Action::kScrollUp, 'S', Action::kScrollDown, Bindings::Defaults().Of(Action::kScrollUp)},
        // Its own second key becomes the main one, once.
        {Action::kScrollUp,
         key::kUp,
         std::nullopt,
         {{Kind::kKey, key::kUp}, {Kind::kKey, pad::kDpadUp}, {Kind::kAxisMinus, pad::kLeftY}}},
        // Enter only confirms in the menu, where accusing means nothing.
        {Action::kAccuse, key::kEnter, std::nullopt, {{Kind::kKey, key::kEnter}, {Kind::kKey, pad::kX}}},
    };
    // Each case starts from fresh defaults so that one rebinding cannot change the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(Bindings::ActionName(c.action));
        Bindings bindings = Bindings::Defaults();
        EXPECT_EQ(RebindKey(bindings, c.action, c.key), c.refusedFor);
        EXPECT_EQ(bindings.Of(c.action), c.after);
        // The main key is the code of the first binding in the list.
        EXPECT_EQ(MainKey(bindings, c.action), c.after.front().code);
    }
    EXPECT_FALSE(IsKeyboardKey(key::kMouseLeft));
    EXPECT_FALSE(IsKeyboardKey(key::kShift));
    EXPECT_FALSE(IsKeyboardKey(pad::kA));
}

}  // namespace

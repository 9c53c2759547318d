#include "game/bindings.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace {

namespace key = platform::key;
namespace pad = platform::pad;

// What each default input does in a tick that sees it pressed, with Shift
// held or not; a stick is pushed from the middle.
TEST(Bindings, EachHandDoesTheActionsItIsBoundTo) {
    const Bindings bindings = Bindings::Defaults();
    const struct {
        int code;  // a key or button pressed, or -1 for the stick below
        bool shift;
        Action action;
        bool does;
    } cases[] = {
        {key::kTab, false, Action::kMarkNext, true},
        {key::kTab, true, Action::kMarkNext, false},
        {key::kTab, true, Action::kMarkPrevious, true},
        {key::kTab, false, Action::kMarkPrevious, false},
        {key::kSpace, true, Action::kAccuse, true},
        {key::kSpace, false, Action::kConfirm, true},
        {'W', false, Action::kScrollUp, true},
        {pad::kDpadUp, false, Action::kScrollUp, true},
        {pad::kRightShoulder, false, Action::kMarkNext, true},
        {pad::kLeftShoulder, false, Action::kMarkPrevious, true},
        {pad::kA, false, Action::kMark, true},
        {pad::kA, false, Action::kConfirm, true},
        {pad::kB, false, Action::kCancel, true},
        {pad::kX, false, Action::kAccuse, true},
        {pad::kY, false, Action::kNotes, true},
        {pad::kStart, false, Action::kPause, true},
        {pad::kBack, false, Action::kMenu, true},
        {pad::kX, false, Action::kConfirm, false},
    };
    for (const auto& c : cases) {
        platform::Input input;
        if (c.shift) {
            input.Press(key::kShift);
        }
        input.Press(c.code);
        EXPECT_EQ(bindings.Hit(c.action, input), c.does)
            << c.code << " " << Bindings::ActionName(c.action);
        EXPECT_EQ(bindings.Held(c.action, input), c.does)
            << c.code << " " << Bindings::ActionName(c.action);
    }
}

// A stick counts past the dead zone, held while it stays there and hit on
// the tick it gets there.
TEST(Bindings, AStickPastTheDeadZoneHoldsAndHitsOnce) {
    const Bindings bindings = Bindings::Defaults();
    platform::Input input;
    const float steps[] = {0.1f, -0.2f, -0.6f, -0.9f, 0.4f};
    const bool held[] = {false, false, true, true, false};
    const bool hit[] = {false, false, true, false, false};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        input.SetPadAxis(pad::kLeftY, steps[i]);
        EXPECT_EQ(bindings.Held(Action::kScrollUp, input), held[i]) << steps[i];
        EXPECT_EQ(bindings.Hit(Action::kScrollUp, input), hit[i]) << steps[i];
        EXPECT_EQ(bindings.Held(Action::kScrollDown, input), steps[i] > 0.25f) << steps[i];
        input.ClearHits();
    }
}

// The table reads back as it was written, an edited one keeps the edit,
// and text it cannot read says where.
TEST(Bindings, TheTableIsKeptAsTextThatReadsBack) {
    std::string error;
    const Bindings defaults = Bindings::Defaults();
    const std::string text = defaults.ToText();
    EXPECT_NE(text.find("mark-previous=shift+tab,pad-lb"), std::string::npos) << text;
    EXPECT_NE(text.find("scroll-up=W,up,pad-up,left-y-"), std::string::npos) << text;
    const auto read = Bindings::FromText(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->ToText(), text);

    const auto edited = Bindings::FromText("accuse=J,pad-rs;notes=", error);
    ASSERT_TRUE(edited) << error;
    EXPECT_EQ(edited->Of(Action::kAccuse),
              (std::vector<Binding>{{Binding::Kind::kKey, 'J'},
                                    {Binding::Kind::kKey, pad::kRightThumb}}));
    EXPECT_TRUE(edited->Of(Action::kNotes).empty());
    EXPECT_EQ(edited->Of(Action::kPause), defaults.Of(Action::kPause));

    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"jump=W", "'jump' is not an action"},
        {"accuse=J,hyper", "accuse: 'hyper' is not a key, button or axis"},
        {"accuse=left-z+", "accuse: 'left-z+' is not a key, button or axis"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(Bindings::FromText(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace

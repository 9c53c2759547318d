#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "framework/adrawable.h"
#include "framework/afont.h"
#include "framework/aimagelibrary.h"
#include "game/character.h"
#include "game/gameaudio.h"
#include "game/savedsettings.h"
#include "platform/headless/device.h"
#include "platform/input.h"

namespace {

// Everything the game keeps of a device (pictures and their failures, fonts,
// the people's shared pictures, sounds, settings read from its storage, an
// unfinished drag) goes when the device does, so that the next device starts
// afresh.
TEST(DeviceEnd, ForgetsWhatTheGameKeptOfTheDevice) {
    std::optional<platform::headless::Device> device(std::in_place, "", SHIPPED_DATA "/");
    ASSERT_NE(GetImage(u"bg.png", 1, 0), nullptr);
    SetPersistent(u"bg.png", true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetImage(u"missing.png", 1, 0), nullptr);
    SetUpFonts();
    Character person;
    person.Setup(u"body1.png", 40, 60, nullptr);
    StartAudio();
    ASSERT_NE(GetSound(u"loselife"), nullptr);
    WriteInt(u"highscore", 5);
    // A drag under way: the button is held over a draggable drawable.
    ADrawable held;
    held.draggable = true;
    held.position->halfWidth = 10;
    held.position->halfHeight = 10;
    device->input.Press(platform::key::kMouseLeft);
    held.Update(0, nullptr, nullptr);
    ASSERT_TRUE(ADrawable::dragInProgress);
    ASSERT_NE(defaultFont, nullptr);
    ASSERT_NE(Character::textBox, nullptr);

    device.reset();
    EXPECT_EQ(ImageLibrarySize(), 0u);
    EXPECT_EQ(defaultFont, nullptr);
    EXPECT_EQ(scoreFont, nullptr);
    EXPECT_EQ(Character::textBox, nullptr);
    EXPECT_EQ(Character::victimCard, nullptr);
    EXPECT_FALSE(ADrawable::dragInProgress);

    device.emplace("", SHIPPED_DATA "/");
    // The settings are read from the new device's storage.
    EXPECT_EQ(ReadInt(u"highscore"), 0);
    // A picture that failed before is tried, and reported, again.
    EXPECT_EQ(GetImage(u"missing.png", 1, 0), nullptr);
    const std::string line =
        "Cannot load picture \"" SHIPPED_DATA "/missing.png\": no such file or directory\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line);
    // Persistent or not, the cached picture was dropped, and so were the sounds.
    ASSERT_NE(GetImage(u"bg.png", 1, 0), nullptr);
    EXPECT_EQ(device->graphics.LoadCount("bg.png"), 1);
    StartAudio();
    GetSound(u"loselife");
    const auto& events = device->audio.Events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const platform::headless::AudioEvent& event) {
                                return event.kind == platform::headless::AudioEvent::Kind::kOpen;
                            }),
              1);
}

}  // namespace

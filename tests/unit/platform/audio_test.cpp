/*
 * Tests the headless audio backend, which records opens, plays, stops, volume changes, pauses and
 * resumes as AudioEvents. The fixture builds a data directory for each test holding one real WAV
 * copied from the game data and one file that is not a sound. TakeEvents returns the record and
 * clears it, so each check sees only the calls made since the last one. The tests cover failed
 * loads reported once per name, ignored channels, clamped volumes, music on its own voice, and how
 * pausing music and suspending audio combine.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/device.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::AudioEvent;
using Kind = AudioEvent::Kind;

// The voice that music plays on, apart from sound channels 0 to 2, which are the channels these
// tests find accepted.
constexpr int kMusic = platform::Audio::kMusicVoice;

// A headless device reading from a data directory of its own: one real
// sound, and a file that exists but is no sound.
class AudioTest : public ::testing::Test {
  protected:
    AudioTest() {
        fs::create_directories(directory);
        // Without overwrite_existing, copy_file throws when the target already exists.
        fs::copy_file(fs::path(BRACKENFOLD_DATA_DIR) / "loselife.wav", directory / "buzz.wav",
                      fs::copy_options::overwrite_existing);
        std::ofstream(directory / "text.wav") << "not a sound at all";
    }
    ~AudioTest() override { fs::remove_all(directory); }

    std::vector<AudioEvent> TakeEvents() {
        auto events = audio.Events();
        audio.ClearEvents();
        return events;
    }

    // Naming the directory by process id and test name keeps separate processes and tests from
    // sharing files; the destructor removes it.
    const fs::path directory = fs::temp_directory_path() /
                               ("brackenfold-audio-" + std::to_string(::getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Declared after directory because members are initialised in declaration order, and the
    // device's paths are built from it.
    platform::headless::Device device{directory / "headless.state", directory};
    platform::headless::Audio& audio = device.audio;
};

TEST_F(AudioTest, LoadsOnlyDecodableSoundsAndReportsEachFailureOnce) {
    ::testing::internal::CaptureStderr();
    const auto sound = audio.LoadSound("buzz.wav");
    EXPECT_EQ(audio.LoadSound("text.wav"), nullptr);
    EXPECT_EQ(audio.LoadSound("missing.wav"), nullptr);
    // Loading the same missing name again prints nothing more, and PlayMusic on it adds nothing
    // either; each failing name appears once on stderr.
    EXPECT_EQ(audio.LoadSound("missing.wav"), nullptr);
    EXPECT_FALSE(audio.PlayMusic("missing.wav", true));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Cannot load sound \"text.wav\"\nCannot load sound \"missing.wav\"\n");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Name(), "buzz.wav");
    // Failed loads record no event, so the only event is the one open that succeeded.
    EXPECT_EQ(TakeEvents(), (std::vector<AudioEvent>{{Kind::kOpen, "buzz.wav"}}));
}

TEST_F(AudioTest, ChannelsOutsideTheRangeAreIgnoredAndVolumesClamped) {
    const auto sound = audio.LoadSound("buzz.wav");
    ASSERT_NE(sound, nullptr);
    audio.ClearEvents();
    // Channels -1, 3 and 99 lie outside the accepted range, so play, stop and volume calls on them
    // record nothing.
    for (int channel : {-1, 3, 99}) {
        audio.PlaySound(*sound, channel, false);
        audio.StopChannel(channel);
        audio.SetChannelVolume(channel, 0.5f);
    }
    EXPECT_TRUE(TakeEvents().empty());

    audio.PlaySound(*sound, 0, false);
    audio.PlaySound(*sound, 2, true);
    audio.StopChannel(2);
    // Volumes are clamped to 0 to 1: -0.5 records 0, 3.0 records 1, and music at 7 records 1.
    audio.SetChannelVolume(1, -0.5f);
    audio.SetChannelVolume(1, 0.25f);
    audio.SetChannelVolume(1, 3.0f);
    audio.SetMusicVolume(7.0f);
    EXPECT_EQ(TakeEvents(), (std::vector<AudioEvent>{
                                {Kind::kPlay, "buzz.wav", 0, false},
                                {Kind::kPlay, "buzz.wav", 2, true},
                                {Kind::kStop, {}, 2},
                                {Kind::kVolume, {}, 1, false, 0.0f},
                                {Kind::kVolume, {}, 1, false, 0.25f},
                                {Kind::kVolume, {}, 1, false, 1.0f},
                                {Kind::kVolume, {}, kMusic, false, 1.0f},
                            }));
}

TEST_F(AudioTest, MusicIsDecodedOnceAndPlaysOnItsOwnVoice) {
    EXPECT_TRUE(audio.PlayMusic("buzz.wav", true));
    audio.StopMusic();
    EXPECT_TRUE(audio.PlayMusic("buzz.wav", false));
    EXPECT_FALSE(audio.PlayMusic("text.wav", true));
    // buzz.wav is opened only once although music starts twice, and the failing text.wav records
    // no event.
    EXPECT_EQ(TakeEvents(), (std::vector<AudioEvent>{
                                {Kind::kOpen, "buzz.wav"},
                                {Kind::kPlay, "buzz.wav", kMusic, true},
                                {Kind::kStop, {}, kMusic},
                                {Kind::kPlay, "buzz.wav", kMusic, false},
                            }));
}

// Pausing the music and minimising the window are independent: restoring the
// window does not resume music the game paused, and resuming the music while
// minimised waits for the restore.
TEST_F(AudioTest, PausedMusicAndSuspensionStayIndependent) {
    const auto sound = audio.LoadSound("buzz.wav");
    ASSERT_NE(sound, nullptr);
    audio.PauseMusic();
    audio.ResumeMusic();
    audio.Suspend();
    audio.Resume();
    audio.PlaySound(*sound, 1, true);
    audio.PlaySound(*sound, 2, false);
    audio.StopChannel(2);
    audio.PlayMusic("buzz.wav", true);
    // From here only channel 1, which loops, and the music are playing; channel 2 was stopped.
    audio.ClearEvents();

    audio.Suspend();
    // A second Suspend adds nothing; suspending pauses channel 1 and then the music, and resuming
    // brings them back in the same order.
    audio.Suspend();
    audio.Resume();
    EXPECT_EQ(TakeEvents(), (std::vector<AudioEvent>{{Kind::kPause, {}, 1},
                                                     {Kind::kPause, {}, kMusic},
                                                     {Kind::kResume, {}, 1},
                                                     {Kind::kResume, {}, kMusic}}));

    audio.PauseMusic();
    // The second PauseMusic adds nothing; suspending then pauses only channel 1, and Resume leaves
    // the paused music paused.
    audio.PauseMusic();
    audio.Suspend();
    audio.Resume();
    EXPECT_EQ(TakeEvents(),
              (std::vector<AudioEvent>{
                  {Kind::kPause, {}, kMusic}, {Kind::kPause, {}, 1}, {Kind::kResume, {}, 1}}));

    audio.Suspend();
    // ResumeMusic while suspended records nothing; a sound started while suspended is paused at
    // once, and on Resume the channels come back before the music.
    audio.ResumeMusic();
    audio.PlaySound(*sound, 0, false);
    audio.Resume();
    EXPECT_EQ(TakeEvents(), (std::vector<AudioEvent>{{Kind::kPause, {}, 1},
                                                     {Kind::kPlay, "buzz.wav", 0, false},
                                                     {Kind::kPause, {}, 0},
                                                     {Kind::kResume, {}, 0},
                                                     {Kind::kResume, {}, 1},
                                                     {Kind::kResume, {}, kMusic}}));

    audio.StopMusic();
    audio.PauseMusic();
    audio.ResumeMusic();
    // Once music is stopped, pausing and resuming it record nothing.
    EXPECT_EQ(TakeEvents(), (std::vector<AudioEvent>{{Kind::kStop, {}, kMusic}}));
}

}  // namespace

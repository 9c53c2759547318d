/*
 * Tests the game's audio layer against the headless device, which records each audio call as an
 * event with its kind, voice, name, loop flag and volume. The GameStateTest fixture supplies the
 * device, the saved settings and a data folder. Most tests start audio and then call Clear, so
 * that only the events of the step under test remain. Events then picks out one kind of event,
 * either on the music voice or on the numbered channels. The cases cover saved mute and volume
 * settings at start-up, when music pieces start, stop, duck and loop, which channel effects use,
 * and running with no audio device.
 */
#include "game/gameaudio.h"
#include "game/savedsettings.h"

#include <vector>

#include "gamestate_test.h"

namespace {

using Kind = platform::headless::AudioEvent::Kind;
// The music's voice id. Events uses it to keep music events apart from channels 0 to 2.
constexpr int kMusic = platform::Audio::kMusicVoice;

class GameAudio : public GameStateTest {
  protected:
    // The events of one kind on the channels (or on the music's voice) recorded
    // since the last call of Clear.
    std::vector<platform::headless::AudioEvent> Events(Kind kind, bool music = false) const {
        std::vector<platform::headless::AudioEvent> found;
        for (const auto& event : device.audio.Events()) {
            // Comparing the two booleans keeps only music-voice events when music is true, and
            // only channel events when it is false.
            if (event.kind == kind && (event.voice == kMusic) == music) {
                found.push_back(event);
            }
        }
        return found;
    }
    void Clear() { device.audio.ClearEvents(); }

    // The files started on the music voice since the last Clear, in the order they were started.
    std::vector<std::string> MusicStarted() const {
        std::vector<std::string> names;
        for (const auto& event : Events(Kind::kPlay, true)) {
            names.push_back(event.name);
        }
        return names;
    }
};

TEST_F(GameAudio, StartUpAppliesTheSavedMuteFlags) {
    // Each case gives the settings text before start-up, the volumes expected on the music and on
    // the effects, and the settings text expected afterwards. A volume step n is heard as n/10.
    // Step 11 and the word "loud" both fall back to full volume, but they are saved back exactly
    // as written.
    const struct {
        std::string saved;
        float musicVolume;
        float effectsVolume;
        std::string savedAfter;
    } cases[] = {
        {"", 1, 1, "mutedBgMusic$$0||mutedFx$$0"},
        {"mutedBgMusic$$1", 0, 1, "mutedBgMusic$$1||mutedFx$$0"},
        {"mutedBgMusic$$0||mutedFx$$1", 1, 0, "mutedBgMusic$$0||mutedFx$$1"},
        {"highscore$$10||mutedBgMusic$$1||mutedFx$$1", 0, 0,
         "highscore$$10||mutedBgMusic$$1||mutedFx$$1"},
        // The volume steps, under the mute switches; an unreadable one is full.
        {"volumeFx$$4||volumeMusic$$7", 0.7f, 0.4f,
         "mutedBgMusic$$0||mutedFx$$0||volumeFx$$4||volumeMusic$$7"},
        {"mutedBgMusic$$1||volumeFx$$0||volumeMusic$$7", 0, 0,
         "mutedBgMusic$$1||mutedFx$$0||volumeFx$$0||volumeMusic$$7"},
        {"volumeFx$$11||volumeMusic$$loud", 1, 1,
         "mutedBgMusic$$0||mutedFx$$0||volumeFx$$11||volumeMusic$$loud"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        // Settings are reset before the case's text is written, so no case reads what the previous
        // case saved.
        ResetSavedSettings();
        WriteSavedText(c.saved);
        Clear();
        StartAudio();

        std::vector<int> stopped;
        for (const auto& event : Events(Kind::kStop)) {
            stopped.push_back(event.voice);
        }
        // Start-up stops all three channels, whatever the settings say.
        EXPECT_EQ(stopped, (std::vector<int>{0, 1, 2}));
        const auto music = Events(Kind::kVolume, true);
        ASSERT_EQ(music.size(), 1u);
        EXPECT_EQ(music[0].volume, c.musicVolume);
        // The effects' two channels; the third is the music's bed, at the music's volume.
        std::map<int, float> channels;
        for (const auto& event : Events(Kind::kVolume)) {
            channels[event.voice] = event.volume;
        }
        // Channel 2 carries the music's bed, so it follows the music volume rather than the
        // effects volume. For example, with volumeMusic$$7 it is at 0.7.
        EXPECT_EQ(channels, (std::map<int, float>{
                                {0, c.effectsVolume}, {1, c.effectsVolume}, {2, c.musicVolume}}));
        // Start-up writes both mute flags even when they were absent. The keys come back in
        // alphabetical order, with highscore kept.
        EXPECT_EQ(SavedText(), c.savedAfter);
    }
}

TEST_F(GameAudio, AVolumeStepIsSavedAndHeardAtOnce) {
    StartAudio();
    Clear();
    // Step 3 is heard as 0.3 on both the music voice and channel 2. The effects step of -2 is
    // stored and heard as 0.
    SetMusicVolume(3);
    SetEffectsVolume(-2);  // kept at silent
    // back() is used because only the last music volume event shows the level that is now heard.
    EXPECT_EQ(Events(Kind::kVolume, true).back().volume, 0.3f);
    std::map<int, float> channels;
    for (const auto& event : Events(Kind::kVolume)) {
        channels[event.voice] = event.volume;
    }
    EXPECT_EQ(channels, (std::map<int, float>{{0, 0.0f}, {1, 0.0f}, {2, 0.3f}}));
    EXPECT_EQ(SavedText(), "mutedBgMusic$$0||mutedFx$$0||volumeFx$$0||volumeMusic$$3");
}

TEST_F(GameAudio, ChangeMusicKeepsTheCurrentPieceAndPlayMusicRestartsIt) {
    ShipSound("suspenso.wav", "suspenso.wav");
    ShipSound("terror.wav", "terror.wav");
    StartAudio();
    Clear();
    ChangeMusic(u"suspenso", true);
    // Asking ChangeMusic again for the piece already playing starts nothing, so only one play is
    // recorded, and it loops.
    ChangeMusic(u"suspenso", true);
    ASSERT_EQ(MusicStarted(), std::vector<std::string>{"suspenso.wav"});
    EXPECT_TRUE(Events(Kind::kPlay, true)[0].loop);

    Clear();
    PlayMusic(u"suspenso", false);
    // PlayMusic starts the piece on every call, even the same one. The ChangeMusic that follows
    // sees the piece as current and adds nothing.
    PlayMusic(u"suspenso", false);
    ChangeMusic(u"suspenso", true);
    ASSERT_EQ(MusicStarted(), (std::vector<std::string>{"suspenso.wav", "suspenso.wav"}));
    EXPECT_FALSE(Events(Kind::kPlay, true)[0].loop);

    // A murder: the terror piece once, then the suspense starts over.
    Clear();
    StopMusic();
    PlayMusic(u"terror", false);
    ChangeMusic(u"suspenso", true);
    // The single music stop is StopMusic's own, so neither PlayMusic nor ChangeMusic records a
    // stop of its own.
    EXPECT_EQ(Events(Kind::kStop, true).size(), 1u);
    EXPECT_EQ(MusicStarted(), (std::vector<std::string>{"terror.wav", "suspenso.wav"}));

    // Once stopped, the same piece starts again.
    Clear();
    StopMusic();
    // After StopMusic there is no current piece, so asking for the same piece again starts it.
    ChangeMusic(u"suspenso", true);
    EXPECT_EQ(MusicStarted(), std::vector<std::string>{"suspenso.wav"});
}

// A sting ducks the music at once, holds it down while the sting is at its
// loudest, then brings it back up over a second and a half of game time; the
// music switch still silences it throughout.
TEST_F(GameAudio, AStingDucksTheMusicUnderItForAWhile) {
    ShipSound("terror.wav", "terror.wav");
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted);
        // Audio state and settings are reset on each pass, so the muted pass does not inherit the
        // ducking or the flags of the first pass.
        ResetGameAudio();
        ResetSavedSettings();
        WriteSavedText(muted ? "mutedBgMusic$$1" : "");
        StartAudio();
        Clear();
        PlaySting(u"terror");
        ASSERT_EQ(Events(Kind::kPlay).size(), 1u);
        EXPECT_EQ(Events(Kind::kPlay)[0].voice, 0);
        std::vector<std::pair<int, float>> levels;
        // Eleven samples, one every 500 ms of game time from 0 to 5000. A sample is -1 if no music
        // volume event was recorded since Clear.
        for (int ms = 0; ms <= 5000; ms += 500) {
            UpdateAudio();
            const auto volumes = Events(Kind::kVolume, true);
            levels.emplace_back(ms, volumes.empty() ? -1 : volumes.back().volume);
            // Only the game clock moves, so the ducking timing follows game time.
            device.gameClock.Advance(500);
        }
        // Unmuted, the music stays at 0.3 until 2500 ms. It then rises in a straight line to 1 at
        // 4000 ms, for example 0.3 + 0.7/3 ≈ 0.533 at 3000 ms. Muted, it stays at 0.
        const std::vector<std::pair<int, float>> expected =
            muted ? std::vector<std::pair<int, float>>{{0, 0},    {500, 0},  {1000, 0}, {1500, 0},
                                                       {2000, 0}, {2500, 0}, {3000, 0}, {3500, 0},
                                                       {4000, 0}, {4500, 0}, {5000, 0}}
                  : std::vector<std::pair<int, float>>{{0, 0.3f},
                                                       {500, 0.3f},
                                                       {1000, 0.3f},
                                                       {1500, 0.3f},
                                                       {2000, 0.3f},
                                                       {2500, 0.3f},
                                                       {3000, 0.3f + 0.7f / 3},
                                                       {3500, 0.3f + 1.4f / 3},
                                                       {4000, 1},
                                                       {4500, 1},
                                                       {5000, 1}};
        ASSERT_EQ(levels.size(), expected.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // The ramp values are float sums, so they are compared with a tolerance and labelled
            // with their time.
            EXPECT_NEAR(levels[i].second, expected[i].second, 1e-5) << levels[i].first;
        }
    }
}

// An ending: its tune once, as music, over a quiet loop on the channel the
// effects never take, which stays after the tune until the next music.
TEST_F(GameAudio, AnEndingLeavesItsQuietLoopUntilTheMusicChanges) {
    ShipSound("loser.wav", "loser.wav");
    ShipSound("aftermath.wav", "aftermath.wav");
    ShipSound("suspenso.wav", "suspenso.wav");
    StartAudio();
    Clear();
    // The first name is the tune, played once on the music voice. The second is the bed, which
    // loops on channel 2.
    PlayEnding(u"loser", u"aftermath");
    EXPECT_EQ(MusicStarted(), std::vector<std::string>{"loser.wav"});
    EXPECT_FALSE(Events(Kind::kPlay, true)[0].loop);
    const auto bed = Events(Kind::kPlay);
    ASSERT_EQ(bed.size(), 1u);
    EXPECT_EQ(bed[0].name, "aftermath.wav");
    EXPECT_EQ(bed[0].voice, 2);
    EXPECT_TRUE(bed[0].loop);
    Clear();
    ChangeMusic(u"suspenso", true);
    const auto stopped = Events(Kind::kStop);
    ASSERT_EQ(stopped.size(), 1u);
    // Changing the music stops the bed on channel 2 and no other channel.
    EXPECT_EQ(stopped[0].voice, 2);
}

TEST_F(GameAudio, PausesAndResumesTheMusic) {
    ShipSound("suspenso.wav", "suspenso.wav");
    StartAudio();
    ChangeMusic(u"suspenso", true);
    Clear();
    PauseMusic();
    ResumeMusic();
    EXPECT_EQ(Events(Kind::kPause, true).size(), 1u);
    EXPECT_EQ(Events(Kind::kResume, true).size(), 1u);
}

TEST_F(GameAudio, AMissingSoundIsTriedAgainAndALoadedOneIsKept) {
    StartAudio();
    // A sound that isn't shipped yields null, and playing it records nothing.
    EXPECT_EQ(GetSound(u"loselife"), nullptr);
    PlaySound(u"loselife", 1, false);
    EXPECT_TRUE(Events(Kind::kPlay).empty());

    ShipSound("loselife.wav", "loselife.wav");
    const auto sound = GetSound(u"loselife");
    ASSERT_NE(sound, nullptr);
    std::filesystem::remove(directory.path / "data" / "loselife.wav");
    // The file is already gone, yet the same sound comes back, so a loaded sound is kept rather
    // than read again.
    EXPECT_EQ(GetSound(u"loselife"), sound);
}

TEST_F(GameAudio, EffectsPlayOnChannelZeroOrOne) {
    ShipSound("loselife.wav", "loselife.wav");
    StartAudio();
    const struct {
        int asked;
        int played;
        bool loop;
    } cases[] = {{-5, 0, false}, {0, 0, true}, {1, 1, false}, {2, 1, true}, {99, 1, false}};
    for (const auto& c : cases) {
        Clear();
        PlaySound(u"loselife", c.asked, c.loop);
        const auto played = Events(Kind::kPlay);
        ASSERT_EQ(played.size(), 1u) << c.asked;
        EXPECT_EQ(played[0].name, "loselife.wav");
        EXPECT_EQ(played[0].voice, c.played) << c.asked;
        EXPECT_EQ(played[0].loop, c.loop) << c.asked;
    }
}

TEST_F(GameAudio, NothingPlaysOrBreaksWithoutAnAudioDevice) {
    ShipSound("loselife.wav", "loselife.wav");
    // A copy of the device's services without audio, installed by the scope for the rest of the
    // test.
    platform::Device silent = device.Services();
    silent.audio = nullptr;
    platform::DeviceScope scope(silent);
    StartAudio();
    EXPECT_EQ(GetSound(u"loselife"), nullptr);
    PlaySound(u"loselife", 0, false);
    ChangeMusic(u"suspenso", true);
    StopMusic();
    PauseMusic();
    ResumeMusic();
    EXPECT_TRUE(device.audio.Events().empty());
    // Start-up still writes the mute flags to the settings without an audio device.
    EXPECT_EQ(SavedText(), "mutedBgMusic$$0||mutedFx$$0");
}

}  // namespace

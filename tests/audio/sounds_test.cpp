// The sound player's cues: each reaches its own voice on the registered player, and nothing happens without one.
#include <cmath>
#include <functional>
#include <map>

#include "audio_fixture.h"
#include "platform/node.h"
#include "platform/prefs.h"

namespace sf {
namespace {

using testing::kFrame;
using testing::SilentBank;
using testing::SourceOf;

// Plays the static cues of Sounds against a player in a test world and reads the effect from the
// play counts, times and volumes of its sources. The cues take no player: they find it through the
// static Sounds::instance, which the first player made fills and its destruction clears. The
// fixture builds the world, then the silent bank, then the player that needs both, so the members
// must keep this order. Time moves only when a test steps the world.
struct SoundsTest : ::testing::Test {
  World world;
  SoundBank bank = SilentBank();
  Sounds* player = MakeSoundPlayer(world, bank);
  // The clock is static and would outlive the test. The one set below refers to a local variable
  // of its test, so it must not be left behind for the next.
  void TearDown() override { Sounds::SetLevelClock({}); }

  // Counts are keyed by source name, and each source is reached through the member pointer in the
  // Sources table.
  std::map<std::string, int> PlayCounts() const {
    std::map<std::string, int> counts;
    for (const Sounds::Source& s : Sounds::Sources()) counts[s.name] = (player->*s.field)->voice().playCount();
    return counts;
  }
};

enum class Again { Plays, Ignored };  // what a second cue does while the first sound still plays

struct Cue {
  const char* name;
  std::function<void()> play;
  // This must be a name from the Sources table, as SourceOf throws for an unknown one.
  const char* source;
  Again again;
};

// Built once and shared by the test with a player and the test without one, so a new cue added
// here is covered by both.
const std::vector<Cue>& Cues() {
  static const std::vector<Cue> cues = {
      {"PlayMusic", Sounds::PlayMusic, "music", Again::Ignored},
      {"RestartMusic", Sounds::RestartMusic, "music", Again::Plays},
      {"PlayEndingBaby", Sounds::PlayEndingBaby, "endingbaby", Again::Ignored},
      {"PlayStartLevel", Sounds::PlayStartLevel, "startLvl", Again::Plays},
      {"PlayWinLevel", Sounds::PlayWinLevel, "winLvl", Again::Plays},
      {"PlayButtonClick", Sounds::PlayButtonClick, "btnClick", Again::Plays},
      {"PlayTowerBuild", Sounds::PlayTowerBuild, "towerBuilt", Again::Plays},
      {"PlayTowerTake", Sounds::PlayTowerTake, "takeTower", Again::Plays},
      {"PlayDeny", Sounds::PlayDeny, "deny", Again::Plays},
      {"PlayDestroy", Sounds::PlayDestroy, "destroy", Again::Plays},
      {"PlayPowerUp", Sounds::PlayPowerUp, "powerUp", Again::Plays},
      {"PlayWaterUp", Sounds::PlayWaterUp, "waterUp", Again::Plays},
      {"PlaySpikes", Sounds::PlaySpikes, "spikes", Again::Ignored},
      {"PlayCover", Sounds::PlayCover, "cover", Again::Plays},
      {"PlayBubble", Sounds::PlayBubble, "bubble", Again::Plays},
      {"PlayRocket", Sounds::PlayRocket, "rocket", Again::Plays},
      {"PlayShift", Sounds::PlayShift, "shift", Again::Plays},
      {"PlayStrawberry", Sounds::PlayStrawberry, "strawberry", Again::Plays},
      {"PlayFinal", Sounds::PlayFinal, "finalWin", Again::Plays},
  };
  return cues;
}

TEST_F(SoundsTest, EveryCueReachesOnlyItsOwnVoiceAndAnswersASecondCueAsItShould) {
  for (const Cue& cue : Cues()) {
    SCOPED_TRACE(cue.name);
    // Counts add up over the whole loop, so each cue starts from a fresh snapshot. Comparing the
    // full map also catches a cue that plays a second voice.
    auto expected = PlayCounts();
    cue.play();
    ++expected[cue.source];
    EXPECT_EQ(PlayCounts(), expected);
    AudioSource& source = SourceOf(*player, cue.source);
    EXPECT_TRUE(source.isPlaying());

    // A few frames in, the same cue again: it starts the sound over, or leaves the running one alone.
    for (int i = 0; i < 6; ++i) world.Step(kFrame);
    ASSERT_TRUE(source.isPlaying());
    cue.play();
    if (cue.again == Again::Plays) {
      ++expected[cue.source];
      EXPECT_FLOAT_EQ(source.time(), 0);
    } else {
      // An ignored cue leaves the position at 6 frames of 1/60 s, about 0.1 s.
      EXPECT_NEAR(source.time(), 6 * kFrame, 1e-4);
    }
    EXPECT_EQ(PlayCounts(), expected);
    // All cues share one player, and PlayMusic and RestartMusic share one source, so no sound is
    // left running for the next cue.
    source.Stop();
  }
}

TEST_F(SoundsTest, OnceCuesPlayAgainAfterTheirSoundHasEnded) {
  Sounds::PlaySpikes();
  // 31 frames are about 0.517 s, one frame past the end.
  for (int i = 0; i < 31; ++i) world.Step(kFrame);  // the clip is 0.5 s
  EXPECT_FALSE(SourceOf(*player, "spikes").isPlaying());
  Sounds::PlaySpikes();
  EXPECT_EQ(SourceOf(*player, "spikes").voice().playCount(), 2);
}

TEST(SoundsRegistration, CuesDoNothingWithoutAPlayerAndOnlyTheFirstPlayerRegisters) {
  World world;
  SoundBank bank = SilentBank();
  // The instance is shared by the whole process, so this also proves that no earlier test left a
  // player registered.
  ASSERT_FALSE(Sounds::instance);
  for (const Cue& cue : Cues()) cue.play();
  Sounds::VolumeMusic(0.3f);
  Sounds::RestoreMusic();
  // With no player to ask, the sound counts as on.
  EXPECT_TRUE(Sounds::IsSoundOn());

  Sounds* first = MakeSoundPlayer(world, bank);
  Sounds* second = MakeSoundPlayer(world, bank);
  EXPECT_EQ(Sounds::instance.get(), first);
  EXPECT_TRUE(second->music->loop()) << "an unregistered player still sets itself up";
  Sounds::PlayDeny();
  EXPECT_EQ(first->deny->voice().playCount(), 1);
  EXPECT_EQ(second->deny->voice().playCount(), 0);

  // Destroyed, the first lets go; the second stays unregistered, and the next player made takes its place.
  world.Destroy(first->node());
  world.Step(kFrame);
  EXPECT_FALSE(Sounds::instance);
  // No sound on the second player shows that it was not promoted when the first one went.
  Sounds::PlayDeny();
  EXPECT_EQ(second->deny->voice().playCount(), 0);
  Sounds* third = MakeSoundPlayer(world, bank);
  EXPECT_EQ(Sounds::instance.get(), third);
}

TEST_F(SoundsTest, ButtonClickWaitsForTheLevelToHaveBeenShownForMoreThanHalfASecond) {
  // The level flow's clock, as the game manager keeps it: frame time added up since the level was prepared.
  float timeOnLevel = 0;
  // The lambda reads the variable at each call, so the loop moves the clock by assignment alone
  // and the world is never stepped.
  Sounds::SetLevelClock([&] { return timeOnLevel; });
  AudioSource& click = SourceOf(*player, "btnClick");
  // 30/60 is exactly 0.5 in a float, so the last pass tests the limit itself: half a second is
  // still too early, and 31/60, about 0.517, is enough.
  for (int frame = 0; frame <= 30; ++frame) {  // up to and including exactly 0.5 s
    timeOnLevel = frame / 60.0f;
    Sounds::PlayButtonClick();
  }
  EXPECT_EQ(click.voice().playCount(), 0);
  timeOnLevel = 31 / 60.0f;
  Sounds::PlayButtonClick();
  EXPECT_EQ(click.voice().playCount(), 1);
}

TEST_F(SoundsTest, RestoreMusicFadesInOver54FramesFromNearSilenceOnlyWhenTheMusicIsQuiet) {
  AudioSource& music = SourceOf(*player, "music");
  Sounds::PlayMusic();

  // 0.9 is loud enough to be left alone, while the 0.5 used further down starts a fade.
  Sounds::VolumeMusic(0.9f);
  Sounds::RestoreMusic();
  EXPECT_FALSE(player->restoringMusic);
  world.Step(kFrame);
  EXPECT_FLOAT_EQ(music.volume(), 0.9f);

  Sounds::VolumeMusic(0.5f);
  Sounds::RestoreMusic();
  ASSERT_TRUE(player->restoringMusic);
  world.Step(kFrame);
  // The fade does not go on from 0.5: the first step drops the volume to about 1/54 (0.0185), what
  // an even climb over 54 frames would give.
  EXPECT_NEAR(music.volume(), 0.019f, 0.001f);
  // The step above was already the first frame of the fade. The limit of 200 ends the loop if the
  // fade never finishes.
  int frames = 1;
  float last = music.volume();
  while (player->restoringMusic && frames < 200) {
    world.Step(kFrame);
    ++frames;
    // The small slack allows for float rounding, so the volume may stand still but not visibly
    // fall.
    EXPECT_GT(music.volume(), last - 1e-6f);
    last = music.volume();
  }
  EXPECT_EQ(frames, 54);
  EXPECT_FLOAT_EQ(music.volume(), 1);
  // Per frame, not per second: slow frames do not make the fade shorter.
  Sounds::VolumeMusic(0);
  Sounds::RestoreMusic();
  world.Step(0.5f);
  // A single step of 0.5 s, as long as 30 normal frames, gives the same volume as one of 1/60 s.
  EXPECT_NEAR(music.volume(), 0.019f, 0.001f);
}

TEST_F(SoundsTest, RestartMusicRewindsAndPlaysAtFullVolume) {
  AudioSource& music = SourceOf(*player, "music");
  Sounds::PlayMusic();
  for (int i = 0; i < 20; ++i) world.Step(kFrame);
  Sounds::VolumeMusic(0.2f);
  Sounds::RestartMusic();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FLOAT_EQ(music.time(), 0);
  EXPECT_FLOAT_EQ(music.volume(), 1);
  // A restart counts as a new play, not as a seek within the running one.
  EXPECT_EQ(music.voice().playCount(), 2);
  // The music loops: past the clip's end it goes on.
  for (int i = 0; i < 150; ++i) world.Step(kFrame);
  // 150 frames are 2.5 s and the silent music clip lasts 2 s, so only a looping source is still
  // playing here.
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(SoundsTest, ToggleSoundMutesEverySourceAndStoresTheMasterVolume) {
  player->ToggleSound();
  EXPECT_FALSE(player->soundOn);
  EXPECT_FALSE(Sounds::IsSoundOn());
  for (const Sounds::Source& s : Sounds::Sources()) EXPECT_TRUE((player->*s.field)->mute()) << s.name;
  // The fallback of -1 tells a stored 0 from a value that was never written.
  EXPECT_FLOAT_EQ(world.prefs().GetFloat("master-volume", -1), 0);
  player->ToggleSound(true);
  for (const Sounds::Source& s : Sounds::Sources()) EXPECT_FALSE((player->*s.field)->mute()) << s.name;
  EXPECT_FLOAT_EQ(world.prefs().GetFloat("master-volume", -1), 1);
}

TEST(SoundPlayer, GivesEverySourceItsClipAndVolumeAndLogsTheOnesTheBankLacks) {
  // The capture comes before the player is made, because the missing clip is logged while the
  // player is being set up.
  testing::LogCapture log;
  World world;
  SoundBank bank = SilentBank();
  SoundBank partial;
  for (const auto& [name, asset] : bank.sounds())
    if (name != "spikes") partial.Add(name, asset);
  Sounds* player = MakeSoundPlayer(world, partial);
  EXPECT_EQ(player->node()->name(), "Sounds");
  // The bank is keyed by asset name and the player by source name, and the two can differ:
  // power_up feeds powerUp.
  EXPECT_EQ(player->powerUp->voice().clip(), bank.Find("power_up")->clip.get());
  // 0.7 is the volume SilentBank gives every clip.
  EXPECT_FLOAT_EQ(player->powerUp->volume(), 0.7f);
  EXPECT_EQ(player->spikes->voice().clip(), nullptr);
  EXPECT_TRUE(log.Contains("No sound 'spikes' for the sound source spikes"));
  Sounds::PlaySpikes();  // silent, but harmless
  EXPECT_FALSE(player->spikes->isPlaying());
}

}  // namespace
}  // namespace sf

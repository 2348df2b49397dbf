// Sounds: the game's sound player. The cue operations are shared: every part of the game plays its cues through them,
// and each does nothing while no player is registered.
//
// This is the player's first form: it registers itself and keeps the cues it was asked to play (the clips and voices
// come with the sound issue), so that a missing cue shows up in the log of a run.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Sounds : public Behaviour {
 public:
  // The registered player; empty until one registers (a destroyed player counts as empty).
  static Ref<Sounds> instance;

  // Cues asked of this player, in order (until the voices exist, the record is what a cue does).
  std::vector<std::string> played;

  // At creation: registers as the shared player when none is registered.
  void Awake() override;
  // When destroyed: stops being the shared player.
  void OnDestroy() override;

  static void PlayTowerBuild();
  static void PlayTowerTake();
  static void PlayDeny();
  static void PlayDestroy();
  static void PlayPowerUp();
  static void PlayWaterUp();
  static void PlaySpikes();
  static void PlayBubble();
  static void PlayRocket();
  static void PlayShift();
  static void PlayStrawberry();
  static void PlayCover();
  static void PlayStartLevel();
  static void PlayWinLevel();
  // Plays only once the level has been shown for more than 0.5 s.
  static void PlayButtonClick();
  static void PlayMusic();
  static void RestartMusic();
  static void RestoreMusic();
  // Sets the music volume at once.
  static void VolumeMusic(float volume);

  float musicVolume = 1;  // the music's volume as last set

 private:
  static void Cue(const char* name);
};

}  // namespace sf

// The sound player: the looping music and one sound source per effect, and the cues the rest of the game plays
// through the registered player. Every cue does nothing while no player is registered, so scenes without one stay
// silent instead of failing.
#pragma once

#include <functional>
#include <span>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/live_instance.h"
#include "platform/object.h"

namespace sf {

class Sounds : public Behaviour {
 public:
  // The registered player; empty until one registers, and again once it is destroyed.
  static inline LiveInstance<Sounds> instance;

  Ref<AudioSource> music;
  Ref<AudioSource> winLvl, startLvl, finalWin, btnClick, destroy, towerBuilt, takeTower, deny, bubble, powerUp,
      waterUp, spikes, cover, rocket, shift, strawberry, endingbaby;
  bool soundOn = true;
  float timerRestoreMusic = 0;
  bool restoringMusic = false;

  // When the player is made: takes the stored sound setting, loops the music, and registers unless a player is.
  void Awake() override;
  // Every frame: the music fade-in.
  void Update() override;
  // When destroyed: gives up the registration, so that the next player made takes it.
  void OnDestroy() override;

  // Mutes or unmutes every source and stores the setting as the master volume (1 on, 0 off).
  void ToggleSound(bool enabled);
  void ToggleSound();

  static void PlayMusic();
  static void RestartMusic();
  static void VolumeMusic(float volume);
  static void RestoreMusic();
  static void PlayEndingBaby();
  static void PlayStartLevel();
  static void PlayWinLevel();
  static void PlayButtonClick();
  static void PlayTowerBuild();
  static void PlayTowerTake();
  static void PlayDeny();
  static void PlayDestroy();
  static void PlayPowerUp();
  static void PlayWaterUp();
  static void PlaySpikes();
  static void PlayCover();
  static void PlayBubble();
  static void PlayRocket();
  static void PlayShift();
  static void PlayStrawberry();
  static void PlayFinal();
  static bool IsSoundOn();

  // The level flow's time on the current level, which the click cue waits for (it plays only after 0.5 s). The
  // game manager sets it; while none is set, clicks always play.
  static void SetLevelClock(std::function<float()> timeOnLevel);

  // The music and the 17 effects, in the order of the cue table: the field, its name, and the sound file it plays.
  struct Source {
    Ref<AudioSource> Sounds::*field;
    const char* name;
    const char* asset;
  };
  static std::span<const Source> Sources();

  static constexpr float RESTORE_STEP = 0.015f;    // per frame, whatever the frame time
  static constexpr float RESTORE_LENGTH = 0.8f;    // the fade ends when the timer reaches this
  static constexpr float CLICK_AFTER = 0.5f;       // seconds on a level before clicks are heard
};

}  // namespace sf

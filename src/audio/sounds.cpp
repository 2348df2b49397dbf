#include "audio/sounds.h"

#include "flow/game_manager.h"

namespace sf {

Ref<Sounds> Sounds::instance;

void Sounds::Awake() {
  if (!instance) instance = this;
}

void Sounds::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void Sounds::Cue(const char* name) {
  if (Sounds* s = instance.get()) s->played.emplace_back(name);
}

void Sounds::PlayTowerBuild() { Cue("PlayTowerBuild"); }
void Sounds::PlayTowerTake() { Cue("PlayTowerTake"); }
void Sounds::PlayDeny() { Cue("PlayDeny"); }
void Sounds::PlayDestroy() { Cue("PlayDestroy"); }
void Sounds::PlayPowerUp() { Cue("PlayPowerUp"); }
void Sounds::PlayWaterUp() { Cue("PlayWaterUp"); }
void Sounds::PlaySpikes() { Cue("PlaySpikes"); }
void Sounds::PlayBubble() { Cue("PlayBubble"); }
void Sounds::PlayRocket() { Cue("PlayRocket"); }
void Sounds::PlayShift() { Cue("PlayShift"); }
void Sounds::PlayStrawberry() { Cue("PlayStrawberry"); }
void Sounds::PlayCover() { Cue("PlayCover"); }
void Sounds::PlayStartLevel() { Cue("PlayStartLevel"); }
void Sounds::PlayWinLevel() { Cue("PlayWinLevel"); }
void Sounds::PlayButtonClick() {
  if (GameManager* gm = GameManager::instance.get(); gm && gm->timeOnLevel > 0.5f) Cue("PlayButtonClick");
}
void Sounds::PlayMusic() { Cue("PlayMusic"); }
void Sounds::RestartMusic() {
  Cue("RestartMusic");
  if (Sounds* s = instance.get()) s->musicVolume = 1;
}
void Sounds::RestoreMusic() { Cue("RestoreMusic"); }
void Sounds::VolumeMusic(float volume) {
  if (Sounds* s = instance.get()) s->musicVolume = volume;
}

}  // namespace sf

#include "audio/sounds.h"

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

}  // namespace sf

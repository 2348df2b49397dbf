// GroundSpawner: the ground comes alive now and then. Every so often (a random time within `spawnFrequency`) it
// draws a chance and, when it comes up, makes a ground particle at a random point over the board, which plays one
// of its two idle animations ("idleid") and removes itself.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "presentation/float_range.h"

namespace sf {

class GroundSpawner : public Behaviour {
 public:
  static constexpr FloatRangeAttribute kSpawnFrequencyLimits{0, 10};

  std::string particle;  // the ground particle's template
  float particleSpawnChance = 0.4f;
  FloatRange spawnFrequency{0.5f, 1.5f};  // seconds between two checks
  // Ground settings kept with the scene; the ground laying step does nothing with them.
  std::vector<std::string> tiles, decals;
  int decalCount = 50;
  float multiplierDark = 0, scaleVanishingPoint = 0;

  // Before its first frame: the first check, which schedules the next.
  void Start() override { SpawnParticleMaybe(); }

  void SpawnParticleMaybe();
  void SpawnParticle();
  void SpawnGround() {}
};

}  // namespace sf

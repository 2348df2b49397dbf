// RandomCrystalCluster: a patch of small crystals on the ground that never looks the same twice. Before its first
// frame it jitters the crystals it was made with, or (with `randomPositions`) replaces them with a random number of
// new ones at random points inside its outline, a 2D polygon on the cluster that is only switched on for that.
#pragma once

#include <string>

#include "platform/behaviour.h"

namespace sf {

class RandomCrystalCluster : public Behaviour {
 public:
  std::string crystal;  // the crystal template
  bool randomPositions = false;
  int minCrystalCount = 10, maxCrystalCount = 14;  // the maximum is never reached
  bool randomSpread = true;
  float spread = 0.05f;  // world units

  void Start() override;
};

}  // namespace sf

// LevelFlowLink: what the ending scenes and the options' reset button need of the level flow, which sits above them:
// the level being played, carrying on with a level, and wiping the progress. The live game manager claims the link;
// Live() tests false once it is gone.
#pragma once

#include "platform/behaviour.h"
#include "platform/live_instance.h"

namespace sf {

class LevelFlowLink : public LiveInterface<LevelFlowLink> {
 public:
  virtual ~LevelFlowLink() = default;
  // The number of the level being played (`currentLvl`).
  virtual int CurrentLevel() const = 0;
  // Makes `level` the level being played and loads its scene.
  virtual void ContinueWithLevel(int level) = 0;
  // Clears every level won and collectible taken, and starts again at level 0.
  virtual void ResetProgress() = 0;

  // Carries on with the level after the current one; false (and a log line) without a live link.
  static bool ContinueWithNextLevel();
  // Live(): the link, the live game manager, which claims it as it starts; null with no manager yet or once it is gone.
};

}  // namespace sf

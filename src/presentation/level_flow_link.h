// What the title splashes, the ending scenes and the options' reset button need of the level flow, which sits above
// them: the level being played, carrying on with a level, and wiping the progress. The live game manager registers
// itself as the link; Live() tests false once it is gone.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class LevelFlowLink {
 public:
  virtual ~LevelFlowLink() = default;
  // The number of the level being played (`currentLvl`).
  virtual int CurrentLevel() const = 0;
  // Makes `level` the level being played and loads its scene.
  virtual void ContinueWithLevel(int level) = 0;
  // Clears every level won and collectible taken, and starts again at level 0.
  virtual void ResetProgress() = 0;

  // The live link, or null when there is none (no manager yet, or it was destroyed).
  static LevelFlowLink* Live() {
    Behaviour* b = live_.get();
    return b ? dynamic_cast<LevelFlowLink*>(b) : nullptr;
  }
  // The behaviour behind the live link (for timed calls that must outlive their caller), or null.
  static Behaviour* LiveBehaviour() { return Live() ? live_.get() : nullptr; }
  // Called by the behaviour that implements the link when it becomes the live one.
  static void SetLive(Behaviour* owner) { live_ = owner; }

 private:
  static inline Ref<Behaviour> live_;
};

}  // namespace sf

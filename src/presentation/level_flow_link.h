// LevelFlowLink: what the ending scenes and the options' reset button need of the level flow, which sits above them:
// the level being played, carrying on with a level, and wiping the progress. The live game manager claims the link;
// Live() tests false once it is gone.
#pragma once

#include "platform/behaviour.h"
#include "platform/live_instance.h"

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

  // Carries on with the level after the current one; false (and a log line) without a live link.
  static bool ContinueWithNextLevel();

  // The live link, or null when there is none (no manager yet, or it was destroyed).
  static LevelFlowLink* Live() {
    Behaviour* b = owner_.get();
    return b ? dynamic_cast<LevelFlowLink*>(b) : nullptr;
  }
  // The behaviour that implements the link claims it when it becomes the live one, and gives it up when destroyed.
  template <class T>
  static void Claim(T* self) {
    owner_.Claim(self);
  }
  template <class T>
  static void Release(const T* self) {
    owner_.Release(self);
  }

 private:
  static inline LiveInstance<Behaviour> owner_;
};

}  // namespace sf

// RandomStartTime: starts each of `animators` at a random point of the clip it plays (its float "offset", in
// seconds), so that a row of like objects does not pulse in step.
//
// A player that shows no clip yet when its object starts (the art side begins in the object's first frame) is
// started as soon as it shows one, so every player gets its offset.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Animator;

class RandomStartTime : public Behaviour {
 public:
  std::vector<Ref<Animator>> animators;

  // Before its first frame: offsets the players already showing a clip.
  void Start() override;
  // Every frame until every player has its offset.
  void Update() override;

 private:
  void Offset();
  std::vector<Ref<Animator>> waiting_;
};

}  // namespace sf

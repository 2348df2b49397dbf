// TeleporterScript: an object that wanders for ever along a closed path of scene points, from a random point of it,
// with a random glow and a random, slow pace.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace sf {

class Animator;

class TeleporterScript : public Behaviour {
 public:
  std::vector<Vec2> path;  // scene points in world units, in order
  Ref<Animator> animator;
  Sequence wander;         // the endless timeline, once it has started

  // Before the first frame: picks its glow and start point and sets off after a short random wait.
  void Start() override;
  // When destroyed: the timeline goes with it.
  void OnDestroy() override;

 private:
  void Wander(int first);
};

}  // namespace sf

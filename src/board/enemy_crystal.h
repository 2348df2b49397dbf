// EnemyCrystal: a permanent rock that forbids any tower whose power would reach it; it plays a warning when it does.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Animator;

class EnemyCrystal : public Behaviour {
 public:
  Ref<Animator> animator;

  void SpawnFX();
};

}  // namespace sf

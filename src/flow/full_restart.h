// The hard press on the restart control: a touch that began on the control and presses hard (pressure 3, where an
// average touch is 1) takes back every turn. Screens without pressure sensing report 1, so it never fires there.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class GameManager;

class FullRestart : public Behaviour {
 public:
  Ref<GameManager> gameManager;
  bool touching = false;

  // Before the first frame: hooks pointer down, up and exit of its own object (first touch only).
  void Start() override;
  void Update() override;

 private:
  bool hooked_ = false;
};

}  // namespace sf

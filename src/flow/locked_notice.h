// LockedNotice: a press on a shut door of the level select (a locked slot, the final level's gate) answers: the door
// shakes, a short sound says no, and a line under the slots gives the reason ("Win level 12 first", "Find every
// strawberry first") for a few seconds.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Button;
class GameManager;
class Text;

class LockedNotice : public Behaviour {
 public:
  Ref<GameManager> gameManager;
  Ref<Text> label;
  float showSeconds = 3;

  // Every frame: looks for a press on a shut door while the level select is open, and lets the line fade.
  void Update() override;
  // The answer to a press on `door`; false when the door is open.
  bool Answer(Button& door);

 private:
  float left_ = 0;
};

}  // namespace sf

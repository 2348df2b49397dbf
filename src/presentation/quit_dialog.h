// QuitDialog: the quit question's texts (the question and its two answers) in the player's language, looked up each
// time the question opens, so a language picked since shows at once.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Node;

class QuitDialog : public Behaviour {
 public:
  // Objects with a text label among their children.
  Ref<Node> Question, YesButton, NoButton;

  // Whenever the question opens (its node is activated).
  void OnEnable() override { UpdateStrings(); }
  void UpdateStrings();
};

}  // namespace sf

// OptionsWindow: the options window's translated labels (the reset button and the credits' role lines), refreshed
// before the window's first frame and whenever the player picks a language.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Node;

class OptionsWindow : public Behaviour {
 public:
  // Objects with a text label among their children.
  Ref<Node> ResetButton, HowToPlayButton, VexaText, TolimText, DravikText, OsruText;

  // Before the window's first frame.
  void Start() override { UpdateStrings(); }
  void UpdateStrings();
};

}  // namespace sf

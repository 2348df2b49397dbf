// OptionsWindow: the options window's translated labels (the reset button and the credits' role lines), refreshed
// before the window's first frame and whenever the player picks a language.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

#include <string>

namespace sf {

class Node;

class OptionsWindow : public Behaviour {
 public:
  // Objects with a text label among their children.
  Ref<Node> ResetButton, HowToPlayButton, VexaText, TolimText, DravikText, OsruText;
  // The reading and motion settings: a switch and a size that goes round 100, 125 and 150 %.
  Ref<Node> MotionButton, TextSizeButton;
  std::string switchOff, switchOn;  // the motion switch's pictures

  // Before the window's first frame.
  void Start() override { UpdateStrings(); }
  void UpdateStrings();
  void ToggleReducedMotion();
  void NextTextSize();
};

}  // namespace sf

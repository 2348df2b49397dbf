// ResetProgressScript: the options' reset button as a guarded countdown, so that one stray tap never wipes the
// progress. Each tap counts down on the label (3, 2, 1) and the next tap resets; a pause of more than
// `resetClicksTime` between taps starts the countdown over.
#pragma once

#include <functional>
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Text;

class ResetProgressScript : public Behaviour {
 public:
  Ref<Text> buttonText;
  int requiredClicks = 3;
  int clickCount = 0;  // taps still needed before a tap resets
  float resetClicksTime = 1.5f;
  float resetClicksTimer = 0;
  // The level flow's reset, and the button's text in the player's language (English when nothing else is known).
  std::function<void()> onReset;
  std::function<std::string()> resetLabel;

  // Each time the button shows (the options window opens): the countdown starts over.
  void OnEnable() override { Restart(); }
  // Every frame: a countdown left waiting too long is abandoned.
  void Update() override;
  // The button's tap handler.
  void ResetProgress();
  // Shows the label and sets the countdown back to its start.
  void Restart();
  std::string Label() const;
};

}  // namespace sf

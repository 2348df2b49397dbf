// ResetProgressScript: the options' reset button as a guarded countdown, so that one stray tap never wipes the
// progress: the label counts down in words ("Tap 3 more times to reset", 2, once more) over three taps, each within 1.5 s of the last, and the fourth tap resets.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Text;

class ResetProgressScript : public Behaviour {
 public:
  Ref<Text> buttonText;
  int requiredClicks = 3;
  int clickCount = 0;
  float resetClicksTime = 1.5f;
  float resetClicksTimer = 0;

  // Each time the button is shown (the options window opens): the countdown starts afresh.
  void OnEnable() override { Rearm(); }
  // Every frame: a countdown whose next tap is late is abandoned.
  void Update() override;
  // The button's tap handler.
  void ResetProgress();

 private:
  void Rearm();
};

}  // namespace sf

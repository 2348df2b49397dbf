// EndingCaptions: the words over the ending's long zoom after the last level: a line for each moment of it, the
// credits one person at a time, THE END; and from its first seconds a small "Tap to continue", whose press goes on to
// the end screen.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Text;

class EndingCaptions : public Behaviour {
 public:
  Ref<Text> line, role, tap;
  float hintAfter = 0.5f;  // seconds into the ending when "Tap to continue" shows and a press counts

  // Every frame: follows the ending (it starts when the figure shows), sets the caption of the moment and takes a
  // press on to the end screen.
  void Update() override;
  // Seconds since the ending started; below 0 while there is none.
  float time() const { return time_; }

 private:
  void Hide();
  float time_ = -1;
  int shown_ = -1;  // the caption on screen
};

}  // namespace sf

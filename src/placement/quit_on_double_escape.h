// QuitOnDoubleEscape: quits the app when the back key is pressed twice in quick succession (by default on Android
// only, where the back key is the way out of an app).
#pragma once

#include "platform/behaviour.h"
#include "platform/routine.h"

namespace sf {

class QuitOnDoubleEscape : public Behaviour {
 public:
  bool androidOnly = true;
  float countResetDelay = 0.3f;  // seconds a first press stays armed; 0.1 to 1
  int backCount = 0;

  // Every frame: counts the back key.
  void Update() override;

 private:
  Routine ResetCount();
};

}  // namespace sf

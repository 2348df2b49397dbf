#include "presentation/reset_progress_script.h"

#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

std::string ResetProgressScript::Label() const { return resetLabel ? resetLabel() : std::string("Reset progress"); }

void ResetProgressScript::Restart() {
  if (Text* t = buttonText.get()) t->SetText(Label());
  clickCount = requiredClicks;
}

void ResetProgressScript::ResetProgress() {
  if (clickCount <= 0) {
    if (onReset) onReset();
  } else if (Text* t = buttonText.get()) {
    t->SetText(std::to_string(clickCount));
  }
  --clickCount;
  resetClicksTimer = resetClicksTime;
}

void ResetProgressScript::Update() {
  if (resetClicksTimer <= 0) return;
  resetClicksTimer -= world().deltaTime();
  if (resetClicksTimer < 0) {
    resetClicksTimer = 0;
    Restart();
  }
}

}  // namespace sf

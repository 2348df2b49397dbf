/*
 * Each tap writes the remaining count on the label and restarts the timer; once the count is used
 * up, a tap hands the reset to the live level flow instead. Rearm, run on showing and on a lapsed
 * timer, restores count and translated text.
 */
#include "presentation/reset_progress_script.h"

#include <string>

#include "platform/debug.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/language_manager.h"
#include "presentation/level_flow_link.h"

namespace sf {

void ResetProgressScript::Rearm() {
  if (Text* label = buttonText.get()) LanguageManager::SetTranslated(*label, LanguageManager::RESET_PROGRESS());
  clickCount = requiredClicks;
}

void ResetProgressScript::Update() {
  if (resetClicksTimer <= 0) return;
  resetClicksTimer -= world().deltaTime();
  if (resetClicksTimer < 0) {
    resetClicksTimer = 0;
    Rearm();
  }
}

void ResetProgressScript::ResetProgress() {
  if (clickCount <= 0) {
    if (LevelFlowLink* flow = LevelFlowLink::Live()) flow->ResetProgress();
    else Debug::Log("ResetProgress: no level flow to reset");
  } else if (Text* label = buttonText.get()) {
    label->SetText(std::to_string(clickCount));
    label->rightToLeft = false;
  }
  --clickCount;
  // The resetting tap restarts the timer too, which is what later brings the normal label back.
  resetClicksTimer = resetClicksTime;
}

}  // namespace sf

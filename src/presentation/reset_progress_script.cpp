#include "presentation/reset_progress_script.h"

#include <string>

#include "platform/debug.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/language_manager.h"
#include "presentation/level_flow_link.h"
#include "presentation/notice_texts.h"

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
    // The count in words, so that a first tap reads as a question and not as a bare number.
    LanguageManager::SetTranslated(*label, NoticeTexts::RESET_COUNTDOWN(clickCount));
  }
  --clickCount;
  resetClicksTimer = resetClicksTime;
}

}  // namespace sf

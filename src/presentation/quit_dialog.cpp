#include "presentation/quit_dialog.h"

#include "platform/node.h"
#include "platform/ui.h"
#include "presentation/language_manager.h"

namespace sf {

void QuitDialog::UpdateStrings() {
  LanguageManager::FillLabel(Question, LanguageManager::QUIT_QUESTION());
  LanguageManager::FillLabel(YesButton, LanguageManager::QUIT_YES());
  LanguageManager::FillLabel(NoButton, LanguageManager::QUIT_NO());
}

}  // namespace sf

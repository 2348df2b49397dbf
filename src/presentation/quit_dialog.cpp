#include "presentation/quit_dialog.h"

#include <utility>

#include "platform/node.h"
#include "platform/ui.h"
#include "presentation/language_manager.h"

namespace sf {

void QuitDialog::UpdateStrings() {
  LanguageManager::FillLabel(Question, LanguageManager::QUIT_QUESTION());
  LanguageManager::FillLabel(YesButton, LanguageManager::QUIT_YES());
  LanguageManager::FillLabel(NoButton, LanguageManager::QUIT_NO());
  // A right-to-left reader meets the answers in the order of their script: yes first, on the right.
  Node* yes = YesButton.get();
  Node* no = NoButton.get();
  if (!yes || !no) return;
  const bool rightToLeft = LanguageManager::IsRightToLeft(LanguageManager::QUIT_YES());
  Vec3 y = yes->localPosition(), n = no->localPosition();
  if ((y.x > n.x) != rightToLeft) {
    std::swap(y.x, n.x);
    yes->SetLocalPosition(y);
    no->SetLocalPosition(n);
  }
}

}  // namespace sf

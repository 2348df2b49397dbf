#include "presentation/options_window.h"

#include "platform/node.h"
#include "platform/ui.h"
#include "presentation/language_manager.h"
#include "presentation/lesson_book.h"

namespace sf {

namespace {

// A role stands beside its person's name, which is written left to right: a right-to-left role keeps to the left of
// its box too (its lines' Right is their end, mirrored to the left), rather than leaving a gap across the window.
void FillRole(const Ref<Node>& holder, const LanguageManager::Dictionary& table) {
  LanguageManager::FillLabel(holder, table);
  Node* n = holder.get();
  if (Text* label = n ? n->GetComponentInChildren<Text>(true) : nullptr)
    label->align = label->rightToLeft ? TextAlign::Right : TextAlign::Left;
}

}  // namespace

void OptionsWindow::UpdateStrings() {
  LanguageManager::FillLabel(ResetButton, LanguageManager::RESET_PROGRESS());
  LanguageManager::FillLabel(HowToPlayButton, LessonBook::HOW_TO_PLAY());
  FillRole(VexaText, LanguageManager::VEXAwork());
  FillRole(TolimText, LanguageManager::TOLIMwork());
  FillRole(DravikText, LanguageManager::DRAVIKwork());
  FillRole(OsruText, LanguageManager::OSRUwork());
}

}  // namespace sf

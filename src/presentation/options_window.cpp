#include "presentation/options_window.h"

#include "platform/node.h"
#include "platform/ui.h"
#include "presentation/language_manager.h"

namespace sf {

namespace {

void Fill(const Ref<Node>& holder, const LanguageManager::Dictionary& table) {
  Node* n = holder.get();
  if (Text* label = n ? n->GetComponentInChildren<Text>(true) : nullptr) LanguageManager::SetTranslated(*label, table);
}

}  // namespace

void OptionsWindow::UpdateStrings() {
  Fill(ResetButton, LanguageManager::RESET_PROGRESS());
  Fill(VexaText, LanguageManager::VEXAwork());
  Fill(TolimText, LanguageManager::TOLIMwork());
  Fill(DravikText, LanguageManager::DRAVIKwork());
  Fill(OsruText, LanguageManager::OSRUwork());
}

}  // namespace sf

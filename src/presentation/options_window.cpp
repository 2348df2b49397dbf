#include "presentation/options_window.h"

#include "presentation/language_manager.h"

namespace sf {

void OptionsWindow::UpdateStrings() {
  LanguageManager::FillLabel(ResetButton, LanguageManager::RESET_PROGRESS());
  LanguageManager::FillLabel(VexaText, LanguageManager::VEXAwork());
  LanguageManager::FillLabel(TolimText, LanguageManager::TOLIMwork());
  LanguageManager::FillLabel(DravikText, LanguageManager::DRAVIKwork());
  LanguageManager::FillLabel(OsruText, LanguageManager::OSRUwork());
}

}  // namespace sf

#include "presentation/options_window.h"

#include "audio/sounds.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/access_prefs.h"
#include "presentation/language_manager.h"
#include "presentation/lesson_book.h"
#include "presentation/notice_texts.h"
#include "presentation/text_table.h"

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

const LanguageManager::Dictionary& LESS_MOTION() {
  static const LanguageManager::Dictionary table =
      TextTable({"Less motion", "Meno movimento", "Menos movimiento", "Weniger Bewegung", "Mniej ruchu",
                 "Moins d'animation", "Menos movimento", "Меньше движения", "حركة أقل", "कम हलचल", "减少动效",
                 "동작 줄이기", "動きを減らす"});
  return table;
}

// '#' is the size in per cent.
const LanguageManager::Dictionary& TEXT_SIZE() {
  static const LanguageManager::Dictionary table =
      TextTable({"Text #%", "Testo #%", "Texto #%", "Schrift #%", "Tekst #%", "Texte # %", "Texto #%", "Текст #%",
                 "النص #%", "पाठ #%", "文字 #%", "글자 #%", "文字 #%"});
  return table;
}

}  // namespace

void OptionsWindow::ToggleReducedMotion() {
  Sounds::PlayButtonClick();
  AccessPrefs::SetReducedMotion(world(), !AccessPrefs::ReducedMotion(world()));
  UpdateStrings();
}

void OptionsWindow::NextTextSize() {
  Sounds::PlayButtonClick();
  AccessPrefs::NextTextSize(world());
  UpdateStrings();
}

void OptionsWindow::UpdateStrings() {
  LanguageManager::FillLabel(ResetButton, LanguageManager::RESET_PROGRESS());
  LanguageManager::FillLabel(HowToPlayButton, LessonBook::HOW_TO_PLAY());
  LanguageManager::FillLabel(MotionButton, LESS_MOTION());
  if (Node* n = MotionButton.get())
    if (Button* b = n->GetComponent<Button>()) b->sprite = AccessPrefs::ReducedMotion(world()) ? switchOn : switchOff;
  if (Node* n = TextSizeButton.get())
    if (Text* label = n->GetComponentInChildren<Text>(true))
      NoticeTexts::SetWithNumber(*label, TEXT_SIZE(), AccessPrefs::TextSizePercent(world()));
  FillRole(VexaText, LanguageManager::VEXAwork());
  FillRole(TolimText, LanguageManager::TOLIMwork());
  FillRole(DravikText, LanguageManager::DRAVIKwork());
  FillRole(OsruText, LanguageManager::OSRUwork());
}

}  // namespace sf

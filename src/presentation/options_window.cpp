/*
 * Puts the options window's texts into the current language and handles its motion and text size
 * settings. Both handlers change the setting through AccessPrefs and then call UpdateStrings,
 * which reads the settings back and relabels the controls, so no copy is kept here that could go
 * stale. The credit lines also change sides with the reading direction.
 */
#include "presentation/options_window.h"

#include <cmath>
#include <string>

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

// A role stands beside its person's name. Read right to left, the credits mirror: the name goes to the right and the
// role, right-aligned (where its lines start), to the left of it.
void FillRole(const Ref<Node>& holder, const LanguageManager::Dictionary& table) {
  LanguageManager::FillLabel(holder, table);
  Node* n = holder.get();
  Text* label = n ? n->GetComponentInChildren<Text>(true) : nullptr;
  if (!label) return;
  label->align = TextAlign::Left;
  // Read after FillLabel, since the direction has to be that of the text now shown.
  const bool mirrored = label->rightToLeft;
  auto placeX = [](Node* node, float x) {
    const Vec3 p = node->localPosition();
    node->SetLocalPosition({x, p.y, p.z});
  };
  // The offset is taken without its sign, so repeated calls give the same place: an x of 120 or
  // -120 becomes 120, or -120 when mirrored. The name below gets the opposite sign.
  placeX(n, std::fabs(n->localPosition().x) * (mirrored ? -1 : 1));
  const std::string& role = n->name();
  // The last four characters of the node's name give way to "Name" to find its partner: a node
  // named "VexaText" would lead to "VexaName". With a name of four characters or fewer, or no
  // partner, only the role is placed.
  if (Node* parent = n->parent(); parent && role.size() > 4)
    if (Node* name = parent->Find(role.substr(0, role.size() - 4) + "Name"))
      placeX(name, std::fabs(name->localPosition().x) * (mirrored ? 1 : -1));
}

const LanguageManager::Dictionary& LESS_MOTION() {
  // Built on the first call and then kept, so the returned reference stays valid.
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

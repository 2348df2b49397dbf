/*
 * Plays the ending's captions against a clock that runs only while the figure shows on the last
 * level with the tint up. Each frame advances the clock, finds the table entry whose span holds
 * it, rewrites the labels if the entry changed and sets their fade. Once the hint is due, a press
 * ends the manager's win wait. When the scene's condition fails, the labels are hidden and the
 * clock is reset, so a later showing starts from the beginning.
 */
#include "flow/ending_captions.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/language_manager.h"
#include "presentation/lesson_book.h"
#include "presentation/text_table.h"

namespace sf {

namespace {

using Dictionary = LanguageManager::Dictionary;

// Texts are matched to languages by position, so both tables here must keep the same order.
const Dictionary& HOUSES_LIT() {
  static const Dictionary table = TextTable(
      {"Every house is lit.", "Ogni casa è illuminata.", "Todas las casas están encendidas.", "Jedes Haus leuchtet.",
       "Każdy dom świeci.", "Toutes les maisons sont allumées.", "Todas as casas estão acesas.",
       "Каждый дом светится.", "كل البيوت مضاءة.", "हर घर रोशन है।", "每一座房子都亮了。", "모든 집에 불이 켜졌습니다.",
       "すべての家に明かりがともった。"});
  return table;
}

const Dictionary& SOMETHING_STIRS() {
  static const Dictionary table = TextTable(
      {"Something stirs among the stars.", "Qualcosa si muove tra le stelle.", "Algo se mueve entre las estrellas.",
       "Zwischen den Sternen regt sich etwas.", "Coś porusza się wśród gwiazd.",
       "Quelque chose remue parmi les étoiles.", "Algo se move entre as estrelas.", "Среди звёзд что-то шевелится.",
       "شيء ما يتحرك بين النجوم.", "तारों के बीच कुछ हलचल हो रही है।", "群星之间有什么在动。",
       "별들 사이에서 무언가 움직입니다.", "星々のあいだで何かが動いている。"});
  return table;
}

// The moments of the ending's timeline, in seconds from the figure's first showing: a line, or a person's name with
// their role under it.
struct Caption {
  float from, to;
  const char* name;  // a credit's name; null for a line
  // A function, not a table, so that kCaptions can be set up without building any dictionary; the
  // local ones are built on first call.
  const Dictionary& (*words)();
};
// Spans include `from` but not `to`, and the gaps show nothing: at 8.5 no entry matches. The huge
// last end keeps the closing line up for as long as the ending shows.
const Caption kCaptions[] = {
    {1, 8, nullptr, HOUSES_LIT},
    {9, 16, nullptr, SOMETHING_STIRS},
    {17, 23, "Vexa", LanguageManager::VEXAwork},
    {24, 30, "Tolim", LanguageManager::TOLIMwork},
    {31, 37, "Dravik", LanguageManager::DRAVIKwork},
    {38, 44, "Osru", LanguageManager::OSRUwork},
    {46, 1e9f, nullptr, LanguageManager::endingEnd},
};
constexpr float kFade = 0.5f;

}  // namespace

void EndingCaptions::Hide() {
  for (const Ref<Text>* t : {&line, &role, &tap})
    if (Text* label = t->get()) label->node()->SetActive(false);
  // Forgetting the entry makes the next caption count as a change, which switches its labels on
  // again.
  shown_ = -1;
}

void EndingCaptions::Update() {
  GameManager* gm = GameManager::instance.get();
  const Node* figure = gm ? gm->win().special().spaceBaby.get() : nullptr;
  const bool ending =
      gm && gm->currentLvl == gm->lastLevelId && gm->session().tintShown() && figure && figure->activeSelf();
  if (!ending) {
    // A negative clock means not running, so Hide is called once, on the frame the ending stops.
    if (time_ >= 0) Hide();
    time_ = -1;
    return;
  }
  // Lifts the idle -1 to 0 first, so the first frame counts from zero.
  time_ = std::max(0.0f, time_) + world().deltaTime();

  if (Text* t = tap.get(); t && time_ >= hintAfter && !t->node()->activeSelf()) {
    t->node()->SetActive(true);
    LanguageManager::SetTranslated(*t, LessonBook::TAP_TO_CONTINUE());
  }
  // A press goes on to the end screen: the timeline's wait is over.
  if (time_ >= hintAfter && world().input().pointerDown()) gm->win().EndWinWait();

  int now = -1;
  for (size_t i = 0; i < std::size(kCaptions); ++i)
    if (time_ >= kCaptions[i].from && time_ < kCaptions[i].to) now = static_cast<int>(i);
  Text* main = line.get();
  Text* sub = role.get();
  // Comes after the press check, so a tap still works without these labels.
  if (!main || !sub) return;
  if (now != shown_) {
    shown_ = now;
    main->node()->SetActive(now >= 0);
    sub->node()->SetActive(now >= 0 && kCaptions[now].name);
    if (now >= 0) {
      const Caption& c = kCaptions[now];
      if (c.name) {
        main->SetText(c.name);
        // Names skip SetTranslated, so a direction left by an earlier line is cleared here.
        main->rightToLeft = false;
        LanguageManager::SetTranslated(*sub, c.words());
      } else {
        LanguageManager::SetTranslated(*main, c.words());
      }
    }
  }
  if (now < 0) return;
  const Caption& c = kCaptions[now];
  // For the span 1 to 8, time 1.25 gives 0.25 / 0.5 = 0.5, time 4 is clamped to 1, and 7.75 is
  // back at 0.5.
  const float alpha = std::clamp(std::min(time_ - c.from, c.to - time_) / kFade, 0.0f, 1.0f);
  main->color.a = alpha;
  sub->color.a = alpha;
}

}  // namespace sf

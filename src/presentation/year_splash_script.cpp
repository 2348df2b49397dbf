/*
 * Fills the title label and, for a level title, runs a timed fade that ends in the music and the
 * removal of the node. ShowSplash sets the level, host and markers first, because the End callback
 * reads them seconds later; ShowSplashForever sets the text alone and starts no timer.
 */
#include "presentation/year_splash_script.h"

#include "audio/sounds.h"
#include "platform/node.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/language_manager.h"

namespace sf {

void YearSplashScript::SetText(const std::string& text) {
  if (Text* label = GetComponentInChildren<Text>(true)) {
    label->SetText(text);
    label->rightToLeft = false;
  }
}

void YearSplashScript::Start() {
  // A text given before the first frame must survive, so only a splash still without one is
  // blanked.
  if (init) return;
  SetText("");
  for (Text* t : world().FindObjectsOfType<Text>(true)) t->RebuildLayout();
}

void YearSplashScript::Update() {
  if (shouldRebuild < 0) return;
  // A value of 1 lets one Update pass and rebuilds in the next; -1 then keeps it idle.
  if (shouldRebuild > 0) {
    --shouldRebuild;
    return;
  }
  for (Text* t : world().FindObjectsOfType<Text>(true)) t->RebuildLayout();
  shouldRebuild = -1;
}

void YearSplashScript::ShowSplashForever(const std::string& year) {
  init = true;
  if (Text* label = GetComponentInChildren<Text>(true)) LanguageManager::SetYearLine(*label, year);
}

void YearSplashScript::ShowSplash(const std::string& year, int levelShown, Behaviour* host) {
  level = levelShown;
  musicHost = host;
  Ref<Node>* markers[] = {&m1, &m2, &m3, &m4, &m5};
  for (Ref<Node>* m : markers)
    if (Node* n = m->get()) n->SetActive(false);
  for (size_t i = 0; i < markerLevels.size(); ++i)
    if (level >= 0 && level == markerLevels[i])
      if (Node* n = markers[i]->get()) n->SetActive(true);
  init = true;
  if (year == "???") {
    SetText(year);
  } else if (Text* label = GetComponentInChildren<Text>(true)) {
    LanguageManager::SetYearLine(*label, year);
  }
  shouldRebuild = 1;

  TweenEngine& tw = world().tweens();
  // Each marker gets its own sequence with the backdrop's timing, so they all fade together.
  for (Ref<Node>* m : {&m5, &m4, &m3, &m2, &m1})
    if (Node* n = m->get())
      if (Image* img = n->GetComponent<Image>()) {
        Sequence s = tw.Sequence();
        s.AppendInterval(1).Append(tw.Fade(img, 0, 2.3f).SetEase(Ease::InSine));
      }
  Ref<YearSplashScript> self = this;
  Image* back = nullptr;
  for (Image* img : GetComponentsInChildren<Image>())
    if (!back) back = img;
  Sequence s = tw.Sequence();
  s.AppendInterval(1);
  if (back) s.Append(tw.Fade(back, 0, 2.3f).SetEase(Ease::InSine));
  else s.AppendInterval(2.3f);
  // The callback comes after 1 + 2.3 + 0.5 = 3.8 s, with or without a backdrop, since the other
  // branch waits out the fade's length.
  s.AppendInterval(0.5f);
  s.AppendCallback([self] {
    if (YearSplashScript* y = self.get()) y->End();
  });
}

void YearSplashScript::End() {
  if (Behaviour* host = musicHost.get()) {
    if (level == restartMusicLevel) {
      // The splash goes now; its host carries the call.
      host->Invoke([] { Sounds::RestartMusic(); }, 1);
    } else {
      Sounds::PlayMusic();
      Sounds::RestoreMusic();
    }
  }
  world().Destroy(node());
}

}  // namespace sf

/*
 * Fills the ending's lines when the scene starts and asks for level 0 on a tap. A line whose text
 * reference is empty is skipped. The good or bad result only goes to the log here.
 */
#include "presentation/end_script.h"

#include "platform/debug.h"
#include "platform/device.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/fake_end_script.h"
#include "presentation/language_manager.h"
#include "presentation/scene_names.h"
#include "store/save_control.h"

namespace sf {

bool EndScript::GoodEnding() {
  const SaveControl* store = SaveControl::instance.get();
  // No save store counts as a bad ending, while a store with an empty level list counts as good,
  // as no level fails the check.
  if (!store) return false;
  for (int level : store->StrawberriesLevels)
    if (SaveControl::Recorded(&SaveControl::strawberryGot, level) != 1) return false;
  return true;
}

void EndScript::Start() {
  NukeSceneCamera(world(), "_Pro Main Camera");
  Debug::Log(GoodEnding() ? " GOOD ENDING" : " BAD ENDING");
  if (Text* t = endline.get()) LanguageManager::SetTranslated(*t, LanguageManager::endingEnd());
  if (Text* t = thank.get()) LanguageManager::SetTranslated(*t, LanguageManager::END_SCREEN_1ST_LINE());
  // A review is asked for only where there is a store to leave it in; elsewhere the line thanks the player.
  const Device& d = world().device();
  if (Text* t = review.get())
    LanguageManager::SetTranslated(*t, d.isIOS() && !d.inBrowser ? LanguageManager::END_SCREEN_2ND_LINE()
                                                                   : LanguageManager::END_SCREEN_THANKS());
}

void EndScript::GoBack() {
  // The world carries out a requested load late in its frame, so another tap may come first; the
  // flag, not cleared here, makes it do nothing.
  if (backing) return;
  backing = true;
  world().scenes().LoadScene(scene::Level(0));
}

void EndScript::ShowStoreRatingDialog() {
  if (!world().device().isIOS()) return;
  Debug::Log("ShowStoreRatingDialog: there is no store to ask on this device");
}

}  // namespace sf

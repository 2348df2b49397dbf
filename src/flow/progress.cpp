#include "flow/progress.h"

#include <array>
#include <string>

#include "platform/device.h"
#include "platform/world.h"
#include "store/save_control.h"

namespace sf {

void Progress::Record(int level, int strawberry, int warp, int easter, int language, bool won) {
  SaveControl* store = SaveControl::instance.get();
  if (!store) return;
  store->UpdateSaveStatus(level, strawberry, warp, easter, language, won);
  store->Save();
}

int Progress::LastWonLevel() {
  SaveControl* store = SaveControl::instance.get();
  return store ? store->LastWonLevel() : 0;
}

int Progress::UserLanguageId(World& world) {
  if (SaveControl* store = SaveControl::instance.get()) {
    if (!store->loaded) store->Load();
    if (store->languageChosen >= 0) return store->languageChosen;
  }
  // Language ids in the order of the game's texts.
  static const std::array<const char*, 13> names = {"English", "Italian", "Spanish", "German",  "Polish",
                                                    "French",  "Portuguese", "Russian", "Arabic", "Hindi",
                                                    "Chinese", "Korean",  "Japanese"};
  const std::string& lang = world.device().language;
  for (size_t i = 0; i < names.size(); ++i)
    if (lang == names[i]) return static_cast<int>(i);
  return 0;
}

}  // namespace sf

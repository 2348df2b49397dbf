#include "board/final_level_script.h"

#include "store/save_control.h"

namespace sf {

namespace {
constexpr int kFinalStones = 4;
}  // namespace

void FinalLevelScript::Start() {
  const SaveControl* store = SaveControl::instance.get();
  int found = 0;
  for (int i = 0; i < kFinalStones; ++i) {
    // The eggs are recorded by the level that holds them; a level set with fewer than four eggs leaves stones dark.
    const bool listed = store && i < static_cast<int>(store->easterLevels.size());
    if (!listed || !Stoney::EggFound(store->easterLevels[static_cast<size_t>(i)])) continue;
    if (i < static_cast<int>(ss.size()))
      if (Stoney* stone = ss[static_cast<size_t>(i)].get()) stone->ShowLit();
    ++found;
  }
  allDone = found == kFinalStones;
}

}  // namespace sf

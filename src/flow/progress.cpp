/*
 * Passes level results through to the save store, looked up afresh on each call, so no reference
 * here can outlive the store.
 */
#include "flow/progress.h"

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

}  // namespace sf

// The level flow's door to the progress store: record a level's outcome (UpdateSaveStatus, then Save) and the first
// level not yet won. Without a live store nothing is recorded.
#pragma once

namespace sf {

struct Progress {
  static void Record(int level, int strawberry, int warp, int easter, int language, bool won);
  // The first level not yet won (0 without a store).
  static int LastWonLevel();
};

}  // namespace sf

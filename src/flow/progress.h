// The level flow's door to the progress store: record a level's outcome (UpdateSaveStatus, then Save), the first
// level not yet won, and the player's language id. Without a live store nothing is recorded.
#pragma once

namespace sf {

class World;

struct Progress {
  static void Record(int level, int strawberry, int warp, int easter, int language, bool won);
  // The first level not yet won (0 without a store).
  static int LastWonLevel();
  // The language the player chose, else the device language; 0 (English) when unknown.
  static int UserLanguageId(World& world);
};

}  // namespace sf

// The level flow's door to the progress store: record a level's outcome (then save), the first level not yet won,
// and the player's language id.
#pragma once

namespace sf {

class World;

struct Progress {
  // UpdateSaveStatus with the level's values, then Save; nothing when there is no live store.
  static void Record(int level, int strawberry, int warp, int easter, int language, bool won);
  // The first level not yet won (0 without a store).
  static int LastWonLevel();
  // The language the player chose, else the device language; 0 (English) when unknown.
  static int UserLanguageId(World& world);
};

}  // namespace sf

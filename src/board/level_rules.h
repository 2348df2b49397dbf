// LevelRules: the levels that play by rules of their own (the rocket level, the creep levels, the level sets of the
// backdrop, ...), as the game's settings give them (levels/game.json). The manager holds them for everything below it.
#pragma once

#include <vector>

namespace sf {

// A run of levels, `first` to `last`; empty when `last` is below `first`.
struct LevelRange {
  int first = 0;
  int last = -1;
  bool Contains(int level) const { return level >= first && level <= last; }
};

// The backdrop set (glow, vignette, ground) of the levels up to `last`.
struct LevelSet {
  int last = 0;
  int set = 0;
};

struct LevelRules {
  int rocketLevel = -1;          // its houses show no markers, its win launches the rocket, its title restarts music
  int autoMoveLevel = -1;        // the placement controller takes the level's auto-move targets
  LevelRange creepBubbleLevels;  // houses answer the win with a creep bubble
  LevelRange creepUnderTowerLevels;  // every tower built gets creep on its tile
  LevelRange titleMarkerLevels;      // the title splash shows one of its markers, the first level the first marker
  std::vector<LevelSet> levelSets;   // in rising order of `last`
  int warpLevelSet = 0;              // the set of every warp level

  // The backdrop set of `level`; past the last set's levels, the last set.
  int LevelSetOf(int level, bool warp) const {
    if (warp) return warpLevelSet;
    for (const LevelSet& s : levelSets)
      if (level <= s.last) return s.set;
    return levelSets.empty() ? 0 : levelSets.back().set;
  }
};

}  // namespace sf

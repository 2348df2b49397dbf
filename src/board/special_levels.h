// SpecialLevels: the levels that play by rules of their own (the rocket level, the strawberry gate, the creep levels,
// the level sets of the backdrop, ...), as the game's settings give them (levels/game.json, "specialLevels"). The
// manager holds them for everything below it; -1 names no level.
#pragma once

#include <array>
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

struct SpecialLevels {
  int rocketLevel = -1;             // its houses show no markers, its win launches the rocket, its title restarts music
  int strawberryGateLevel = -1;     // its win stops the game while strawberries are missing
  std::array<int, 5> yearMarkerLevels{-1, -1, -1, -1, -1};  // the titles showing the stars m1 .. m5
  int autoMoveLevel = -1;           // the placement controller takes the level's auto-move targets
  LevelRange creepBubbleLevels;     // houses answer the win with a creep bubble
  LevelRange creepUnderTowerLevels;  // every tower built gets creep on its tile
  std::vector<LevelSet> levelSets;  // in rising order of `last`
  int warpLevelSet = 0;             // the set of every warp level

  // The backdrop set of `level`; past the last set's levels, the last set.
  int LevelSetOf(int level, bool warp) const {
    if (warp) return warpLevelSet;
    for (const LevelSet& s : levelSets)
      if (level <= s.last) return s.set;
    return levelSets.empty() ? 0 : levelSets.back().set;
  }
};

}  // namespace sf

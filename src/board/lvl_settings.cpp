/*
 * Turns a level's five queue fields into a tower count and template names, and places the edge
 * decoration on wrapping boards.
 */
#include "board/lvl_settings.h"

#include "board/level_host.h"
#include "platform/debug.h"
#include "platform/world.h"

namespace sf {

namespace {
// A looping queue never runs out; the count is only ever compared with the towers handed out so far.
constexpr int kLoopingTowerCount = 20;
}  // namespace

// Places {0, 2, -1, -1, -1} count as 2 towers; a looping queue replaces that count with the fixed
// one.
void LVLsettings::Awake() {
  allTowers = 0;
  for (int p : {towerPrefab1, towerPrefab2, towerPrefab3, towerPrefab4, towerPrefab5})
    if (p != -1) ++allTowers;
  if (loopTowers) allTowers = kLoopingTowerCount;
}

void LVLsettings::Start() {
  if (!edgeLoop) return;
  LevelHost* gm = LevelHost::instance.get();
  // The template is checked before use, so a missing one is logged and the level goes on without
  // the decoration.
  if (!gm || gm->edgeTeleportersPrefab.empty() || !world().templates().Has(gm->edgeTeleportersPrefab)) {
    Debug::LogError("Missing prefab!");
    return;
  }
  world().Instantiate(gm->edgeTeleportersPrefab, nullptr, {0, 0, 0});
}

std::string LVLsettings::TowerPrefab(int id) const {
  int value = -1;
  switch (id) {
    case 0: value = towerPrefab1; break;
    case 1: value = towerPrefab2; break;
    case 2: value = towerPrefab3; break;
    case 3: value = towerPrefab4; break;
    case 4: value = towerPrefab5; break;
    default: return {};
  }
  // An index outside towerPrefabs, including the -1 of an unused place, gives an empty name like
  // an unknown id.
  if (value < 0 || value >= static_cast<int>(towerPrefabs.size())) return {};
  return towerPrefabs[value];
}

}  // namespace sf

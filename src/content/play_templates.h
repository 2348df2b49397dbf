// The templates of the play flow: the persistent manager object (camera, gate button, tower queue, restart control,
// menus), the queue's box, the level title, the white tint and the small effects the flow makes.
#pragma once

#include <string>
#include <vector>

#include "flow/flow_settings.h"
#include "store/progress_settings.h"

namespace sf {

class World;

namespace play {
// Template names.
inline constexpr const char* kManager = "GameManager";
inline constexpr const char* kTowerBox = "TowerBox";
inline constexpr const char* kSplash = "LevelSplash";
inline constexpr const char* kTint = "WhiteTint";
inline constexpr const char* kCreepedUI = "CreepedUI";
inline constexpr const char* kTowerExplosion = "TowerExplosion";
inline constexpr const char* kTowerDust = "TowerDust";
inline constexpr const char* kDragTutorial = "GhostTutorial";
}  // namespace play

// What the manager's template is made from.
struct PlaySettings {
  std::vector<std::string> towerTemplates;  // in kind order (0 arc .. 5 bomb): the placement controller's registry
  ProgressSettings progress;                // the progress store's scene settings (also the last level's number)
  FlowSettings flow;
};

// Registers the templates above.
void RegisterPlayTemplates(World& world, const PlaySettings& settings);

}  // namespace sf

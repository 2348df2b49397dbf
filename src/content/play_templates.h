// The templates of the play flow: the persistent manager object (camera, gate button, tower queue, restart control,
// menus), the queue's box, the level title, the white tint and the small effects the flow makes.
#pragma once

#include <string>
#include <vector>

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

// Registers the templates above. `towerTemplates` are the tower templates in kind order (0 arc .. 5 bomb): the
// placement controller's registry.
void RegisterPlayTemplates(World& world, const std::vector<std::string>& towerTemplates);

}  // namespace sf

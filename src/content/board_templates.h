// The templates of the board: the objects a level file puts on tiles (houses, mines, rocks, worms, ...), the towers of
// the six kinds, and the effects made while a level is played (resources and their variants under houses, power-up
// and water-up flashes, house bubbles, the bomb explosion, the creep under towers, the edge-wrap decoration, the
// tiles' build markers). Pictures are named placeholders until the art set supplies them.
#pragma once

#include <string>

namespace sf {

struct GameSettings;
struct TowerKinds;
class TemplateRegistry;

// Level objects, registered under these names.
namespace board_template {
inline constexpr const char* kBuildMarker = "build_marker";
inline constexpr const char* kHouse = "house";
inline constexpr const char* kWarpSwitch = "warp_switch";
inline constexpr const char* kMine = "mine";
inline constexpr const char* kRocks = "rocks";
inline constexpr const char* kToggleRocks = "toggle_rocks";
inline constexpr const char* kEnemyCrystal = "enemy_crystal";
inline constexpr const char* kCreep = "creep";
inline constexpr const char* kWorm = "worm";
inline constexpr const char* kStrawberry = "strawberry";
inline constexpr const char* kWarpGate = "warp_gate";
inline constexpr const char* kEnergyField = "energy_field";
inline constexpr const char* kWaterField = "water_field";
inline constexpr const char* kStone = "stone";
inline constexpr const char* kFinalSwitch = "final_switch";
inline constexpr const char* kTeleporter = "teleporter";
}  // namespace board_template

// The template of tower kind `id` (0 to 5): "tower_arc", "tower_up", ...
std::string TowerTemplateName(int id);

// A mine is never built when its level starts and never handed out: its tower part carries no kind of the queue.
inline constexpr int kMineTowerId = 6;

// Registers every board template: effects under the names the game settings give them, towers from their kinds.
void RegisterBoardTemplates(TemplateRegistry& registry, const GameSettings& settings, const TowerKinds& kinds);

}  // namespace sf

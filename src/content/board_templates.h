// The templates of the board: the objects a level file puts on tiles (houses, mines, rocks, worms, ...), the towers of
// the six kinds, and the effects made while a level is played (resources and their variants under houses, power-up
// and water-up flashes, house bubbles, the bomb explosion, the creep under towers, the edge-wrap decoration, the
// tiles' build markers), each drawn with the art's pictures on its draw layer and order (assets/README.md).
#pragma once

#include <string>

#include "platform/render.h"

namespace sf {

struct GameSettings;
struct TowerKinds;
class Node;
class TemplateRegistry;

// Level objects, registered under these names.
namespace board_template {
inline constexpr const char* kBuildMarker = "buildMarker";
inline constexpr const char* kHouse = "house";
inline constexpr const char* kWarpSwitch = "warpSwitch";
inline constexpr const char* kMine = "mine";
inline constexpr const char* kRocks = "rocks";
inline constexpr const char* kToggleRocks = "toggleRocks";
inline constexpr const char* kEnemyCrystal = "enemyCrystal";
inline constexpr const char* kCreep = "creep";
inline constexpr const char* kWorm = "worm";
inline constexpr const char* kSandExplosion = "sandExplosion";
inline constexpr const char* kStrawberry = "strawberry";
inline constexpr const char* kWarpGate = "warp";
inline constexpr const char* kWarpDust = "warpDust";
inline constexpr const char* kEnergyField = "energyField";
inline constexpr const char* kWaterField = "waterField";
inline constexpr const char* kStone = "stone";
inline constexpr const char* kFinalSwitch = "finalSwitch";
inline constexpr const char* kTeleporter = "teleporter";
}  // namespace board_template

// Gives a node a sprite renderer showing `sprite` on a draw layer at an order: how every template draws.
SpriteRenderer* AddPicture(Node& n, const std::string& sprite, DrawLayer layer, int order);

// The template of tower kind `id` (0 to 5): "tower_arc", "tower_up", ...
std::string TowerTemplateName(int id);

// A mine is never built when its level starts and never handed out: its tower part carries no kind of the queue.
inline constexpr int kMineTowerId = 6;

// Registers every board template: effects under the names the game settings give them, towers from their kinds.
void RegisterBoardTemplates(TemplateRegistry& registry, const GameSettings& settings, const TowerKinds& kinds);

// The house picture (and animation set) for a house of `size`: "house" for -1, "house0" to "house3" for 0 to 3.
std::string HouseArt(int size);
// Gives a house (or warp switch) made from its template the body of its size; the level data sets the size after
// the template has been made.
void DressHouse(Node& house, int size);
// Gives a mine made from its template the pattern of tower kind `patternKind` in place of the mine pattern, and the
// label that shows it (the kind's crate label); a kind out of range leaves the mine as it is.
void DressMine(World& world, Node& mine, int patternKind, const TowerKinds& kinds);
// Gives a worm piece made from its template the head's or the body's picture and animation set.
void DressWorm(Node& worm, bool isHead);

}  // namespace sf

// The templates of the play flow: the persistent manager object (camera, gate button, tower queue, restart control,
// menus), the queue's box, the level title, the white tint and the small effects the flow makes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/game_settings.h"
#include "platform/math.h"
#include "store/progress_settings.h"

namespace sf {

class HintSource;
class Node;
class Text;
class World;

namespace play {
// Template names; the level title, the tint, the tutorial, the creep panel and the backdrops are named by the game
// settings.
inline constexpr const char* kManager = "game_manager";
inline constexpr const char* kTowerBox = "tower_box";
inline constexpr const char* kTowerExplosion = "tower_explosion";
inline constexpr const char* kTowerDust = "tower_dust";
}  // namespace play

// What the manager's template is made from.
struct PlaySettings {
  GameSettings game;          // the manager's scene settings
  ProgressSettings progress;  // the progress store's scene settings (also the last level's number)
  std::shared_ptr<HintSource> hints;  // works out the hint (the H key, the hint control on phones); none: no hints
};

// Registers the templates above.
void RegisterPlayTemplates(World& world, const PlaySettings& settings);

// A text label of the titles and endings: drawn over everything, with a drop shadow 6% of its line height away.
Text* AddTitleLabel(Node* node, float fontSize, Vec2 size, int order, Color color, Color shadow);

}  // namespace sf

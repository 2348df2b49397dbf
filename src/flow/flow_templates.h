// FlowTemplates: the templates the level flow makes things from, named in levels/game.json (ApplyGameSettings): the
// level title, the white fade, the first level's drag lesson, the creep notice, the bomb explosion, and per level set
// the bloom, the vignette and the ground. Empty where a scene leaves one out.
#pragma once

#include <string>
#include <vector>

namespace sf {

struct FlowTemplates {
  std::string bombExplosionPrefab;
  std::string splash, tint, towerDragTutorial, creepedUIPrefab;
  std::vector<std::string> blooms, vignettes, grounds;
};

}  // namespace sf

// LevelReplay: one level of its own played as a scene (the file of `sparkfield play`, the level of a link opened in
// the browser): registered under its scene name with its hint, started again in place when a new version comes, and
// played again after a win rather than the game going on to its next level.
#pragma once

#include <memory>
#include <string>

#include "content/level_description.h"
#include "content/tower_kinds.h"

namespace sf {

class World;
namespace solver {
class HintService;
}

class LevelReplay {
 public:
  LevelReplay(std::string scene, const TowerKinds& kinds) : scene_(std::move(scene)), kinds_(kinds) {}
  LevelReplay(const LevelReplay&) = delete;
  LevelReplay& operator=(const LevelReplay&) = delete;

  // Registers the level and watches for its wins; the object must outlive the world.
  void Register(World& world, std::shared_ptr<const LevelDescription> level,
                std::shared_ptr<solver::HintService> hints);
  // A new version of the level: it replaces the old one and starts again in place.
  void Replace(World& world, std::shared_ptr<const LevelDescription> level);
  const std::string& scene() const { return scene_; }

 private:
  std::string scene_;
  const TowerKinds& kinds_;
  std::shared_ptr<const LevelDescription> level_;
  std::shared_ptr<solver::HintService> hints_;
  bool won_ = false;  // the level has been won and the game is on its way out of it
  float wonAt_ = 0;
};

}  // namespace sf

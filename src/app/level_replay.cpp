#include "app/level_replay.h"

#include "content/play_scenes.h"
#include "flow/game_manager.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "solver/hint_service.h"

namespace sf {

namespace {

// Seconds after a win with no scene of the game's own coming (a level number past the game's last): the level
// starts again all the same.
constexpr float kReplayAfterWin = 4;

}  // namespace

void LevelReplay::Register(World& world, std::shared_ptr<const LevelDescription> level,
                           std::shared_ptr<solver::HintService> hints) {
  hints_ = std::move(hints);
  level_ = std::move(level);
  if (hints_) hints_->AddLevel(scene_, level_);
  RegisterPlayLevel(world, scene_, level_, kinds_);
  World* w = &world;
  world.scenes().AddLoadedCallback([this, w](const std::string& scene) {
    // The game goes on to its next level after a win; here the level starts again.
    if (scene != scene_ && won_) w->scenes().LoadScene(scene_);
    won_ = false;
  });
  world.AddFrameHook([this, w] {
    const GameManager* gm = GameManager::instance.get();
    if (!won_ && gm && gm->win().allPowered() && w->scenes().activeSceneName() == scene_) {
      won_ = true;
      wonAt_ = w->time();
    }
    if (won_ && w->time() - wonAt_ > kReplayAfterWin && !w->scenes().loading()) {
      won_ = false;
      w->scenes().LoadScene(scene_);
    }
  });
}

void LevelReplay::Replace(World& world, std::shared_ptr<const LevelDescription> level) {
  level_ = std::move(level);
  if (hints_) hints_->AddLevel(scene_, level_);
  RegisterPlayLevel(world, scene_, level_, kinds_);
  won_ = false;
  world.scenes().LoadScene(scene_);
}

}  // namespace sf

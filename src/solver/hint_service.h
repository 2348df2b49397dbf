// HintService: the game's hint worked out by the solver. It reads the board in play on the main thread and searches
// on a thread of its own, so the frame goes on; the answer is the first drop of a shortest winning line from the board
// as it stands, or that no win is left.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "content/tower_kinds.h"
#include "flow/hint_source.h"
#include "solver/level_model.h"
#include "solver/solver.h"

namespace sf {

struct LevelDescription;

namespace solver {

class HintService : public HintSource {
 public:
  // Levels come from `levelsDir` by their scene name ("LVL3" is levels/LVL3.lvl) unless added by AddLevel.
  HintService(TowerKinds kinds, std::filesystem::path levelsDir, GameSettings game);
  ~HintService() override;

  // A level the game plays under a scene name of its own (a level file given to `sparkfield run`).
  void AddLevel(const std::string& scene, std::shared_ptr<const LevelDescription> level);

  bool Begin(const GameManager& gm) override;
  std::optional<Answer> Poll() override;
  void Cancel() override;

  SolveOptions options;  // by default a few seconds' search, eight towers deep

 private:
  struct Job {
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    Answer answer;  // written by the worker before `done`
  };
  std::shared_ptr<const LevelModel> ModelFor(const std::string& scene);
  void Stop();

  TowerKinds kinds_;
  std::filesystem::path levelsDir_;
  GameSettings game_;
  std::map<std::string, std::shared_ptr<const LevelDescription>> added_;
  std::map<std::string, std::shared_ptr<const LevelModel>> models_;  // by scene; null: the level cannot be searched
  std::shared_ptr<Job> job_;
  std::thread worker_;
};

}  // namespace solver
}  // namespace sf

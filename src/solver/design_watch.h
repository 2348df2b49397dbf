// DesignWatch: the solver watching a level as it is designed. Each change hands it the level anew; it searches on a
// thread of its own (between frames in the browser), never holding up a frame, and a newer level stops the search
// of an older one. The verdict says whether the level can be won and how: the towers of the shortest win and its
// line, the winning lines, the first moves that still win, the share of random lines that win, how players who look
// ahead fare and the difficulty; then,
// once the design lint has read the winning lines, its warnings.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "content/game_settings.h"
#include "content/tower_kinds.h"
#include "solver/player_model.h"
#include "solver/solver.h"

namespace sf {

struct LevelDescription;

namespace solver {

struct DesignVerdict {
  int version = 0;         // the number it was submitted under
  std::string unsearched;  // why the level could not be searched at all (empty when it was)
  SolveResult result;
  // How players who look 1 to 4 towers ahead fare, and the 1-10 difficulty made from it (PlayerModel), as the table
  // of levels rates the shipped ones; 0 for a level that cannot be won.
  PlayerResult players;
  int difficulty = 0;
  // The design lint's warnings ("line 7: design: ..."), each not silenced by a comment, once `linted`.
  bool linted = false;
  std::vector<std::string> warnings;
};

class DesignWatch {
 public:
  DesignWatch(TowerKinds kinds, GameSettings game);
  ~DesignWatch();
  DesignWatch(const DesignWatch&) = delete;
  DesignWatch& operator=(const DesignWatch&) = delete;

  // Starts the search of `level` under the number `version`, stopping the one before; `text` is its file text, whose
  // comments may silence a warning.
  void Submit(int version, const LevelDescription& level, std::string text);
  // The verdict as far as it has come: once with the solver's figures, once more with the lint's warnings.
  std::optional<DesignVerdict> Poll();
  // A search is on its way.
  bool busy() const { return job_ != nullptr; }
  // Stops the search, if any; nothing more will come of it.
  void Cancel();

  SolveOptions options;
  double lintSeconds = 20;

 private:
  struct Job {
    std::atomic<bool> stop{false};
    std::atomic<int> stage{0};  // 1: solved, 2: linted as well
    std::mutex mutex;
    DesignVerdict verdict;
  };

  TowerKinds kinds_;
  GameSettings game_;
  std::shared_ptr<Job> job_;
  int handed_ = 0;  // the job's stage last handed out
  std::thread worker_;
};

}  // namespace solver
}  // namespace sf

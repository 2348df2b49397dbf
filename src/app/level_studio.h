// LevelStudio: `sparkfield play FILE.lvl` (and `sparkfield FILE.lvl`, and `sparkfield play LINK`): the game's window
// on one level, on a scratch progress folder unless --data-dir says otherwise. It watches the file: once a save has
// settled, the level starts again in place with what the file says now; a file with errors keeps the last good
// version in play, with the errors over it (and on standard error) until the file is fixed. A win plays the level
// again (LevelReplay) rather than going on to the game's next one.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/level_replay.h"
#include "app/level_runner.h"
#include "app/level_source.h"
#include "app/options.h"
#include "app/scratch_folder.h"
#include "content/tower_kinds.h"
#include "platform/node.h"

namespace sf {

class World;
namespace solver {
class HintService;
}

class LevelStudio {
 public:
  // From the command's arguments: the level read, or nullptr after saying why, with the exit status in `status`.
  static std::unique_ptr<LevelStudio> Open(const Options& o, const std::filesystem::path& levelsDir, int* status);
  ~LevelStudio();

  // The options the game starts with: the level's scene first, the scratch progress folder.
  Options GameOptions(const Options& o) const;
  // Registers the level as its scene and starts watching (StartGame's MoreScenes).
  void Register(World& world, const TowerKinds& kinds, std::shared_ptr<solver::HintService> hints);
  // Plays `--moves` once the level is up, before the window runs its own frames. False, after saying why, when an
  // action could not run (the window still opens on the board as far as it got).
  bool PlayMoves(World& world);

  // Looks at the file now (the frame hook does every quarter of a second): reloads or shows the errors.
  void Poll(World& world);
  bool showingErrors() const { return !errors_.empty(); }

 private:
  LevelStudio() = default;
  struct Stamp {
    std::filesystem::file_time_type time{};
    uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  std::optional<Stamp> StampNow() const;
  void ShowErrors(World& world);
  void HideErrors(World& world);

  LevelSource source_;
  std::vector<RunAction> moves_;
  std::optional<ScratchFolder> scratch_;
  std::string lastText_;                           // the text last read, good or not
  std::shared_ptr<const LevelDescription> level_;  // the version read at the start
  std::optional<Stamp> seen_, settling_;
  std::vector<std::string> errors_;                // of the file as it is now, when it has any
  Ref<Node> overlay_;
  std::optional<LevelReplay> replay_;
  int frames_ = 0;
};

}  // namespace sf

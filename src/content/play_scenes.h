// The scenes of a run of the game: the manager's own scene ("main"), one scene per level file (each bringing its copy
// of the manager, as every level scene does), and the scenes outside the level sequence ("FAKEEND", "END", "RATEME",
// "FINAL"). Also loads the content files they are made from.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/game_settings.h"
#include "content/tower_kinds.h"
#include "platform/content_error.h"
#include "store/progress_settings.h"

namespace sf {

class HintSource;
struct LevelDescription;
class World;

// The level files of a folder, read: each sound one as its scene's name and level, and the faulty ones' errors.
struct LevelFiles {
  std::vector<std::pair<std::string, std::shared_ptr<const LevelDescription>>> levels;
  std::vector<ContentError> errors;
};
LevelFiles ReadLevelFiles(const std::filesystem::path& levelsDir);

// The content a run is made from (levels/game.json, towers.json, progress.json), and the level files when they were
// read ahead (the game reads them while its window opens).
struct PlayContent {
  GameSettings game;
  TowerKinds kinds;
  ProgressSettings progress;
  std::optional<LevelFiles> levels;
};

// Loads the three content files from `levelsDir`; nullopt and every error when any of them is refused.
std::optional<PlayContent> LoadPlayContent(const std::filesystem::path& levelsDir, std::vector<ContentError>* errors);

// When the level files are read: all at once (the game, which reports every faulty file as it starts), or each when
// its scene is first built (a scripted run, which plays one or two of them).
enum class LevelReading { AtOnce, WhenBuilt };

// Registers the board and play templates and every scene of the game. Read at once (or ahead, into `content.levels`),
// level files with errors make no scene and their errors are returned; read when built, a faulty file's scene logs its errors and shows its name only.
// `hints` works out the level hint; without one the game gives none.
std::vector<ContentError> RegisterPlayScenes(World& world, const PlayContent& content,
                                             const std::filesystem::path& levelsDir,
                                             std::shared_ptr<HintSource> hints = nullptr,
                                             LevelReading reading = LevelReading::AtOnce);

// Registers one level as the scene `scene` (replacing a scene of that name).
void RegisterPlayLevel(World& world, const std::string& scene, std::shared_ptr<const LevelDescription> level,
                       const TowerKinds& kinds);

}  // namespace sf

/*
 * Turns the content files into scenes the world can build by name. LoadPlayContent reads the three
 * settings files first, and its result goes to RegisterPlayScenes, which registers the templates
 * and then a builder for each scene. Nothing is built at registration: a builder runs when its
 * scene is made, and instantiates the manager template by name, so the templates must be
 * registered by then. Level files are parsed either during registration or inside the builder, and
 * both ways end in BuildPlayLevel.
 */
#include "content/play_scenes.h"

#include <algorithm>

#include "content/board_templates.h"
#include "content/level_parser.h"
#include "content/level_scene.h"
#include "content/play_templates.h"
#include "content/story_scenes.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/scene_names.h"

namespace sf {

namespace {

// A scene not made yet: the manager's copy and a title.
void BuildPlainScene(World& world, const std::string& title) {
  world.BeginBatch();
  world.Instantiate(play::kManager, nullptr, {});
  Node* label = world.CreateNode(title);
  Text* text = label->AddComponent<Text>();
  text->SetText(title);
  text->size = {8, 1};
  text->fontSize = 0.5f;
  world.EndBatch();
}

void BuildPlayLevel(World& world, const LevelDescription& level, const TowerKinds& kinds) {
  world.BeginBatch();
  // Every level scene brings its manager: the first one becomes the live manager, later ones hand over to it.
  world.Instantiate(play::kManager, nullptr, {});
  BuildLevelScene(world, level, kinds);
  world.EndBatch();
}

// The folder's level files in name order; a folder that cannot be read is an error.
std::vector<std::filesystem::path> LevelFilePaths(const std::filesystem::path& levelsDir,
                                                  std::vector<ContentError>* errors) {
  // With an error code the iterator does not throw on a folder it cannot open: it equals the end,
  // the loop is skipped and the error is added below.
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(levelsDir, ec))
    if (entry.path().extension() == ".lvl") files.push_back(entry.path());
  if (ec) errors->push_back({levelsDir.string(), 0, 0, "cannot read the level folder: " + ec.message()});
  // Directory iteration has no set order, so sorting keeps the scenes and their errors in the same
  // order on every run.
  std::sort(files.begin(), files.end());
  return files;
}

// A level file read the first time its scene is built, and kept from then on.
void RegisterLevelFile(World& world, const std::filesystem::path& path, const TowerKinds& kinds) {
  // The outer pointer is a slot shared by all copies of the builder, so a level parsed by one call
  // is found by the next.
  auto level = std::make_shared<std::shared_ptr<const LevelDescription>>();
  world.scenes().Register(path.stem().string(), [path, level, kinds](World& w) {
    if (!*level) {
      LevelParseResult parsed = LoadLevelFile(path);
      // The slot stays empty after a failure, so the next build of this scene reads the file
      // again.
      if (!parsed.ok()) {
        for (const ContentError& e : parsed.errors) Debug::LogError(e.ToString());
        BuildPlainScene(w, path.stem().string());
        return;
      }
      *level = std::make_shared<const LevelDescription>(std::move(*parsed.level));
    }
    BuildPlayLevel(w, **level, kinds);
  });
}

}  // namespace

LevelFiles ReadLevelFiles(const std::filesystem::path& levelsDir) {
  LevelFiles read;
  for (const auto& path : LevelFilePaths(levelsDir, &read.errors)) {
    LevelParseResult parsed = LoadLevelFile(path);
    if (!parsed.ok()) {
      read.errors.insert(read.errors.end(), parsed.errors.begin(), parsed.errors.end());
      // A refused file gets no entry, so three files with one faulty give two levels plus that
      // file's errors.
      continue;
    }
    // The scene is named by the file name without its extension: "a1.lvl" becomes "a1".
    read.levels.emplace_back(path.stem().string(), std::make_shared<const LevelDescription>(std::move(*parsed.level)));
  }
  return read;
}

std::optional<PlayContent> LoadPlayContent(const std::filesystem::path& levelsDir, std::vector<ContentError>* errors) {
  std::vector<ContentError> found;
  PlayContent content;
  GameSettingsResult game = LoadGameSettings(levelsDir / "game.json");
  found.insert(found.end(), game.errors.begin(), game.errors.end());
  TowerKindsResult kinds = LoadTowerKinds(levelsDir / "towers.json");
  found.insert(found.end(), kinds.errors.begin(), kinds.errors.end());
  ProgressSettingsResult progress = ProgressSettings::LoadFile(levelsDir / "progress.json");
  found.insert(found.end(), progress.errors.begin(), progress.errors.end());
  // The caller's list is replaced, not added to, and ends up empty on success. All three files
  // have been read by now, so one call reports the faults of them all.
  if (errors) *errors = found;
  if (!found.empty() || !game.ok() || !kinds.ok() || !progress.ok()) return std::nullopt;
  content.game = *game.settings;
  content.kinds = *kinds.kinds;
  content.progress = *progress.settings;
  return content;
}

void RegisterPlayLevel(World& world, const std::string& scene, std::shared_ptr<const LevelDescription> level,
                       const TowerKinds& kinds) {
  // The builder holds its own share of the level and a copy of the kinds, so the caller may let go
  // of both.
  world.scenes().Register(scene, [level, kinds](World& w) { BuildPlayLevel(w, *level, kinds); });
}

std::vector<ContentError> RegisterPlayScenes(World& world, const PlayContent& content,
                                             const std::filesystem::path& levelsDir, std::shared_ptr<HintSource> hints,
                                             LevelReading reading) {
  RegisterBoardTemplates(world.templates(), content.game, content.kinds);
  const PlaySettings settings{content.game, content.progress, std::move(hints)};
  RegisterPlayTemplates(world, settings);

  std::vector<ContentError> errors;
  if (reading == LevelReading::WhenBuilt) {
    for (const auto& path : LevelFilePaths(levelsDir, &errors)) RegisterLevelFile(world, path, content.kinds);
  } else {
    // Levels read ahead are used as they are and the folder is not read again; their errors are
    // still returned.
    const LevelFiles read = content.levels ? *content.levels : ReadLevelFiles(levelsDir);
    errors = read.errors;
    for (const auto& [scene, level] : read.levels) RegisterPlayLevel(world, scene, level, content.kinds);
  }

  world.scenes().Register(scene::kMain, [](World& w) { w.Instantiate(play::kManager, nullptr, {}); });
  RegisterStoryScenes(world, settings);
  // Checked last, so the plain scene stands in only when neither a level file nor the story scenes
  // took the name.
  if (!world.scenes().Has(scene::kFinal))
    world.scenes().Register(scene::kFinal, [](World& w) { BuildPlainScene(w, scene::kFinal); });
  return errors;
}

}  // namespace sf

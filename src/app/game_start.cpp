#include "app/game_start.h"

#include <cstdio>
#include <random>
#include <string>

#include "app/demo_scene.h"
#include "app/gallery_scene.h"
#include "content/sprite_animator.h"
#include "flow/game_manager.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/local_game_service.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "presentation/scene_names.h"
#include "solver/hint_service.h"

namespace sf {

void ReportFailure(const std::string& message) { std::fprintf(stderr, "sparkfield: %s\n", message.c_str()); }

int CheckDevelopmentOptions(const Options& o) {
  if ((!o.scene.empty() || o.level) && !Debug::development()) {
    ReportFailure(std::string(o.level ? "--level" : "--scene") + " is for development builds (add --dev)");
    return 2;
  }
  return 0;
}

std::unique_ptr<GameContent> LoadGameContent(const std::filesystem::path& root) {
  auto content = std::make_unique<GameContent>();
  if (const auto errors = content->sprites.LoadDirectory(root / "assets" / "sprites"); !errors.empty()) {
    for (const auto& e : errors) ReportFailure(e.ToString());
    return nullptr;
  }
  content->animations = std::make_shared<AnimationLibrary>();
  if (const auto errors = content->animations->LoadDirectory(root / "assets" / "animations", &content->sprites);
      !errors.empty()) {
    for (const auto& e : errors) ReportFailure(e.ToString());
    return nullptr;
  }
  content->levelsDir = root / "levels";
  std::vector<ContentError> errors;
  content->play = LoadPlayContent(content->levelsDir, &errors);
  if (!content->play) {
    for (const auto& e : errors) ReportFailure(e.ToString());
    return nullptr;
  }
  return content;
}

bool SetUpWorld(World& world, const Options& o) {
  world.storage() = Storage::ForUser(o.dataDir);
  std::error_code ec;
  if (!o.dataDir.empty() && !std::filesystem::is_directory(o.dataDir, ec)) {
    ReportFailure("--data-dir " + o.dataDir + " is not a folder that can be used");
    return false;
  }
  world.prefs() = Prefs(world.storage().configPath() / "prefs.json");
  Device& device = world.device();
  device.platform = o.platform;
  device.DetectLanguage();
  const uint64_t seed = o.seedSet ? o.seed : std::random_device{}();
  world.random().Seed(seed);
  Debug::Log("Random seed " + std::to_string(seed) + ", language " + SystemLanguageName(device.language) + " (" +
             device.localeCode + ")");
  return true;
}

int StartGame(World& world, const GameContent& content, const Options& o, bool quietRefusals) {
  AttachSpriteAnimators(world, content.animations);
  world.SetGameService(std::make_unique<LocalGameService>(
      LocalGameService::DirectoryFor(o.cloudDir, world.storage().persistentDataPath())));
  // A level file with errors makes no scene; the game plays the others and says which were refused.
  auto hints = std::make_shared<solver::HintService>(content.play->kinds, content.levelsDir,
                                                     content.play->game.delayPowerFx,
                                                     content.play->game.delayPowerLargeFx);
  for (const auto& e : RegisterPlayScenes(world, *content.play, content.levelsDir, quietRefusals, hints))
    ReportFailure("level refused: " + e.ToString());
  RegisterDemoScene(world);
  RegisterGalleryScene(world, content.sprites, content.animations);
  // The title shows the year of the first level not yet won and loads that level; --level opens one directly, as
  // the editor would.
  std::string first = scene::kTitle;
  if (o.level) first = scene::Level(*o.level);
  if (!o.scene.empty()) first = o.scene;
  GameManager::IS_DEV = o.level.has_value() || !o.scene.empty();
  if (!world.scenes().Has(first)) {
    ReportFailure((o.level ? "--level " + std::to_string(*o.level) : "--scene " + first) + ": no such scene");
    return 2;
  }
  world.scenes().LoadScene(first);
  return 0;
}

}  // namespace sf

#include "app/game_start.h"

#include <cstdio>
#include <random>

#include "app/demo_scene.h"
#include "app/editor_scene.h"
#include "app/gallery_scene.h"
#include "audio/sound_bank.h"
#include "content/sprite_animator.h"
#include "flow/game_manager.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/local_game_service.h"
#include "platform/node.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/language_manager.h"
#include "presentation/scene_names.h"
#include "solver/hint_service.h"
#include "store/save_control.h"
#ifndef __EMSCRIPTEN__
#include "store/progress_sync.h"
#endif

namespace sf {

namespace {

// A line across the top of the view for a few seconds, over everything, kept across scene loads, in the player's
// language.
void ShowNotice(World& world, const LanguageManager::Dictionary& text) {
  constexpr float kSeconds = 6;
  Node* node = world.CreateNode("Notice");
  world.DontDestroyOnLoad(node);
  const Camera* cam = world.mainCamera();
  const Vec3 at = cam ? cam->node()->position() : Vec3{};
  const float top = cam ? cam->orthographicSize : 3;
  node->SetPosition({at.x, at.y + top - 0.35f, 0});
  auto* back = node->AddComponent<Image>();
  back->size = {9, 0.5f};
  back->color = {0.1f, 0.05f, 0.05f, 0.85f};
  back->layer = DrawLayer::overEverything;
  back->order = 1000;
  back->raycastTarget = false;
  auto* label = node->AddComponent<Text>();
  label->size = back->size;
  label->fontSize = 0.3f;
  label->color = {1, 0.85f, 0.6f, 1};
  label->layer = DrawLayer::overEverything;
  label->order = 1001;
  LanguageManager::SetTranslated(*label, text);
  world.Destroy(node, kSeconds);
}

// A save file that could not be read, and a save that failed, are told to the player once: on the screen and on standard error.
void WatchSaves(World& world) {
  World* w = &world;
  world.AddFrameHook([w] {
    SaveControl* store = SaveControl::instance.get();
    if (store && store->hasLoadNotice()) {
      ReportFailure("the saved progress could not be read: " + store->TakeLoadNotice());
      ShowNotice(*w, LanguageManager::SAVE_UNREADABLE());
    }
    if (!store || !store->saveFailed()) return;
    const std::string problem = store->TakeSaveProblem();
    ReportFailure("progress was not saved: " + problem);
    ShowNotice(*w, LanguageManager::SAVE_FAILED());
  });
}

// The progress sync polls once a frame; its rounds run on its own thread. It lives as long as the world does.
void StartSync(World& world, const Options& o) {
#ifndef __EMSCRIPTEN__
  auto sync = std::make_shared<ProgressSync>(world.storage().configPath(), o.syncDir);
  World* w = &world;
  world.AddFrameHook([w, sync] {
    if (SaveControl* store = SaveControl::instance.get()) sync->Poll(*store, w->device());
  });
#else
  (void)world;
  (void)o;
#endif
}

}  // namespace

void ReportFailure(const std::string& message) { std::fprintf(stderr, "sparkfield: %s\n", message.c_str()); }

int CheckDevelopmentOptions(const Options& o) {
  if ((!o.scene.empty() || o.level) && !Debug::development()) {
    ReportFailure(std::string(o.level ? "--level" : "--scene") + " is for development builds (add --dev)");
    return 2;
  }
  return 0;
}

std::optional<UserFiles> OpenUserFiles(const Options& o) {
  Storage storage = Storage::ForUser(o.dataDir);
  if (!storage.problem().empty()) {
    ReportFailure(storage.problem());
    return std::nullopt;
  }
  std::error_code ec;
  if (!o.dataDir.empty() && !std::filesystem::is_directory(o.dataDir, ec)) {
    ReportFailure("--data-dir " + o.dataDir + " is not a folder that can be used");
    return std::nullopt;
  }
  Prefs prefs(storage.configPath() / "prefs.json");
  if (!prefs.problem().empty()) ReportFailure(prefs.problem());
  // The sounds are made as they are first played, and kept in the cache folder for the next run.
  if (!storage.cachePath().empty()) SoundBank::SetSharedCache(storage.cachePath() / "sounds");
  return UserFiles{std::move(storage), std::move(prefs)};
}

bool LoadGameArt(const std::filesystem::path& root, GameContent& content, std::vector<ContentError>* errors) {
  *errors = content.sprites.LoadDirectory(root / "assets" / "sprites");
  if (errors->empty()) *errors = content.animations->LoadDirectory(root / "assets" / "animations", &content.sprites);
  return errors->empty();
}

bool LoadGamePlay(const std::filesystem::path& root, GameContent& content, std::vector<ContentError>* errors) {
  content.levelsDir = root / "levels";
  content.play = LoadPlayContent(content.levelsDir, errors);
  if (content.play) content.play->levels = ReadLevelFiles(content.levelsDir);
  return content.play.has_value();
}

bool LoadGameContent(const std::filesystem::path& root, GameContent& content, std::vector<ContentError>* errors) {
  return LoadGameArt(root, content, errors) && LoadGamePlay(root, content, errors);
}

void SetUpWorld(World& world, const Options& o, UserFiles files) {
  world.storage() = std::move(files.storage);
  world.prefs() = std::move(files.prefs);
  Device& device = world.device();
  device.platform = o.platform;
  device.DetectLanguage();
  device.prefersReducedMotion = system::PrefersReducedMotion();
  const uint64_t seed = o.seedSet ? o.seed : std::random_device{}();
  world.random().Seed(seed);
  Debug::Log("Random seed " + std::to_string(seed) + ", language " + SystemLanguageName(device.language) + " (" +
             device.localeCode + ")");
}

int StartGame(World& world, const GameContent& content, const Options& o, const MoreScenes& more) {
  AttachSpriteAnimators(world, content.animations);
  WatchSaves(world);
  StartSync(world, o);
  world.SetGameService(std::make_unique<LocalGameService>(
      LocalGameService::DirectoryFor(o.cloudDir, world.storage().persistentDataPath())));
  // A level file with errors makes no scene; the game plays the others and says which were refused.
  auto hints = std::make_shared<solver::HintService>(content.play->kinds, content.levelsDir, content.play->game);
  for (const auto& e : RegisterPlayScenes(world, *content.play, content.levelsDir, hints))
    ReportFailure("level refused: " + e.ToString());
  RegisterEditorScene(world, *content.play, &content.sprites, hints);
  RegisterDemoScene(world);
  RegisterGalleryScene(world, content.sprites, content.animations);
  if (more) more(world, hints);
  // The title shows the year of the first level not yet won and loads that level; --level opens one directly, as
  // the editor would.
  std::string first = scene::kTitle;
  if (o.level) first = scene::Level(*o.level);
  if (!o.scene.empty()) first = o.scene;
  if (o.command == "edit") {
    std::string error;
    if (!o.args.empty() && !OpenEditorFile(o.args.front(), &error)) {
      ReportFailure(error);
      return 1;
    }
    first = scene::kEditor;
  }
  GameManager::IS_DEV = o.level.has_value() || !o.scene.empty();
  if (!world.scenes().Has(first)) {
    ReportFailure((o.level ? "--level " + std::to_string(*o.level) : "--scene " + first) + ": no such scene");
    return 2;
  }
  world.scenes().LoadScene(first);
  return 0;
}

}  // namespace sf

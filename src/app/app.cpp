#include "app/app.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "app/check_command.h"
#include "app/demo_scene.h"
#include "app/gallery_scene.h"
#include "content/animation_set.h"
#include "content/sprite_animator.h"
#include "app/progress_command.h"
#include "app/run_command.h"
#include "app/solve_command.h"
#include "audio/sound_bank.h"
#include "content/play_scenes.h"
#include "content/story_scenes.h"
#include "flow/game_manager.h"
#include "platform/local_game_service.h"
#include "content/sprite_library.h"
#include "platform/data_folder.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/headless/headless_backend.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "presentation/scene_names.h"
#include "solver/hint_service.h"

namespace sf {

namespace {

void Fail(const std::string& message) { std::fprintf(stderr, "sparkfield: %s\n", message.c_str()); }

// The world's services from the command line: storage, preferences, device facts and the random seed.
bool SetUpWorld(World& world, const Options& o) {
  world.storage() = Storage::ForUser(o.dataDir);
  std::error_code ec;
  if (!o.dataDir.empty() && !std::filesystem::is_directory(o.dataDir, ec)) {
    Fail("--data-dir " + o.dataDir + " is not a folder that can be used");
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

int RunGame(const Options& o) {
  if (o.dev) Debug::SetDevelopment(true);
  if (!o.screenshot.empty()) {
    const auto dir = std::filesystem::absolute(o.screenshot).parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
      Fail("--screenshot " + o.screenshot + ": the folder " + dir.string() + " does not exist");
      return 2;
    }
  }

  const DataFolder::Lookup data = DataFolder::Find();
  if (!data.found()) {
    Fail(data.Message());
    return 1;
  }
  const std::filesystem::path& root = data.folder;
  // The sounds take longer to make than the first level takes to show; make them while it does.
  if (!o.headless) SoundBank::StartBackgroundSynthesis();
  SpriteLibrary sprites;
  if (const auto errors = sprites.LoadDirectory(root / "assets" / "sprites"); !errors.empty()) {
    for (const auto& e : errors) Fail(e.ToString());
    return 1;
  }
  auto animations = std::make_shared<AnimationLibrary>();
  if (const auto errors = animations->LoadDirectory(root / "assets" / "animations", &sprites); !errors.empty()) {
    for (const auto& e : errors) Fail(e.ToString());
    return 1;
  }
  if ((!o.scene.empty() || o.level) && !Debug::development()) {
    Fail(std::string(o.level ? "--level" : "--scene") + " is for development builds (add --dev)");
    return 2;
  }
  const std::filesystem::path levelsDir = root / "levels";
  std::vector<ContentError> contentErrors;
  const std::optional<PlayContent> content = LoadPlayContent(levelsDir, &contentErrors);
  if (!content) {
    for (const auto& e : contentErrors) Fail(e.ToString());
    return 1;
  }

  // The window outlives the world, so nothing in the world draws after its renderer is gone.
  std::unique_ptr<WindowBackend> window;
  std::unique_ptr<HeadlessBackend> headless;
  if (!o.headless) {
    window = std::make_unique<WindowBackend>(sprites);
    std::string error;
    // --fullscreen / --windowed win over the choice remembered from the last run.
    const Prefs remembered(Storage::ForUser(o.dataDir).configPath() / "prefs.json");
    const bool fullscreen = o.fullscreen.value_or(remembered.GetFloat(kFullscreenPref, 0) > 0.5f);
    const int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
    if (!window->Open({w, h, fullscreen}, &error)) {
      Fail(error + " (--headless runs without a display)");
      return 1;
    }
  }

  int status = 0;
  {
    World world;
    if (!SetUpWorld(world, o)) return 2;
    if (window) {
      world.SetAudioBackend(MakeSdlAudioBackend());
      Debug::Log(std::string("Renderer ") + window->rendererName() + ", audio " + world.audio().name());
    } else {
      headless = std::make_unique<HeadlessBackend>(sprites);
      headless->Attach(world);
      if (o.width > 0) world.device().SetScreenSize(o.width, o.height);
    }
    AttachSpriteAnimators(world, animations);
    world.SetGameService(std::make_unique<LocalGameService>(
        LocalGameService::DirectoryFor(o.cloudDir, world.storage().persistentDataPath())));
    // A level file with errors makes no scene; the game plays the others and says which were refused.
    auto hints = std::make_shared<solver::HintService>(content->kinds, levelsDir, content->game.delayPowerFx,
                                                       content->game.delayPowerLargeFx);
    for (const auto& e : RegisterPlayScenes(world, *content, levelsDir, /*silent=*/!window, hints))
      Fail("level refused: " + e.ToString());
    RegisterDemoScene(world);
    RegisterGalleryScene(world, sprites, animations);
    // The title shows the year of the first level not yet won and loads that level; --level opens one directly, as
    // the editor would.
    std::string first = scene::kTitle;
    if (o.level) first = scene::Level(*o.level);
    if (!o.scene.empty()) first = o.scene;
    GameManager::IS_DEV = o.level.has_value() || !o.scene.empty();
    if (!world.scenes().Has(first)) {
      Fail((o.level ? "--level " + std::to_string(*o.level) : "--scene " + first) + ": no such scene");
      return 2;
    }
    world.scenes().LoadScene(first);

    if (window) {
      status = window->Run(world, o.frames, o.screenshot);
    } else {
      headless->Run(world, o.frames);
      std::string error;
      const Device& d = world.device();
      if (!o.screenshot.empty() && !headless->SaveFramePng(world, o.screenshot, d.screenWidth, d.screenHeight, &error)) {
        Fail(error);
        status = 1;
      }
    }
  }
  window.reset();
  SDL_Quit();
  return status;
}

// Tool commands, one function each, by name.
using Command = int (*)(const Options&);
const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"check", RunCheckCommand},
      {"progress", RunProgressCommand},
      {"run", RunRunCommand},
      {"solve", RunSolveCommand},
  };
  return commands;
}

}  // namespace

int RunApp(const Options& options) {
  if (options.command.empty()) return RunGame(options);
  const auto& commands = Commands();
  if (auto it = commands.find(options.command); it != commands.end()) return it->second(options);
  Fail("the '" + options.command + "' command is not available yet");
  return 2;
}

}  // namespace sf

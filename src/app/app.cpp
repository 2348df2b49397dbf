#include "app/app.h"

#include <cstdio>
#include <filesystem>
#include <future>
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
#include "platform/sdl/text_renderer.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "store/save_control.h"
#include "presentation/scene_names.h"
#include "solver/hint_service.h"

namespace sf {

namespace {

void Fail(const std::string& message) { std::fprintf(stderr, "sparkfield: %s\n", message.c_str()); }

// A line across the top of the view for a few seconds, over everything, kept across scene loads.
void ShowNotice(World& world, const std::string& text) {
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
  label->SetText(text);
  world.Destroy(node, kSeconds);
}

// A save that failed is told to the player once: in the window and on standard error.
void WatchSaves(World& world) {
  World* w = &world;
  world.AddFrameHook([w] {
    SaveControl* store = SaveControl::instance.get();
    if (!store || !store->saveFailed()) return;
    const std::string problem = store->TakeSaveProblem();
    Fail("progress was not saved: " + problem);
    ShowNotice(*w, "Progress could not be saved");
  });
}

// The world's services from the command line: storage, preferences, device facts and the random seed.
void SetUpWorld(World& world, const Options& o, Storage storage, Prefs prefs) {
  world.storage() = std::move(storage);
  world.prefs() = std::move(prefs);
  Device& device = world.device();
  device.platform = o.platform;
  device.DetectLanguage();
  const uint64_t seed = o.seedSet ? o.seed : std::random_device{}();
  world.random().Seed(seed);
  Debug::Log("Random seed " + std::to_string(seed) + ", language " + SystemLanguageName(device.language) + " (" +
             device.localeCode + ")");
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
  if ((!o.scene.empty() || o.level) && !Debug::development()) {
    Fail(std::string(o.level ? "--level" : "--scene") + " is for development builds (add --dev)");
    return 2;
  }
  Storage storage = Storage::ForUser(o.dataDir);
  std::error_code ec;
  if (!o.dataDir.empty() && !std::filesystem::is_directory(o.dataDir, ec)) {
    Fail("--data-dir " + o.dataDir + " is not a folder that can be used");
    return 2;
  }
  Prefs prefs(storage.configPath() / "prefs.json");
  if (!prefs.problem().empty()) Fail(prefs.problem());
  // The sounds are made as they are first played, and kept in the cache folder for the next run.
  if (!storage.cachePath().empty()) SoundBank::SetSharedCache(storage.cachePath() / "sounds");

  // The sound device, the art, the levels and the fonts are got ready while the window and its renderer are made,
  // which takes the longest; no step waits for another. SDL's own start-up comes first, on this thread.
  SDL_Init(0);
  auto audioOpening = std::async(std::launch::async, [headless = o.headless] {
    return headless ? MakeNullAudioBackend() : MakeSdlAudioBackend();
  });
  SpriteLibrary sprites;
  auto animations = std::make_shared<AnimationLibrary>();
  const std::filesystem::path levelsDir = root / "levels";
  std::vector<ContentError> contentErrors;
  std::optional<PlayContent> content;
  auto loading = std::async(std::launch::async, [&] {
    contentErrors = sprites.LoadDirectory(root / "assets" / "sprites");
    if (!contentErrors.empty()) return;
    contentErrors = animations->LoadDirectory(root / "assets" / "animations", &sprites);
    if (!contentErrors.empty()) return;
    content = LoadPlayContent(levelsDir, &contentErrors);
    if (!o.headless) FontFaceFor(Script::Latin);  // fontconfig's start-up
  });

  // The window outlives the world, so nothing in the world draws after its renderer is gone.
  std::unique_ptr<WindowBackend> window;
  std::unique_ptr<HeadlessBackend> headless;
  std::string windowError;
  if (!o.headless) {
    window = std::make_unique<WindowBackend>(sprites);
    // --fullscreen / --windowed win over the choice remembered from the last run.
    const bool fullscreen = o.fullscreen.value_or(prefs.GetFloat(kFullscreenPref, 0) > 0.5f);
    const int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
    if (!window->Open({w, h, fullscreen}, &windowError)) window.reset();
  }
  loading.get();
  std::unique_ptr<AudioBackend> audio = audioOpening.get();
  if (!content) {
    for (const auto& e : contentErrors) Fail(e.ToString());
    return 1;
  }
  if (!o.headless && !window) {
    Fail(windowError + " (--headless runs without a display)");
    return 1;
  }

  int status = 0;
  {
    World world;
    SetUpWorld(world, o, std::move(storage), std::move(prefs));
    if (window) {
      world.SetAudioBackend(std::move(audio));
      Debug::Log(std::string("Renderer ") + window->rendererName() + ", audio " + world.audio().name());
    } else {
      headless = std::make_unique<HeadlessBackend>(sprites);
      headless->Attach(world);
      if (o.width > 0) world.device().SetScreenSize(o.width, o.height);
    }
    AttachSpriteAnimators(world, animations);
    WatchSaves(world);
    world.SetGameService(std::make_unique<LocalGameService>(
        LocalGameService::DirectoryFor(o.cloudDir, world.storage().persistentDataPath())));
    // A level file with errors makes no scene; the game plays the others and says which were refused.
    auto hints = std::make_shared<solver::HintService>(content->kinds, levelsDir, content->game.delayPowerFx,
                                                       content->game.delayPowerLargeFx);
    for (const auto& e : RegisterPlayScenes(world, *content, levelsDir, hints))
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

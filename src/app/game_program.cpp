// The game itself: a window with its renderer and sound device, or a headless run of the game, on the SDL backends.
#include "app/game_program.h"

#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "app/editor_scene.h"
#include "app/game_start.h"
#include "app/level_studio.h"
#include "app/render_command.h"
#include "platform/audio.h"
#include "platform/data_folder.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/text_renderer.h"
#include "platform/world.h"

namespace sf {

int PlayGame(const Options& o) {
  if (o.command == "render") return RunRenderCommand(o);
  if (o.dev) Debug::SetDevelopment(true);
  if (!o.screenshot.empty()) {
    const auto dir = std::filesystem::absolute(o.screenshot).parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
      ReportFailure("--screenshot " + o.screenshot + ": the folder " + dir.string() + " does not exist");
      return 2;
    }
  }

  if (const int status = CheckDevelopmentOptions(o)) return status;
  const DataFolder::Lookup data = DataFolder::Find();
  if (!data.found()) {
    ReportFailure(data.Message());
    return 1;
  }
  // `play` puts one level in the window, on progress of its own.
  std::unique_ptr<LevelStudio> studio;
  if (o.command == "play") {
    int status = 0;
    studio = LevelStudio::Open(o, data.folder / "levels", &status);
    if (!studio) return status;
  }
  const Options start = studio ? studio->GameOptions(o) : o;
  std::optional<UserFiles> files = OpenUserFiles(start);
  if (!files) return 2;

  // The sound device, the art, the levels and the fonts are got ready while the window and its renderer are made,
  // which takes the longest; no step waits for another. SDL's own start-up comes first, on this thread.
  if (!o.headless) WindowBackend::PrepareProcess();
  SDL_Init(0);
  auto audioOpening = std::async(std::launch::async, [headless = o.headless] {
    return headless ? MakeNullAudioBackend() : MakeSdlAudioBackend();
  });
  GameContent content;
  std::vector<ContentError> contentErrors, playErrors;
  auto loading = std::async(std::launch::async, [&] { return LoadGameArt(data.folder, content, &contentErrors); });
  auto reading = std::async(std::launch::async, [&] { return LoadGamePlay(data.folder, content, &playErrors); });
  // fontconfig's start-up; the first text drawn would wait for it.
  auto fonts = std::async(std::launch::async, [headless = o.headless] {
    if (!headless) FontFaceFor(Script::Latin);
  });

  // The window outlives the world, so nothing in the world draws after its renderer is gone.
  std::unique_ptr<WindowBackend> window;
  std::unique_ptr<HeadlessBackend> headless;
  std::string windowError;
  if (!o.headless) {
    window = std::make_unique<WindowBackend>(content.sprites);
    // --fullscreen / --windowed win over the choice remembered from the last run.
    const bool fullscreen = o.fullscreen.value_or(files->prefs.GetFloat(kFullscreenPref, 0) > 0.5f);
    const int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
    if (!window->Open({w, h, fullscreen, RendererKindFromEnvironment()}, &windowError)) window.reset();
  }
  bool loaded = loading.get();
  const bool read = reading.get();
  // The art's problems first, as when the two are read one after the other.
  if (loaded) contentErrors = std::move(playErrors);
  loaded = loaded && read;
  fonts.get();
  std::unique_ptr<AudioBackend> audio = audioOpening.get();
  if (!loaded) {
    for (const auto& e : contentErrors) ReportFailure(e.ToString());
    return 1;
  }
  if (!o.headless && !window) {
    ReportFailure(windowError + " (--headless runs without a display)");
    return 1;
  }

  MoreScenes more;
  if (studio)
    more = [&](World& w, const std::shared_ptr<solver::HintService>& hints) {
      studio->Register(w, content.play->kinds, hints);
    };
  int status = 0;
  {
    World world;
    // The editor's hold on the world (the menu's way in, a search under way) ends before the world does.
    struct EditorGoes {
      ~EditorGoes() { ForgetEditor(); }
    } editorGoes;
    SetUpWorld(world, start, std::move(*files));
    if (window) {
      world.SetAudioBackend(std::move(audio));
      Debug::Log(std::string("Renderer ") + window->rendererName() + ", audio " + world.audio().name());
    } else {
      headless = std::make_unique<HeadlessBackend>(content.sprites);
      headless->Attach(world);
      if (o.width > 0) world.device().SetScreenSize(o.width, o.height);
    }
    if (const int started = StartGame(world, content, start, more)) return started;
    if (studio) studio->PlayMoves(world);

    if (window) {
      status = window->Run(world, o.frames, o.screenshot);
    } else {
      headless->Run(world, o.frames);
      std::string error;
      const Device& d = world.device();
      if (!o.screenshot.empty() && !headless->SaveFramePng(world, o.screenshot, d.screenWidth, d.screenHeight, &error)) {
        ReportFailure(error);
        status = 1;
      }
    }
  }
  window.reset();
  SDL_Quit();
  return status;
}

}  // namespace sf

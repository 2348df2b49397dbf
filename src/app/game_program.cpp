// The game itself: a window with its renderer and sound device, or a headless run of the game, on the SDL backends.
#include "app/game_program.h"

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/game_start.h"
#include "platform/audio.h"
#include "platform/data_folder.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/termination_signals.h"
#include "platform/sdl/text_renderer.h"
#include "platform/world.h"
#include "store/save_control.h"

namespace sf {

namespace {

// A logout, Ctrl+C or a closed terminal: the progress is written as it stands (once it was read, so a store that
// never loaded cannot overwrite the file), and the game leaves without asking.
void SaveOnSignal(int sig) {
  Debug::Log("Signal " + std::to_string(sig) + ": saving and leaving");
  SaveControl* store = SaveControl::instance.get();
  if (!store || store->lastLoad().state == SaveControl::FileState::NotLoaded) return;
  store->Save();
  if (store->saveFailed()) ReportFailure("progress was not saved: " + store->TakeSaveProblem());
}

}  // namespace

int PlayGame(const Options& o) {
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
  std::optional<UserFiles> files = OpenUserFiles(o);
  if (!files) return 2;

  // The sound device, the art, the levels and the fonts are got ready while the window and its renderer are made,
  // which takes the longest; no step waits for another. SDL's own start-up comes first, on this thread.
  if (!o.headless) WindowBackend::PrepareProcess();
  // Before any thread starts, so that none of them takes the signals instead.
  std::optional<TerminationSignals> signals;
  if (!o.headless) signals.emplace();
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
    const WindowOptions wanted{o.width, o.height, fullscreen, RendererKindFromEnvironment(),
                               WindowPlace::FromPrefs(files->prefs)};
    if (window->Open(wanted, &windowError)) signals->WakeWith(window->stopEventType());
    else window.reset();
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
  if (window) window->SetIcon();  // the art is read now

  int status = 0;
  {
    World world;
    SetUpWorld(world, o, std::move(*files));
    if (window) {
      world.SetAudioBackend(std::move(audio));
      Debug::Log(std::string("Renderer ") + window->rendererName() + ", audio " + world.audio().name());
    } else {
      headless = std::make_unique<HeadlessBackend>(content.sprites);
      headless->Attach(world);
      if (o.width > 0) world.device().SetScreenSize(o.width, o.height);
    }
    if (const int started = StartGame(world, content, o)) return started;

    if (window) {
      // A signal while the game was getting ready ends it before its first frame.
      if (!signals->received()) status = window->Run(world, o.frames, o.screenshot);
      window->RememberIn(world.prefs());
      world.prefs().Save();
      if (const int sig = signals->received()) {
        SaveOnSignal(sig);
        status = 128 + sig;
      }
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

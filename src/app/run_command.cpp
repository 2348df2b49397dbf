#include "app/run_command.h"

#include <pthread.h>
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <charconv>
#include <optional>
#include <thread>

#include "app/level_runner.h"
#include "content/level_parser.h"
#include "content/play_scenes.h"
#include "flow/game_manager.h"
#include "platform/data_folder.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "solver/hint_service.h"
#include "presentation/language_manager.h"
#include "store/save_control.h"

namespace sf {

namespace {

constexpr const char* kUsage =
    "Usage: sparkfield run LEVEL|SCENE [--moves ACTIONS] [--trace] [--language ID] [--platform desktop|android|ios] "
    "[--data-dir DIR] [--seed N]\n";

struct RunArgs {
  std::string level;
  std::string moves;
  bool trace = false;
  std::optional<int> language;  // an id of the options' language buttons
};

int BadArguments(const std::string& message) {
  std::fprintf(stderr, "sparkfield run: %s\n%s", message.c_str(), kUsage);
  return 2;
}

bool ParseRunArgs(const std::vector<std::string>& args, RunArgs& out, std::string& error) {
  bool haveMoves = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--trace") {
      out.trace = true;
    } else if (a == "--language") {
      if (out.language) {
        error = "--language given twice";
        return false;
      }
      int id = -1;
      const std::string v = i + 1 < args.size() ? args[++i] : "";
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), id);
      if (v.empty() || ec != std::errc() || end != v.data() + v.size() || id < 0 ||
          id >= LanguageManager::kLanguageCount) {
        error = "--language needs a language id from 0 to 12 (0 English ... 8 Arabic, 9 Hindi ... 12 Japanese), not '" +
                v + "'";
        return false;
      }
      out.language = id;
    } else if (a == "--moves") {
      if (haveMoves) {
        error = "--moves given twice";
        return false;
      }
      if (i + 1 >= args.size()) {
        error = "--moves needs a list of actions";
        return false;
      }
      haveMoves = true;
      out.moves = args[++i];
    } else if (out.level.empty()) {
      out.level = a;
    } else {
      error = "only one LEVEL can be run, got '" + out.level + "' and '" + a + "'";
      return false;
    }
  }
  if (out.level.empty()) {
    error = "no LEVEL given (a level file, or a scene name such as LVL3)";
    return false;
  }
  return true;
}

// A fresh folder for a run without --data-dir: a scripted run never touches the player's own progress.
std::filesystem::path ScratchDataDir() {
  std::string dir = (std::filesystem::temp_directory_path() / "sparkfield-run-XXXXXX").string();
  if (!::mkdtemp(dir.data())) return {};
  return dir;
}

// Removes the scratch folder when the run ends, also when it is interrupted (Ctrl-C) or told to stop: the signals
// go to a thread of its own, which can do what a signal handler may not.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::filesystem::path dir) : dir_(std::move(dir)) {
    if (dir_.empty()) return;
    sigemptyset(&signals_);
    // Every signal whose default is to end the process and that another program may send to stop a run.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGPIPE, SIGALRM, kDone}) sigaddset(&signals_, s);
    pthread_sigmask(SIG_BLOCK, &signals_, &before_);
    watcher_ = std::thread([this] {
      int sig = 0;
      sigwait(&signals_, &sig);
      if (sig == kDone) return;
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
      std::_Exit(128 + sig);
    });
  }
  ~ScratchFolder() {
    if (dir_.empty()) return;
    pthread_kill(watcher_.native_handle(), kDone);
    watcher_.join();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  static constexpr int kDone = SIGUSR2;
  std::filesystem::path dir_;
  sigset_t signals_{}, before_{};
  std::thread watcher_;
};

void PrintState(const LevelRunner& runner) {
  std::cout << runner.Snapshot().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n" << std::flush;
}

// The run's device speaks the language of the options' id, and every text is looked up in it even where a stored
// choice names another.
void UseLanguage(World& world, int id) { LanguageManager::FixLanguage(world.device(), id); }

}  // namespace

int RunRunCommand(const Options& o) {
  RunArgs args;
  std::string error;
  if (!ParseRunArgs(o.args, args, error)) return BadArguments(error);
  const auto actions = ParseRunActions(args.moves, &error);
  if (!actions) return BadArguments("--moves: " + error);
  if (!o.dataDir.empty()) {
    // Made when missing, as the game makes it.
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (!std::filesystem::is_directory(o.dataDir, ec))
      return BadArguments("--data-dir " + o.dataDir + " is not a folder that can be used");
  }

  const DataFolder::Lookup data = DataFolder::Find();
  if (!data.found()) {
    std::fprintf(stderr, "sparkfield run: %s\n", data.Message().c_str());
    return 1;
  }
  const std::filesystem::path& root = data.folder;
  const std::filesystem::path levelsDir = root / "levels";
  std::vector<ContentError> contentErrors;
  const auto content = LoadPlayContent(levelsDir, &contentErrors);
  if (!content) {
    for (const ContentError& e : contentErrors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    return 1;
  }

  // LEVEL is a level file when it names one (or looks like one), else a scene name. The level it plays is read now and
  // must be sound; the other level files are read only if the run reaches their scenes.
  std::string scene = args.level;
  std::filesystem::path levelPath;
  {
    const std::filesystem::path path(args.level);
    std::error_code ec;
    if (path.extension() == ".lvl" || std::filesystem::is_regular_file(path, ec)) {
      levelPath = path;
      scene = path.stem().string();
    } else if (std::filesystem::is_regular_file(levelsDir / (scene + ".lvl"), ec)) {
      levelPath = levelsDir / (scene + ".lvl");
    }
  }
  std::shared_ptr<const LevelDescription> levelFile;
  if (!levelPath.empty()) {
    LevelParseResult parsed = LoadLevelFile(levelPath);
    if (!parsed.ok()) {
      for (const ContentError& e : parsed.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
      return 1;
    }
    levelFile = std::make_shared<const LevelDescription>(std::move(*parsed.level));
  }

  std::optional<ScratchFolder> scratch;
  if (o.dataDir.empty()) {
    scratch.emplace(ScratchDataDir());
    if (scratch->path().empty()) {
      std::fprintf(stderr, "sparkfield run: cannot make a scratch folder for the run's progress\n");
      return 1;
    }
  }
  int status = 0;
  {
    Debug::SetDevelopment(true);
    Debug::SetStderr(false);
    // The run's lines carry its game time, so that the same seed prints the same run byte for byte. Set back once the
    // world (whose teardown logs too) is gone.
    struct RunClock {
      ~RunClock() { Debug::SetClock({}); }
    } runClock;
    World world;
    Debug::SetClock([&world] { return world.time(); });
    LevelRunner runner(world);
    if (scratch) world.storage() = Storage(scratch->path(), scratch->path());
    else world.storage() = Storage::ForUser(o.dataDir);
    world.prefs() = Prefs(world.storage().configPath() / "prefs.json");
    if (!world.prefs().problem().empty())
      std::fprintf(stderr, "sparkfield run: %s\n", world.prefs().problem().c_str());
    world.device().platform = o.platform;
    world.random().Seed(o.seedSet ? o.seed : 1);
    if (args.language) UseLanguage(world, *args.language);
    // A run plays the scene it names, whatever the first level not yet won is.
    GameManager::IS_DEV = true;

    // A level file with errors that the run reaches shows as a plain scene with its errors in the log.
    // key:h asks for the hint as the H key does; its answer is in the log.
    auto hints = std::make_shared<solver::HintService>(content->kinds, levelsDir, content->game);
    if (levelFile) hints->AddLevel(scene, levelFile);
    RegisterPlayScenes(world, *content, levelsDir, hints, LevelReading::WhenBuilt);
    if (levelFile) RegisterPlayLevel(world, scene, levelFile, content->kinds);
    if (!world.scenes().Has(scene)) {
      Debug::SetStderr(true);
      return BadArguments("no level file or scene named '" + args.level + "'");
    }
    world.scenes().LoadScene(scene);

    std::string why;
    bool ok = runner.WaitForScene(scene, &why);
    for (size_t i = 0; ok && i < actions->size(); ++i) {
      const RunAction& a = (*actions)[i];
      if (!runner.Perform(a, &why)) {
        why = "action " + std::to_string(i + 1) + " '" + a.text + "' could not run: " + why;
        ok = false;
        break;
      }
      if (args.trace) PrintState(runner);
      // A quit ends the game, and with it the run.
      if (world.device().quitRequested) break;
    }
    if (ok && !world.device().quitRequested) ok = runner.Settle(&why);
    PrintState(runner);
    if (!ok) {
      std::fprintf(stderr, "sparkfield run: %s\n", why.c_str());
      status = 1;
    }
    if (SaveControl* store = SaveControl::instance.get(); store && store->hasLoadNotice())
      std::fprintf(stderr, "sparkfield run: the saved progress could not be read: %s\n", store->TakeLoadNotice().c_str());
    // A win the run could not save is no success: the progress is lost with the process.
    if (SaveControl* store = SaveControl::instance.get(); store && store->saveFailed()) {
      std::fprintf(stderr, "sparkfield run: progress was not saved: %s\n", store->TakeSaveProblem().c_str());
      status = 1;
    }
  }
  Debug::SetStderr(true);
  return status;
}

}  // namespace sf

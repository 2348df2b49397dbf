#include "app/run_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/editor_scene.h"
#include "app/level_runner.h"
#include "app/level_source.h"
#include "app/run_language.h"
#include "app/scratch_folder.h"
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
      const std::string v = i + 1 < args.size() ? args[++i] : "";
      const std::optional<int> id = ParseLanguageId(v, &error);
      if (!id) return false;
      out.language = *id;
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

void PrintState(const LevelRunner& runner) {
  std::cout << runner.Snapshot().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n" << std::flush;
}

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

  // LEVEL is a level file when it names one (or looks like one), a level link, else a scene name. The level it plays
  // is read now and must be sound; the other level files are read only if the run reaches their scenes.
  const LevelSource source = LevelSource::Find(args.level, levelsDir);
  const std::string scene = source.scene;
  std::shared_ptr<const LevelDescription> levelFile;
  if (source.HasLevel()) {
    LevelParseResult parsed = source.Read();
    if (!parsed.ok()) {
      for (const ContentError& e : parsed.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
      return 1;
    }
    levelFile = std::make_shared<const LevelDescription>(std::move(*parsed.level));
  }

  std::optional<ScratchFolder> scratch;
  if (o.dataDir.empty()) {
    scratch.emplace("sparkfield-run");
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
    RegisterEditorScene(world, *content, nullptr, hints);
    struct EditorGoes {
      ~EditorGoes() { ForgetEditor(); }
    } editorGoes;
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

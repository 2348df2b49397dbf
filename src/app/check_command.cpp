#include "app/check_command.h"

#include <filesystem>
#include <iostream>

#include "content/game_settings.h"
#include "content/level_parser.h"
#include "content/level_set_check.h"
#include "content/tower_kinds.h"
#include "store/progress_settings.h"

namespace sf {

namespace {

std::vector<ContentError> Check(const std::string& arg) {
  const std::filesystem::path path(arg);
  const std::string name = path.filename().string();
  if (path.extension() == ".lvl") return LoadLevelFile(path).errors;
  if (name == "towers.json") return LoadTowerKinds(path).errors;
  if (name == "game.json") return LoadGameSettings(path).errors;
  if (name == "progress.json") {
    // The lists are checked against the level files beside them: the set they describe.
    ProgressSettingsResult r = ProgressSettings::LoadFile(path);
    if (!r.ok()) return r.errors;
    // The strawberry gate is game.json's; a set without one (or with a game.json that has errors of its own) is
    // checked without the gate.
    const std::filesystem::path game = path.parent_path() / "game.json";
    std::error_code ec;
    const GameSettingsResult settings =
        std::filesystem::exists(game, ec) ? LoadGameSettings(game) : GameSettingsResult{};
    const int gate = settings.ok() ? settings.settings->specialLevels.strawberryGateLevel : -1;
    return CheckLevelSet(path, *r.settings, gate);
  }
  return {{arg, 0, 0,
           "not a file 'check' reads: expected a level file (.lvl), towers.json, game.json or progress.json"}};
}

}  // namespace

int RunCheckCommand(const Options& options) { return RunCheckCommand(options, std::cout, std::cerr); }

int RunCheckCommand(const Options& options, std::ostream& out, std::ostream& err) {
  if (options.args.empty()) {
    err << "sparkfield check: no files given\nUsage: sparkfield check FILE...\n";
    return 2;
  }
  int status = 0;
  for (const std::string& arg : options.args) {
    const auto errors = Check(arg);
    if (errors.empty()) {
      out << "OK " << arg << "\n";
      continue;
    }
    status = 1;
    for (const ContentError& e : errors) err << e.ToString() << "\n";
  }
  out.flush();
  err.flush();
  return status;
}

}  // namespace sf

/*
 * Checks content files named on the command line and turns the findings into an exit code.
 * RunCheckCommand sorts flags from files, loads the play content once if the design lint was asked
 * for, then passes the files one by one to Check, which picks a loader by extension or file name.
 * Errors go to err and results to out. A bad file doesn't stop the loop, so a single run reports
 * on every file given.
 */
#include "app/check_command.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "content/game_settings.h"
#include "content/level_parser.h"
#include "content/level_set_check.h"
#include "content/play_scenes.h"
#include "content/tower_kinds.h"
#include "platform/data_folder.h"
#include "solver/design_lint.h"
#include "store/progress_settings.h"

namespace sf {

namespace {

constexpr const char* kUsage = "Usage: sparkfield check [--design [--strict]] FILE...\n";

// The design warnings of a level file without errors, printed; the number of them no comment silences.
size_t CheckDesign(const std::string& arg, const LevelDescription& level, const PlayContent& content,
                   std::ostream& out) {
  std::string text;
  if (ReadContentFile(arg, text)) text.clear();
  const solver::DesignReport report = solver::DesignLint::Run(level, text, content.kinds, content.game);
  size_t silenced = 0;
  for (const solver::DesignWarning& w : report.warnings) {
    if (w.silenced) ++silenced;
    else out << solver::DesignLint::Format(arg, w) << "\n";
  }
  // Silenced warnings are mentioned only when none are open: one silenced and none open gives "OK
  // a.lvl (1 design warning silenced)".
  const size_t open = report.Open();
  if (open == 0) {
    out << "OK " << arg;
    if (silenced > 0) out << " (" << silenced << " design warning" << (silenced == 1 ? "" : "s") << " silenced)";
    out << "\n";
  }
  return open;
}

// An empty result means the file passed. A null design skips the lint; warnings adds up over the
// files, and printed tells the caller that CheckDesign has already written this file's result, so
// no second OK line follows.
std::vector<ContentError> Check(const std::string& arg, const PlayContent* design, std::ostream& out,
                                size_t& warnings, bool& printed) {
  const std::filesystem::path path(arg);
  const std::string name = path.filename().string();
  if (path.extension() == ".lvl") {
    LevelParseResult r = LoadLevelFile(path);
    if (r.ok() && design) {
      warnings += CheckDesign(arg, *r.level, *design, out);
      printed = true;
    }
    return r.errors;
  }
  if (name == "towers.json") return LoadTowerKinds(path).errors;
  if (name == "game.json") return LoadGameSettings(path).errors;
  if (name == "progress.json") {
    // The lists are checked against the level files beside them: the set they describe.
    ProgressSettingsResult r = ProgressSettings::LoadFile(path);
    if (!r.ok()) return r.errors;
    // The strawberry gate is game.json's; a set without one (or with a game.json that has errors of its own) is
    // checked without the gate.
    const std::filesystem::path game = path.parent_path() / "game.json";
    // With an error code, exists returns false instead of throwing, so a game.json that cannot be
    // looked up counts as absent.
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
  bool design = false, strict = false;
  std::vector<std::string> files;
  // Flags may stand anywhere among the files; any other argument is taken as a file name and left
  // for Check to judge.
  for (const std::string& a : options.args) {
    if (a == "--design") design = true;
    else if (a == "--strict") strict = true;
    else files.push_back(a);
  }
  if (strict && !design) {
    err << "sparkfield check: --strict goes with --design (it fails the check on design warnings)\n" << kUsage;
    return 2;
  }
  if (files.empty()) {
    err << "sparkfield check: no files given\n" << kUsage;
    return 2;
  }
  // Stays empty without --design, so a plain check needs no data folder.
  std::optional<PlayContent> content;
  if (design) {
    const DataFolder::Lookup data = DataFolder::Find();
    if (!data.found()) {
      err << "sparkfield check: " << data.Message() << "\n";
      return 1;
    }
    std::vector<ContentError> contentErrors;
    content = LoadPlayContent(data.folder / "levels", &contentErrors);
    if (!content) {
      for (const ContentError& e : contentErrors) err << e.ToString() << "\n";
      return 1;
    }
  }
  int status = 0;
  size_t warnings = 0;
  for (const std::string& arg : files) {
    bool printed = false;
    const auto errors = Check(arg, content ? &*content : nullptr, out, warnings, printed);
    if (errors.empty()) {
      if (!printed) out << "OK " << arg << "\n";
      continue;
    }
    status = 1;
    for (const ContentError& e : errors) err << e.ToString() << "\n";
  }
  // Open warnings alone fail the run only under --strict: two levels with 2 and 1 open warnings
  // make 3, which returns 1 with the flag and 0 without it.
  if (strict && warnings > 0 && status == 0) status = 1;
  out.flush();
  err.flush();
  return status;
}

}  // namespace sf

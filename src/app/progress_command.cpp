#include "app/progress_command.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/data_folder.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/printable.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "store/progress_settings.h"
#include "store/nrbf_reader.h"
#include "store/save_control.h"
#include "store/sync_round.h"

namespace sf {

namespace {

const char* StateName(SaveControl::FileState state) {
  switch (state) {
    case SaveControl::FileState::Read: return "read";
    case SaveControl::FileState::Absent: return "absent";
    case SaveControl::FileState::MovedAside: return "moved aside";
    case SaveControl::FileState::Unreadable: return "unreadable";
    case SaveControl::FileState::NotLoaded: break;
  }
  return "not loaded";
}

}  // namespace

SaveControl* OpenProgressStore(World& world, const Options& options, bool readOnly, const char* command) {
  if (const DataFolder::Lookup data = DataFolder::Find(); !data.found()) {
    std::fprintf(stderr, "sparkfield %s: %s\n", command, data.Message().c_str());
    return nullptr;
  }
  const ProgressSettingsResult loaded = ProgressSettings::LoadFile(ProgressSettings::DefaultFile());
  if (!loaded.ok()) {
    for (const ContentError& e : loaded.errors)
      std::fprintf(stderr, "sparkfield %s: %s\n", command, e.ToString().c_str());
    return nullptr;
  }
  // A command that only reads leaves a missing folder unmade, a refused file where it is and writes nothing back.
  world.storage() = readOnly ? Storage::Locate(options.dataDir) : Storage::ForUser(options.dataDir);
  world.device().platform = options.platform;
  Node* node = world.CreateNode("SaveControl");
  SaveControl* store = node->AddComponent<SaveControl>(*loaded.settings);
  store->readOnly = readOnly;
  store->Load();
  return store;
}

namespace {

bool PrintJson(const nlohmann::ordered_json& j) {
  return std::printf("%s\n", j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str()) > 0;
}

int Export(const Options& options, const std::string& file) {
  World world;
  SaveControl* store = OpenProgressStore(world, options, true, "progress");
  if (!store) return 1;
  const ProgressRecord record = store->Record();
  std::string error;
  if (!Storage::WriteFileAtomic(file, WriteProgressFile(record), &error)) {
    std::fprintf(stderr, "sparkfield progress: could not write %s: %s\n", file.c_str(), error.c_str());
    return 1;
  }
  nlohmann::ordered_json out;
  out["exported"] = Printable(file);
  out["progress"] = SummarizeProgress(record);
  PrintJson(out);
  return 0;
}

int Import(const Options& options, const std::string& file) {
  std::string error;
  bool missing = false;
  const auto bytes = Storage::ReadFile(file, kMaxSaveFileBytes, &error, &missing);
  if (!bytes) {
    std::fprintf(stderr, "sparkfield progress: cannot read %s: %s\n", file.c_str(),
                 missing ? "there is no such file" : error.c_str());
    return 1;
  }
  const auto other = ReadProgressFile(*bytes, &error);
  if (!other) {
    std::fprintf(stderr, "sparkfield progress: %s: %s\n", file.c_str(), error.c_str());
    return 1;
  }
  World world;
  SaveControl* store = OpenProgressStore(world, options, false, "progress");
  if (!store) return 1;
  if (store->lastLoad().state == SaveControl::FileState::MovedAside)
    std::fprintf(stderr, "sparkfield progress: the save file could not be read (%s) and was kept aside as %s\n",
                 store->lastLoad().error.c_str(), store->lastLoad().movedTo.string().c_str());
  const bool changed = store->MergeIn(*other);
  if (const std::string problem = store->TakeSaveProblem(); !problem.empty()) {
    std::fprintf(stderr, "sparkfield progress: the merged progress could not be saved: %s\n", problem.c_str());
    return 1;
  }
  nlohmann::ordered_json out;
  out["imported"] = Printable(file);
  out["read"] = SummarizeProgress(*other);
  out["changed"] = changed;
  out["progress"] = SummarizeProgress(store->Record());
  PrintJson(out);
  return 0;
}

}  // namespace

int RunProgressCommand(const Options& options) {
  if (options.args.size() == 2 && options.args[0] == "--export") return Export(options, options.args[1]);
  if (options.args.size() == 2 && options.args[0] == "--import") return Import(options, options.args[1]);
  bool json = false;
  for (const std::string& a : options.args) {
    if (a == "--json") {
      json = true;
      continue;
    }
    std::fprintf(stderr, "sparkfield progress: unexpected argument '%s'%s\nTry 'sparkfield progress --help'.\n",
                 a.c_str(), a == "--export" || a == "--import" ? " (give one of --export FILE and --import FILE alone)" : "");
    return 2;
  }
  World world;
  SaveControl* store = OpenProgressStore(world, options, true, "progress");
  if (!store) return 1;
  const SaveControl::LoadReport report = store->lastLoad();

  nlohmann::ordered_json file = {{"path", Printable(store->SaveFilePath().string())},
                                 {"state", StateName(report.state)}};
  if (!report.error.empty()) file["error"] = Printable(report.error);
  if (!report.movedTo.empty()) file["movedTo"] = Printable(report.movedTo.string());
  if (!json) {
    // For a person: how far the player is, and where the file is.
    const int won = store->LastWonLevel();
    std::printf("Levels won in a row: %d (the game continues at level %d)\n", won, won);
    std::printf("Strawberries found: %d\n", store->CountStrawberries());
    std::printf("Save file: %s (%s%s%s)\n", Printable(store->SaveFilePath().string()).c_str(), StateName(report.state),
                report.error.empty() ? "" : ": ", Printable(report.error).c_str());
    return 0;
  }
  const nlohmann::ordered_json out = {
      {"format", kProgressJsonFormat},
      {"towersUsedToWin", store->towersUsedToWin},
      {"strawberryGot", store->strawberryGot},
      {"warpGot", store->warpGot},
      {"easterGot", store->easterGot},
      {"languageChosen", store->languageChosen},
      {"ancientUpdateCheck", store->ancientUpdateCheck},
      {"warpSwitchesUnlocked", store->warpSwitchesUnlocked},
      {"lastWonLevel", store->LastWonLevel()},
      {"strawberries", store->CountStrawberries()},
      {"file", file},
  };
  std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  return 0;
}

}  // namespace sf

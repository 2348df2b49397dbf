/*
 * Reads the player's saved progress without changing it and prints it for a person or, with
 * --json, as one JSON object. The arguments, the data folder and the progress settings are checked
 * first, each with its own early return. Then a World gets its storage and platform, and a
 * SaveControl component loads the file into its fields. The load report and those fields feed both
 * outputs, so a refused file is still reported and still returns 0.
 */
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
#include "store/save_control.h"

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

int RunProgressCommand(const Options& options) {
  bool json = false;
  // --json may be repeated; the first other argument ends the command with 2 before a file is
  // read.
  for (const std::string& a : options.args) {
    if (a == "--json") {
      json = true;
      continue;
    }
    std::fprintf(stderr, "sparkfield progress: unexpected argument '%s'\nTry 'sparkfield progress --help'.\n",
                 a.c_str());
    return 2;
  }
  if (const DataFolder::Lookup data = DataFolder::Find(); !data.found()) {
    std::fprintf(stderr, "sparkfield progress: %s\n", data.Message().c_str());
    return 1;
  }
  const ProgressSettingsResult loaded = ProgressSettings::LoadFile(ProgressSettings::DefaultFile());
  if (!loaded.ok()) {
    for (const ContentError& e : loaded.errors) std::fprintf(stderr, "sparkfield progress: %s\n", e.ToString().c_str());
    return 1;
  }

  World world;
  // The command only reads: a missing folder means no save file and is not made, a refused file stays where it is
  // and nothing is written back.
  world.storage() = Storage::Locate(options.dataDir);
  world.device().platform = options.platform;
  Node* node = world.CreateNode("SaveControl");
  SaveControl* store = node->AddComponent<SaveControl>(*loaded.settings);
  // Must be set before Load(), or a refused file could be moved aside.
  store->readOnly = true;
  store->Load();
  const SaveControl::LoadReport report = store->lastLoad();

  nlohmann::ordered_json file = {{"path", Printable(store->SaveFilePath().string())},
                                 {"state", StateName(report.state)}};
  // The keys error and movedTo are left out when there is nothing to tell, so a reader of the JSON
  // must not count on them.
  if (!report.error.empty()) file["error"] = Printable(report.error);
  if (!report.movedTo.empty()) file["movedTo"] = Printable(report.movedTo.string());
  if (!json) {
    // For a person: how far the player is, and where the file is.
    const int won = store->LastWonLevel();
    std::printf("Levels won in a row: %d (the game continues at level %d)\n", won, won);
    std::printf("Strawberries found: %d\n", store->CountStrawberries());
    // An error follows the state after a colon; without one the brackets hold just the state, as
    // in "(read)".
    std::printf("Save file: %s (%s%s%s)\n", Printable(store->SaveFilePath().string()).c_str(), StateName(report.state),
                report.error.empty() ? "" : ": ", Printable(report.error).c_str());
    return 0;
  }
  // ordered_json keeps the keys in the order written here, format first.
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
  // An indent of -1 keeps the object on one line. The replace handler writes U+FFFD for bytes that
  // are not UTF-8, where dump would otherwise throw.
  std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  return 0;
}

}  // namespace sf

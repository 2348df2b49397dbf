// The game manager's scene settings that are not the progress store's: where the fake ending comes, whether start-up
// opens the first level not yet won, and how long a player tower's cascade takes. Kept as data in levels/flow.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sf {

struct FlowSettings {
  int lastLevelIdBEFOREFAKE = 40;
  bool OPENlastLEVEL = true;
  float delayPowerFx = 0.4f;
  float delayPowerLargeFx = 0.5f;

  // The settings, or nullopt with `error` naming the file and what was wrong in it.
  static std::optional<FlowSettings> Parse(const std::string& text, const std::string& fileName, std::string* error);
  static std::optional<FlowSettings> LoadFile(const std::filesystem::path& path, std::string* error);
};

}  // namespace sf

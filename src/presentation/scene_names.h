// The names of the game's scenes, each written once: the manager's own scene, a level's scene "LVL" + its number, a
// warp level's "LVLwarp" + its zone, and the scenes outside the level sequence.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sf {

namespace scene {

inline constexpr const char* kTitle = "TITLE";  // the scene the game starts with
inline constexpr const char* kMain = "main";
// The loader's name for the level the player continues with.
inline constexpr const char* kLastLevel = "last";
inline constexpr const char* kFakeEnd = "FAKEEND";
inline constexpr const char* kEnd = "END";
inline constexpr const char* kRateMe = "RATEME";
inline constexpr const char* kFinal = "FINAL";

inline constexpr std::string_view kLevelPrefix = "LVL";
inline constexpr std::string_view kWarpPrefix = "LVLwarp";

// The three picture scenes outside the level sequence (the fake ending, the review request, the end screen): no
// board and none of a level's interface.
inline bool IsEnding(std::string_view name) { return name == kFakeEnd || name == kEnd || name == kRateMe; }
// The level editor, and the scene its trial play plays the design in.
inline constexpr const char* kEditor = "EDITOR";
inline constexpr const char* kEditorTrial = "EDITORTRIAL";
// The scenes without a board or a level's interface: the three pictures and the editor.
inline bool IsOutsidePlay(std::string_view name) { return IsEnding(name) || name == kEditor; }

inline std::string Level(int number) { return std::string(kLevelPrefix) + std::to_string(number); }
inline std::string Warp(int zone) { return std::string(kWarpPrefix) + std::to_string(zone); }

// The level number of a level scene's name ("LVL12" is 12); none for any other scene, warp levels included.
inline std::optional<int> LevelNumber(std::string_view name) {
  if (!name.starts_with(kLevelPrefix)) return std::nullopt;
  const std::string_view digits = name.substr(kLevelPrefix.size());
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace scene

}  // namespace sf

// PlayerData: the progress record kept in the save file and in the cloud saved game.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sf {

struct PlayerData {
  std::vector<int32_t> towersUsedToWin;
  // A record may lack a collectible list (or hold a null one); applying it then keeps the store's list.
  std::optional<std::vector<int32_t>> strawberryGot;
  std::optional<std::vector<int32_t>> warpGot;
  std::optional<std::vector<int32_t>> easterGot;
  int32_t languageChosen = -1;
  int32_t ancientUpdateCheck = 0;
  bool warpSwitchesUnlocked = false;

  bool operator==(const PlayerData&) const = default;
};

// The .NET type name of the lists, exactly as earlier installations wrote it.
inline constexpr std::string_view kInt32ListTypeName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=2.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kPlayerDataClassName = "PlayerData";
inline constexpr std::string_view kPlayerDataLibraryName = "Assembly-CSharp";

}  // namespace sf

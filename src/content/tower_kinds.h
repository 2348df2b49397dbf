// The six tower kinds as data (levels/towers.json): each kind's power pattern, shift and bomb pattern, plus the
// pattern mines spread. Level files name kinds by the names below; a kind's id is its template's registry index.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content_error.h"

namespace sf {

constexpr int kTowerKindCount = 6;
// Kind names by id: 0 arc, 1 up, 2 side, 3 horizontal, 4 vertical, 5 bomb.
extern const std::array<const char*, kTowerKindCount> kTowerKindNames;
// The id of a kind name, or -1.
int TowerKindId(std::string_view name);
// "arc, up, side, horizontal, vertical or bomb", for messages.
std::string TowerKindList();

// A cell offset as `TowerScript.PowerOffset` has it: from the tile at (x, y) it names the tile (x + dx, y - dy).
struct TowerOffset {
  int x = 0;
  int y = 0;
  bool operator==(const TowerOffset&) const = default;
};

struct TowerKind {
  int id = 0;
  std::string name;
  std::vector<TowerOffset> powerOffsets;  // `powerOffsets`, in cascade order
  int shiftX = 0, shiftY = 0;             // `shiftX`, `shiftY`: at most one is not 0
  std::vector<TowerOffset> bombOffsets;   // `bombOffsets`: empty unless the tower is a bomb
};

struct TowerKinds {
  std::array<TowerKind, kTowerKindCount> kinds;  // by id
  std::vector<TowerOffset> minePowerOffsets;     // what a mine spreads unless its level names a kind's pattern

  const TowerKind* Find(std::string_view name) const;
};

struct TowerKindsResult {
  std::optional<TowerKinds> kinds;
  std::vector<ContentError> errors;
  bool ok() const { return kinds.has_value(); }
};

TowerKindsResult ParseTowerKinds(std::string_view text, const std::string& file);
TowerKindsResult LoadTowerKinds(const std::filesystem::path& path);

}  // namespace sf

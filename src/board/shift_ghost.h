// ShiftGhost: the build preview of a sliding tower shows the row or column as it will stand after the slide: a pale
// copy of each tile and what stands on it, one cell along (wrapping round), with the carried tower on the cell its
// tile lands on and the tiles its power reaches lit on their copies.
#pragma once

#include <vector>

#include "platform/object.h"

namespace sf {

class Node;
class Tile;
class Tileset;
class World;

class ShiftGhost {
 public:
  // The picture of `from`'s row (shiftX) or column (shiftY) after the slide; `tower` is the carried tower, `powered`
  // the tiles its power reaches first.
  static void Show(Tileset& board, Tile& from, int shiftX, int shiftY, Node* tower, const std::vector<Tile*>& powered);
  static void Hide(Tileset& board);
  // The ghost's holder, when one shows (for tests).
  static Node* Holder(World& world);
  static constexpr const char* kName = "ShiftGhost";
};

}  // namespace sf

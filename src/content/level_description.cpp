/*
 * Gives content kinds their words in the level file, and finds tiles and children in a level
 * description. Find goes through TileAt, so an unknown cell and a child index out of range both
 * give null. The returned pointers lead into the description and hold only while its contents stay
 * in place.
 */
#include "content/level_description.h"

namespace sf {

namespace level {

const char* KindName(ContentKind kind) {
  switch (kind) {
    case ContentKind::House: return "house";
    case ContentKind::WarpSwitch: return "warp-switch";
    case ContentKind::Tower: return "tower";
    case ContentKind::Mine: return "mine";
    case ContentKind::Rocks: return "rocks";
    case ContentKind::ToggleRocks: return "toggle-rocks";
    case ContentKind::EnemyCrystal: return "enemy-crystal";
    case ContentKind::Creep: return "creep";
    case ContentKind::Worm: return "worm";
    case ContentKind::Strawberry: return "strawberry";
    case ContentKind::WarpGate: return "warp-gate";
    case ContentKind::EnergyField: return "energy";
    case ContentKind::WaterField: return "water";
    case ContentKind::Stone: return "stone";
    case ContentKind::FinalSwitch: return "final-switch";
  }
  return "?";
}

}  // namespace level

const level::Tile* LevelDescription::TileAt(level::Cell cell) const {
  if (cell.x < 0 || cell.x >= level::kWidth || cell.y < 0 || cell.y >= level::kHeight) return nullptr;
  // Compares stored cells instead of computing an index, so a tile whose cell was not filled in
  // counts as (0,0).
  for (const auto& row : rows)
    for (const auto& tile : row)
      if (tile.cell == cell) return &tile;
  return nullptr;
}

const level::Content* LevelDescription::Find(level::ContentRef ref) const {
  const level::Tile* tile = TileAt(ref.cell);
  if (!tile || ref.child < 0 || ref.child >= static_cast<int>(tile->children.size())) return nullptr;
  return &tile->children[static_cast<size_t>(ref.child)];
}

}  // namespace sf

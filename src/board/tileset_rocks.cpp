// The board's rock toggling after every turn (and back on undo): the tags flip at once so the tiles' queries see the
// new state straight away; the rocks animate `delay` seconds later and, during a drag, refresh the preview.
#include "board/tile.h"
#include "board/tileset.h"
#include "board/toggle_rocks.h"
#include "board/tower_drag.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "platform/world.h"
#include "presentation/tags.h"

namespace sf {

void Tileset::ToggleRocks(float delay) {
  if (!initialized) return;
  for (const Ref<sf::ToggleRocks>& r : allRocks)
    if (sf::ToggleRocks* rock = r.get())
      rock->node()->SetTag(rock->node()->CompareTag(tag::kBlocker) ? Node::kUntagged : tag::kBlocker);
  if (delay > 0)
    StartRoutine(ShowToggledRocksAfter(delay));
  else
    ShowToggledRocks();
}

Routine Tileset::ShowToggledRocksAfter(float delay) {
  co_await Wait(delay);
  ShowToggledRocks();
}

void Tileset::ShowToggledRocks() {
  const auto rocks = allRocks;
  const TowerDrag* drag = TowerDrag::Live();
  for (const Ref<sf::ToggleRocks>& r : rocks) {
    sf::ToggleRocks* rock = r.get();
    if (!rock) continue;
    // The tag is the truth: an undo that flips the tags back before an earlier flip has shown must not leave the
    // rock showing (and tagged with) the opposite of what the tiles see.
    if (rock->areBlocking != rock->node()->CompareTag(tag::kBlocker)) rock->ToggleState();
    if (!drag || !drag->dragging) continue;
    const Vec3 at = rock->node()->position();
    if (Tile* t = GetTileAt(at.x, at.y, true)) t->StartBuilding();
    const Vec3 p = Camera::PointerWorldPosition(world());
    if (Tile* hovered = GetTileAt(p.x + drag->towerOffset.x, p.y + drag->towerOffset.y, true))
      hovered->SetOverBuildTEMPORARY();
  }
}

}  // namespace sf

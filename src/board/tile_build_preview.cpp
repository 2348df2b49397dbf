// The build preview: while a tower is dragged every tile's marker shows whether the tower could stand there, and the
// tile under the pointer shows what the tower would power, shift and blast, and what the blast would clear; the
// will-power test refuses a tower whose power would reach an enemy crystal, directly or through mines.
#include <algorithm>

#include "board/bomb_preview.h"
#include "board/build_marker.h"
#include "board/enemy_crystal.h"
#include "board/house_script.h"
#include "board/mine_script.h"
#include "board/shift_ghost.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "platform/node.h"

namespace sf {

namespace {
BuildMarker* MarkerOf(Tile* t) { return t ? t->buildMarker.get() : nullptr; }
}  // namespace

void Tile::StartBuilding() {
  if (!node()->activeInHierarchy()) return;
  if (BuildMarker* m = MarkerOf(this)) m->StartBuild(CanBuild(), HasWarp());
}

void Tile::CancelBuilding() {
  if (!node()->activeInHierarchy()) return;
  if (BuildMarker* m = MarkerOf(this)) m->CancelBuild();
}

void Tile::SetOverBuildTEMPORARY() {
  // Leaves the marker as it is on a tile that cannot take a tower.
  if (!CanBuild()) return;
  if (BuildMarker* m = MarkerOf(this)) m->OverBuild(true);
}

void Tile::DoOverOffsetTiles(const std::vector<PowerOffset>* offsets, const std::function<void(Tile*)>& action) {
  Tileset* board = tileset();
  if (!offsets || !board) return;
  // The cell comes from where the tile stands now, which a running shift may have moved.
  const Vec3 p = node()->position();
  const int cx = board->GridX(p.x), cy = board->GridY(p.y);
  std::vector<Tile*> visited;
  for (const PowerOffset& o : *offsets) {
    // Pattern y counts downward while board rows count upward, hence the minus: offset {0, -1}
    // from row 2 gives row 3.
    Tile* t = board->GetTileAt(cx + o.x, cy - o.y, true);
    if (!t || !t->node()->activeInHierarchy() || std::find(visited.begin(), visited.end(), t) != visited.end())
      continue;
    visited.push_back(t);
    action(t);
  }
}

void Tile::SetAsBuildTarget(const std::vector<PowerOffset>& offsets, int power, TowerScript* ts) {
  CancelBuildTarget(ts);
  const bool canBuild = CanBuild();
  if (BuildMarker* m = MarkerOf(this)) m->OverBuild(canBuild);
  towerPowerOffsets = offsets;
  if (!HasWarp()) {
    std::vector<Tile*> mines;
    std::vector<Tile*> lit{this};
    auto light = [&](Tile* t) {
      lit.push_back(t);
      // A mine goes off once: one already lit passes nothing on.
      if (MineScript* ms = t->GetMine(); ms && !(ms->houseScript && ms->houseScript->powered)) mines.push_back(t);
      BuildMarker* m = MarkerOf(t);
      if (!m) return;
      if (t->GetEnemy())
        m->OverBuild(false);
      else
        m->StartWillPowerUp(!canBuild, power);
    };
    DoOverOffsetTiles(&offsets, light);
    // Power that reaches a mine goes on along the mine's own pattern, and on through every mine that reaches.
    Tileset* board = tileset();
    for (size_t i = 0; board && i < mines.size(); ++i) {
      const TowerScript* mine = mines[i]->GetTower();
      if (!mine) continue;
      for (const PowerOffset& o : mine->powerOffsets) {
        Tile* t = board->GetTileAt(mines[i]->x + o.x, mines[i]->y - o.y, true);
        if (!t || !t->node()->activeInHierarchy() || std::find(lit.begin(), lit.end(), t) != lit.end()) continue;
        chainPreview.emplace_back(t);
        light(t);
      }
    }
  }
  if (!ts) return;
  if (ts->shiftX != 0 || ts->shiftY != 0) {
    const int dir = HasWaterField() ? -1 : 1;
    const std::vector<PowerOffset>& row = ts->shiftX != 0 ? shiftOffsetsX : shiftOffsetsY;
    DoOverOffsetTiles(&row, [&](Tile* t) {
      if (BuildMarker* m = MarkerOf(t)) m->StartWillShift(dir * ts->shiftX, dir * ts->shiftY, canBuild);
    });
    // Where the row or column will stand, and where the power it carries will be.
    if (Tileset* board = tileset(); board && canBuild) {
      std::vector<Tile*> powered;
      DoOverOffsetTiles(&offsets, [&](Tile* t) { powered.push_back(t); });
      ShiftGhost::Show(*board, *this, dir * ts->shiftX, dir * ts->shiftY, ts->node(), powered);
    }
  }
  if (!ts->bombOffsets.empty()) {
    std::vector<Tile*> hit;
    DoOverOffsetTiles(&ts->bombOffsets, [&](Tile* t) {
      hit.push_back(t);
      if (BuildMarker* m = MarkerOf(t)) m->StartWillBomb(canBuild, !BombPreview::ClearedOn(*t).empty());
    });
    // What the blast would clear fades in and out, where the bomb can go.
    if (canBuild) BombPreview::Show(world(), hit);
  }
}

void Tile::CancelBuildTarget(TowerScript* ts) {
  if (BuildMarker* m = MarkerOf(this)) m->CancelOverBuild(CanBuild());
  if (towerPowerOffsets) {
    const std::vector<PowerOffset> offsets = *towerPowerOffsets;
    DoOverOffsetTiles(&offsets, [](Tile* t) {
      if (BuildMarker* m = MarkerOf(t)) {
        m->CancelWillPowerUp();
        m->CancelOverBuild(t->CanBuild());
      }
    });
    towerPowerOffsets.reset();
  }
  for (const Ref<Tile>& ref : chainPreview)
    if (Tile* t = ref.get())
      if (BuildMarker* m = MarkerOf(t)) {
        m->CancelWillPowerUp();
        m->CancelOverBuild(t->CanBuild());
      }
  chainPreview.clear();
  if (!ts) return;
  if (ts->shiftX != 0 || ts->shiftY != 0) {
    const std::vector<PowerOffset>& row = ts->shiftX != 0 ? shiftOffsetsX : shiftOffsetsY;
    DoOverOffsetTiles(&row, [](Tile* t) {
      if (BuildMarker* m = MarkerOf(t)) m->CancelWillShift();
    });
    if (Tileset* board = tileset()) ShiftGhost::Hide(*board);
  }
  if (!ts->bombOffsets.empty()) {
    DoOverOffsetTiles(&ts->bombOffsets, [](Tile* t) {
      if (BuildMarker* m = MarkerOf(t)) m->CancelWillBomb();
    });
    BombPreview::Hide(world());
  }
}

void Tileset::StartBuilding() {
  for (int x = 0; x < MAP_WIDTH; ++x)
    for (int y = 0; y < MAP_HEIGHT; ++y)
      if (Tile* t = GetTileAt(x, y, false)) t->StartBuilding();
}

void Tileset::CancelBuilding() {
  ShiftGhost::Hide(*this);
  BombPreview::Hide(world());
  for (int x = 0; x < MAP_WIDTH; ++x)
    for (int y = 0; y < MAP_HEIGHT; ++y)
      if (Tile* t = GetTileAt(x, y, false)) t->CancelBuilding();
}

std::vector<Node*>& Tileset::WillPowerRocks(std::vector<Node*>& rocks, Tile* startTile, TowerScript* tower) {
  // The visited list is cleared only here, before the recursion. Clearing it inside WillPowerFrom
  // would let two mines that power each other recurse without end. `rocks` is appended to, not
  // emptied, so old entries remain.
  willPowerTiles.clear();
  WillPowerFrom(rocks, startTile, tower);
  return rocks;
}

void Tileset::WillPowerFrom(std::vector<Node*>& rocks, Tile* from, TowerScript* tower) {
  if (!from || !tower) return;
  for (const PowerOffset& o : tower->powerOffsets) {
    // Counts from the tile's stored cell, whereas DoOverOffsetTiles works from the node's
    // position; the two can differ while a shift is still moving.
    Tile* t = GetTileAt(from->x + o.x, from->y - o.y, true);
    if (!t || !t->node()->activeInHierarchy()) continue;
    if (std::any_of(willPowerTiles.begin(), willPowerTiles.end(), [t](const Ref<Tile>& w) { return w.get() == t; }))
      continue;
    // Recorded before the mine step below, so each tile is handled once and its crystal is listed
    // once, however many mines reach it.
    willPowerTiles.emplace_back(t);
    if (EnemyCrystal* crystal = t->GetEnemy()) rocks.push_back(crystal->node());
    // A mine passes power on with its own tower's pattern, so the search continues from its tile.
    if (t->GetMine())
      if (TowerScript* mineTower = t->GetTower()) WillPowerFrom(rocks, t, mineTower);
  }
}

}  // namespace sf

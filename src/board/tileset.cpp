/*
 * Keeps the grid that maps cells to tiles, and turns tower patterns and slides into changes on
 * those tiles. Start-up reads the level's rows, records the tile and world position of each cell,
 * then lets the level's own towers build. A lookup made before that runs start-up first, so
 * callers need not wait for the first frame. Power changes and slides both find their tiles
 * through this grid. A slide gives tiles new cells at once and rebuilds the grid, while the
 * objects take longer to arrive.
 */
#include "board/tileset.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "board/house_script.h"
#include "board/level_host.h"
#include "board/lvl_settings.h"
#include "board/mine_script.h"
#include "board/tile.h"
#include "board/toggle_rocks.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace sf {

namespace {
// With the 0.9 s wait before a tower's slide this makes 1.5 s, the time kShiftExtra in
// tower_script.cpp adds to the turn; change them together.
constexpr float kShiftTime = 0.6f;
bool InGrid(int x, int y) { return x >= 0 && x < Tileset::MAP_WIDTH && y >= 0 && y < Tileset::MAP_HEIGHT; }
}  // namespace

void Tileset::Start() { StartUp(); }

// Runs from Start or from the first lookup, whichever comes first. The startingUp_ flag makes a
// lookup during tile set-up return from here at once instead of starting over; it then sees the
// grid as filled so far.
void Tileset::StartUp() {
  if (startingUp_) return;
  startingUp_ = true;
  allTiles.clear();
  for (const TileRow& r : tiles) {
    for (const Ref<Node>& ref : r.row) {
      Node* n = ref.get();
      Tile* t = n ? n->GetComponent<Tile>() : nullptr;
      if (!t) {
        Debug::LogError("Board row holds an object without a Tile: " + (n ? n->name() : std::string("(none)")));
        continue;
      }
      const Vec3 p = n->position();
      const int cx = GridX(p.x), cy = GridY(p.y);
      // A second request re-reads where the tiles are but keeps their power: running the authored fields again would
      // hand every house on a field tile its resource a second time.
      if (t->initialised_) t->Place(this, cx, cy);
      else t->Init(this, cx, cy);
      if (InGrid(cx, cy)) {
        map[cx][cy] = t;
        startTilePos[cx][cy] = p;
      } else {
        Debug::LogError("Tile outside the board: " + t->ToString());
      }
      allTiles.emplace_back(t);
    }
  }
  startingUp_ = false;
  if (initialized) return;
  // Set before the loops below, because their GetTileAt calls would otherwise enter StartUp again
  // without end.
  initialized = true;

  // Every tower that comes with the level is marked as the level's own before any of them powers the board: a mine
  // lit by another start-up tower then spreads at once, as the level's towers do, not over time like a player's.
  for (int x = 0; x < MAP_WIDTH; ++x)
    for (int y = 0; y < MAP_HEIGHT; ++y)
      if (Tile* t = GetTileAt(x, y, true))
        if (TowerScript* tower = t->GetTower()) tower->playerTower = false;
  for (int x = 0; x < MAP_WIDTH; ++x)
    for (int y = 0; y < MAP_HEIGHT; ++y)
      if (Tile* t = GetTileAt(x, y, true))
        if (TowerScript* tower = t->GetTower()) tower->InitAsNotPlayers();

  allRocks.clear();
  // The type needs its sf:: prefix here, since the member function ToggleRocks hides the plain
  // name.
  for (sf::ToggleRocks* r : GetComponentsInChildren<sf::ToggleRocks>()) allRocks.emplace_back(r);

  if (LVLsettings* settings = world().FindObjectOfType<LVLsettings>()) edgeLoop = settings->edgeLoop;
  else Debug::Log("Mising LVLsettings");
}

// Clears nothing first: each tile writes itself into the cell it names, so x and y must be updated
// before the call.
void Tileset::RebuildTileMap() {
  for (const Ref<Tile>& ref : allTiles)
    if (Tile* t = ref.get(); t && InGrid(t->x, t->y)) map[t->x][t->y] = t;
}

Vec3 Tileset::CellCentre(int x, int y) {
  return {-2.3f + kCellSize * static_cast<float>(x), -1.9f + kCellSize * static_cast<float>(y), 0};
}

// Adding 2.9 moves the left edge of column 0 to zero: its centre -2.3 gives 0.6 / 1.2 = 0.5, so 0.
// Rounding down matters left of the board, where -3.0 must give -1, not 0.
int Tileset::GridX(float wx) const { return static_cast<int>(std::floor((wx + 2.9f) / tileSize)); }
int Tileset::GridY(float wy) const { return static_cast<int>(std::floor((wy + 2.5f) / tileSize)); }

Tile* Tileset::GetTileAt(int x, int y, bool allowWrap) {
  if (!initialized) StartUp();
  // With wrapping, x = -1 becomes column 4 and x = 5 becomes column 0.
  if (edgeLoop && allowWrap) {
    // One width or height is added at most, so far-off cells such as x = -6 stay outside.
    y = (y < 0 ? y + MAP_HEIGHT : y) % MAP_HEIGHT;
    x = (x < 0 ? x + MAP_WIDTH : x) % MAP_WIDTH;
  }
  if (!InGrid(x, y)) return nullptr;
  return map[x][y].get();
}

Tile* Tileset::GetTileAt(float wx, float wy, bool allowWrap) { return GetTileAt(GridX(wx), GridY(wy), allowWrap); }
Tile* Tileset::GetTileAt(Vec3 position, bool allowWrap) { return GetTileAt(position.x, position.y, allowWrap); }

// Collects the targets before changing any, so effects of the first change cannot alter the list.
// Without a host or a player's tower, the changes land at once and the result is 0.
float Tileset::ChangeTilesPower(TowerScript* tower, Tile* startTile, int powerChange,
                                const std::vector<PowerOffset>& offsets) {
  if (!startTile) return 0;
  std::vector<Ref<Tile>> targets;
  for (const PowerOffset& o : offsets) {
    // Pattern y counts downwards while board y counts upwards, hence the minus.
    Tile* t = GetTileAt(startTile->x + o.x, startTile->y - o.y, true);
    if (!t || !t->node()->activeInHierarchy()) continue;
    // Wrapping can make two offsets name one cell, such as +2 and -3 in a row of five; its tile
    // must change only once.
    if (std::find(targets.begin(), targets.end(), Ref<Tile>(t)) != targets.end()) continue;
    targets.emplace_back(t);
  }

  LevelHost* gm = LevelHost::instance.get();
  if (!gm || !tower || !tower->playerTower) {
    for (const Ref<Tile>& t : targets)
      if (Tile* tile = t.get()) tile->PowerChange(tower, powerChange);
    return 0;
  }

  const size_t n = targets.size();
  const float total = n > 4 ? gm->delayPowerLargeFx : gm->delayPowerFx;
  bool stop = false;
  for (size_t i = 0; i < n && !stop; ++i) {
    Tile* t = targets[i].get();
    if (!t) continue;
    // Five targets start at 0, 1/5, 2/5, 3/5 and 4/5 of the total.
    t->PowerChangeDelayed(tower, powerChange, static_cast<float>(i) * (total / static_cast<float>(n)));
    // Decided on the board as it is now, before any of the scheduled changes has landed.
    for (HouseScript* h : t->node()->GetComponentsInChildren<HouseScript>())
      if (h->IsMine() && !h->IsPowered()) stop = true;
  }
  gm->setLockRestartFor(total);
  return total;
}

// A wrapping tile spends half the time sliding off the edge, jumps to the far side and slides in,
// so it arrives together with its neighbours.
void Tileset::ShiftOne(Tile* t, Vec3 wrapOut, Vec3 wrapIn, Vec3 target, bool wraps) {
  Tweens& tw = world().tweens();
  Node* n = t->node();
  if (!wraps) {
    tw.Move(n, target, kShiftTime).SetEase(Ease::InOutCubic);
    return;
  }
  Ref<Node> ref(n);
  Sequence s = tw.Sequence();
  s.Append(tw.Move(n, wrapOut, kShiftTime / 2).SetEase(Ease::InOutCubic));
  s.AppendCallback([ref, wrapIn] {
    if (Node* m = ref.get()) m->SetPosition(wrapIn);
  });
  s.Append(tw.Move(n, target, kShiftTime / 2).SetEase(Ease::InOutCubic));
}

void Tileset::ShiftTiles(Tile* from, int shiftX, int shiftY) {
  if (!from) return;
  if (shiftX != 0 && shiftY != 0) Debug::LogWarning("No diagonals!");
  Debug::Log(fmt::format("{} Shiftting {}, {}", from->ToString(), shiftX, shiftY));
  if (shiftX != 0) {
    const int r = from->y;
    // A tile found outside the board at start-up keeps its outside cell, so the index needs this
    // check.
    if (r < 0 || r >= MAP_HEIGHT) return;
    Tile* row[MAP_WIDTH];
    for (int i = 0; i < MAP_WIDTH; ++i) row[i] = map[i][r].get();
    for (int i = 0; i < MAP_WIDTH; ++i) {
      Tile* t = row[i];
      if (!t) continue;
      const int a = i + shiftX;
      const bool wraps = a < 0 || a >= MAP_WIDTH;
      // The second remainder handles negative cells: -1 gives -1, then 4, then column 4.
      const int c = ((a % MAP_WIDTH) + MAP_WIDTH) % MAP_WIDTH;
      const Vec3 target = startTilePos[c][r];
      const Vec3 step{tileSize * static_cast<float>(shiftX), 0, 0};
      // For column 4 shifted by 1, the tile leaves from 2.5 to 3.7, reappears at -3.5 and ends at
      // -2.3.
      ShiftOne(t, startTilePos[i][r] + step, target - step, target, wraps);
      t->x = c;
    }
  } else if (shiftY != 0) {
    const int c0 = from->x;
    if (c0 < 0 || c0 >= MAP_WIDTH) return;
    Tile* column[MAP_HEIGHT];
    for (int i = 0; i < MAP_HEIGHT; ++i) column[i] = map[c0][i].get();
    for (int i = 0; i < MAP_HEIGHT; ++i) {
      Tile* t = column[i];
      if (!t) continue;
      const int a = i + shiftY;
      const bool wraps = a < 0 || a >= MAP_HEIGHT;
      const int r = ((a % MAP_HEIGHT) + MAP_HEIGHT) % MAP_HEIGHT;
      const Vec3 target = startTilePos[c0][r];
      const Vec3 step{0, tileSize * static_cast<float>(shiftY), 0};
      ShiftOne(t, startTilePos[c0][i] + step, target - step, target, wraps);
      t->y = r;
    }
  }
  RebuildTileMap();
}

}  // namespace sf

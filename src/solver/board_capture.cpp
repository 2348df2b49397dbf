/*
 * Turns the live scene into the turn model's plain BoardState, checking on the way that the scene
 * holds the level the model describes. The tile pass comes first: it fills the tiles, houses and
 * mines, and leaves behind the tile pointers and mine numbers. The mine links, the toggle rocks'
 * phase, the worms and their claims are read through those tables, so they cannot move ahead of
 * it. A mismatch with the level ends the capture with a message, while deliveries or claims that
 * find no room only set `overflow` and the reading goes on.
 */
#include "solver/board_capture.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

#include "board/enemy_crystal.h"
#include "board/house_script.h"
#include "board/mine_script.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "board/toggle_rocks.h"
#include "board/tower_script.h"
#include "enemies/worm.h"
#include "flow/game_manager.h"
#include "placement/warp_script.h"
#include "platform/node.h"

namespace sf::solver {

namespace {

// Returns false so that a caller can fail in one statement; CaptureBoard drops the value with a
// comma and returns nullopt.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool IsField(const Node* c) { return c->CompareTag("EnergyField") || c->CompareTag("WaterField"); }

// A blocker of the tile's model: toggle rocks by their name (their tag follows their state), crystals by their
// behaviour, plain rocks by their tag.
bool IsBlocker(const Node* c) {
  return c->GetComponent<ToggleRocks>() || c->GetComponent<EnemyCrystal>() || c->CompareTag("Blocker");
}

// Rocks is simply what is left over, so the answer holds only for a node that IsBlocker has
// accepted.
BlockerModel::Kind BlockerKind(const Node* c) {
  if (c->GetComponent<ToggleRocks>()) return BlockerModel::Kind::Toggle;
  if (c->GetComponent<EnemyCrystal>()) return BlockerModel::Kind::Crystal;
  return BlockerModel::Kind::Rocks;
}

// A destroyed node can still be listed among the children; counted, it would shift the order by
// which blockers, fields and houses are matched.
std::vector<Node*> LiveChildren(const Node* n) {
  std::vector<Node*> out;
  for (Node* c : n->children())
    if (!c->destroyed()) out.push_back(c);
  return out;
}

}  // namespace

std::optional<BoardState> CaptureBoard(const LevelModel& L, const GameManager& gm, std::string* error) {
  Tileset* board = gm.session().tileset().get();
  if (!board || board->tiles.size() != static_cast<size_t>(kHeight)) return Fail(error, "no board in play"), std::nullopt;
  BoardState s;
  std::array<Tile*, kTiles> tiles{};
  std::map<const MineScript*, int> mineIndex;
  for (int t = 0; t < kTiles; ++t) {
    const auto& row = board->tiles[static_cast<size_t>(t / kWidth)].row;
    // A short row gives a null node, which the check below turns into a failure instead of a read
    // past the row's end.
    Node* n = static_cast<size_t>(t % kWidth) < row.size() ? row[static_cast<size_t>(t % kWidth)].get() : nullptr;
    Tile* tile = n ? n->GetComponent<Tile>() : nullptr;
    const TileModel& tm = L.tiles[static_cast<size_t>(t)];
    if (!tile || CellIndex(tile->startX, tile->startY) != tm.startCell)
      return Fail(error, fmt::format("the board's tile {} is not the level's", t)), std::nullopt;
    tiles[static_cast<size_t>(t)] = tile;
    TileState& ts = s.tiles[static_cast<size_t>(t)];
    // Checked before the cell number is made, since that number later indexes `s.at`.
    if (tile->x < 0 || tile->x >= kWidth || tile->y < 0 || tile->y >= kHeight)
      return Fail(error, "a tile stands outside the board"), std::nullopt;
    ts.cell = static_cast<uint8_t>(CellIndex(tile->x, tile->y));
    ts.power = static_cast<int8_t>(tile->powerLvl);
    // A negative count would wrap in the byte (-1 becomes 255), so it is held at 0.
    ts.bombs = static_cast<uint8_t>(std::max(0, tile->disableObstacleCount));
    size_t blocker = 0;
    int houses = 0;
    for (Node* c : LiveChildren(n)) {
      if (IsField(c)) {
        if (ts.fieldCount >= kMaxFields) return Fail(error, "too many fields on a tile"), std::nullopt;
        // Taken before the count moves on, so it is the field's own index: 1 for the second field.
        if (tile->resource.get() == c) ts.resource = static_cast<int8_t>(ts.fieldCount);
        ts.field[ts.fieldCount++] =
            static_cast<uint8_t>((c->CompareTag("WaterField") ? kFieldWater : 0) | (c->activeSelf() ? 0 : kFieldOff));
      } else if (IsBlocker(c)) {
        // Blockers are matched in child order, the n-th here with the n-th of the model, so a bit
        // of `blockersOff` means the same rocks on both sides. If only the second one is inactive,
        // the mask is 2.
        if (blocker >= tm.blockers.size() || tm.blockers[blocker].kind != BlockerKind(c))
          return Fail(error, "the rocks on a tile are not the level's"), std::nullopt;
        if (!c->activeSelf()) ts.blockersOff = static_cast<uint8_t>(ts.blockersOff | (1u << blocker));
        ++blocker;
      } else if (c->CompareTag("Creep")) {
        ++(c->activeSelf() ? ts.creepOn : ts.creepOff);
      } else if (auto* tower = c->GetComponent<TowerScript>(); tower && c->CompareTag("Tower")) {
        // Mines are caught here, ahead of the house branch, because a mine may carry a HouseScript
        // of its own and would otherwise be counted among the level's houses.
        if (auto* mine = c->GetComponent<MineScript>()) {
          if (tm.mine < 0) return Fail(error, "a mine the level does not have"), std::nullopt;
          mineIndex[mine] = tm.mine;
          if (HouseScript* h = mine->houseScript.get() ? mine->houseScript.get() : c->GetComponent<HouseScript>())
            s.minePowered[static_cast<size_t>(tm.mine)] = h->IsPowered();
        } else if (tower->playerTower && tower->isAttachedToTile && c->activeSelf() &&  // not one flying back
                   tower->bombOffsets.empty()) {  // a bomb that has landed is spent a moment later: the board as
          ++ts.towers;                            // it will settle has no tower there
        }
      } else if (c->GetComponent<WarpScript>() && !tm.warpGate) {
        ts.warp = 1;
      } else if (auto* house = c->GetComponent<HouseScript>()) {
        // Houses never leave their tiles: the k-th house here is the k-th of the level's on this tile.
        int k = 0;
        // Say the level has houses 2 and 5 on this tile and the second is being read (`houses` is
        // 1): house 2 is passed with k = 0, house 5 matches with k = 1 and leaves k at 2. Without
        // house 5, k would end at 1 and the check below would fail the capture.
        for (size_t h = 0; h < L.houses.size(); ++h) {
          if (L.houses[h].tile != t) continue;
          if (k++ != houses) continue;
          HouseState& hs = s.houses[h];
          for (int kind : house->currentResources)
            if (!hs.Deliver(kind)) s.overflow = 1;
          hs.powered = house->IsPowered();
          hs.creeped = house->IsCreeped();
          break;
        }
        if (k <= houses) return Fail(error, "a house the level does not have"), std::nullopt;
        ++houses;
      }
    }
    if (blocker != tm.blockers.size()) return Fail(error, "rocks of the level are missing"), std::nullopt;
  }
  // The inverse of `cell`, from cell to tile, made once the whole board has been read.
  for (int t = 0; t < kTiles; ++t) s.at[s.tiles[static_cast<size_t>(t)].cell] = static_cast<uint8_t>(t);

  // Links need both mines' numbers, so they wait until the tile pass has met each mine; a link to
  // a mine that is not on the board is left out.
  for (const auto& [mine, index] : mineIndex)
    for (const Ref<MineScript>& other : mine->powers)
      if (auto it = mineIndex.find(other.get()); it != mineIndex.end()) s.SetPowers(index, it->second, true);

  // The toggle rocks flip together; one on an active tile tells the phase.
  for (int t : L.toggleTiles) {
    const TileModel& tm = L.tiles[static_cast<size_t>(t)];
    size_t i = 0;
    for (Node* c : LiveChildren(tiles[static_cast<size_t>(t)]->node())) {
      if (!IsBlocker(c)) continue;
      if (tm.blockers[i].kind == BlockerModel::Kind::Toggle) {
        // Rocks that blocked at the start and have lost the tag, or the reverse, have flipped. The
        // index `i` stays within the model's blockers because the tile pass matched their number
        // and order.
        s.toggled = c->CompareTag("Blocker") != tm.blockers[i].blockingAtStart;
        break;
      }
      ++i;
    }
    break;
  }

  // The tile's number in the model, or -1; no entry of `tiles` is null by now, so a null tile
  // gives -1 too.
  auto tileId = [&](const Tile* tile) {
    for (int t = 0; t < kTiles; ++t)
      if (tiles[static_cast<size_t>(t)] == tile) return t;
    return -1;
  };
  auto standsOn = [&](const Worm* w) {
    const Node* parent = w->node()->parent();
    return tileId(parent ? parent->GetComponent<Tile>() : nullptr);
  };
  int worms = 0;
  for (Worm* w : board->GetComponentsInChildren<Worm>(true)) {
    if (!w->isHead) continue;
    // A head is known by the tile it started on: the first it stood on, or, before it has played, the one it is on.
    const int start = w->visited.empty() ? standsOn(w) : tileId(w->visited.front().get());
    int index = -1;
    for (size_t i = 0; i < L.worms.size(); ++i)
      if (L.wormPieceStart[static_cast<size_t>(L.worms[i].firstPiece)] == start) index = static_cast<int>(i);
    if (index < 0) return Fail(error, "a worm the level does not have"), std::nullopt;
    const WormModel& wm = L.worms[static_cast<size_t>(index)];
    // The head is not among its segments, hence the 1. This check also keeps the index `p - 1`
    // below within `segments`.
    if (static_cast<int>(w->segments.size()) + 1 != wm.pieces)
      return Fail(error, "a worm of another length than the level's"), std::nullopt;
    WormState& ws = s.worms[static_cast<size_t>(index)];
    ws.found = w->current ? 1 : 0;
    ws.prefDir = static_cast<int8_t>(w->preferedMoveDir);
    ws.disabled = w->disabledOnTurn != -1;
    ws.holds = static_cast<uint8_t>(std::max(0, w->bombHolds));
    for (int p = 0; p < wm.pieces; ++p) {
      const Worm* piece = p == 0 ? w : w->segments[static_cast<size_t>(p - 1)].get();
      const int at = piece ? standsOn(piece) : -1;
      if (at < 0) return Fail(error, "a worm piece off the board"), std::nullopt;
      s.wormPiece[static_cast<size_t>(wm.firstPiece + p)] = static_cast<uint8_t>(at);
    }
    ++worms;
  }
  if (worms != static_cast<int>(L.worms.size())) return Fail(error, "worms of the level are missing"), std::nullopt;
  for (const Ref<Tile>& t : gm.wormClaims.tiles) {
    // The claims have a fixed number of places; one too many marks the state as inexact instead of
    // writing past the array.
    if (s.targetCount >= s.targets.size()) {
      s.overflow = 1;
      break;
    }
    const int id = tileId(t.get());
    if (id >= 0) s.targets[s.targetCount++] = static_cast<uint8_t>(id);
  }
  s.targetsTurn = static_cast<int8_t>(std::clamp(gm.wormClaims.turn, -1, 127));

  s.turn = static_cast<uint8_t>(std::max(0, gm.session().turnId()));
  s.placed = static_cast<uint8_t>(gm.session().buildTowers().size());
  s.won = gm.session().tintShown();
  return s;
}

}  // namespace sf::solver

/*
 * Grows creep over the board turn by turn and takes it back on an undo. Start subscribes the piece
 * to the level host with Turn and UndoTurn as handlers. Turn offers the four neighbours to
 * TrySpread, which refuses the cell or marks a house there and has SpawnCreep make the new piece.
 * The changes are recorded in turnChanges under the turn id and UndoTurn works from that record
 * alone, so a change left out of it would outlast the undo.
 */
#include "enemies/creep_spreading.h"

#include <algorithm>

#include "board/house_script.h"
#include "board/level_host.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "presentation/tags.h"

namespace sf {

namespace {
constexpr size_t kPlannedTurns = 5;
constexpr float kGrowTime = 0.5f;
constexpr float kSproutScale = 0.4f;
}  // namespace

void CreepSpreading::Start() {
  if (LevelHost* host = LevelHost::instance.get()) {
    host->Subscribe(this, [this](int id) { Turn(id); }, [this](int id) { UndoTurn(id); });
    subscribed_ = true;
  } else {
    Debug::LogWarning("Missing GameManager");
  }

  Node* boardNode = world().FindWithTag(tag::kTileset);
  tileset = boardNode ? boardNode->GetComponent<Tileset>() : nullptr;
  if (Tileset* board = tileset.get()) {
    // A grown piece gets its tile from SpawnCreep. It starts at its parent's position, so a lookup
    // by position could name the parent's tile instead.
    if (!tile) {
      tile = board->GetTileAt(node()->position(), true);
      if (!tile) Debug::LogWarning("Invalid position?");
    }
  } else {
    Debug::LogWarning("Missing Tileset");
  }

  animator = GetComponentInChildren<Animator>(true);
  if (!animator) Debug::LogWarning("Missing animator!");
  turnChanges.resize(std::max(turnChanges.size(), kPlannedTurns));
}

void CreepSpreading::OnDestroy() {
  if (LevelHost* host = LevelHost::instance.get(); host && subscribed_) host->Unsubscribe(this);
}

void CreepSpreading::Turn(int turnId) {
  Tile* t = tile.get();
  if (!t || turnId < 0) return;
  // Records grow with the turns played, so a level that runs longer than planned keeps every turn's growth.
  if (static_cast<size_t>(turnId) >= turnChanges.size()) turnChanges.resize(static_cast<size_t>(turnId) + 1);
  TurnChange& tc = turnChanges[static_cast<size_t>(turnId)];
  tc = {};  // a replayed turn starts afresh
  // The record is already empty here, so undoing a turn the piece sat out changes nothing.
  if (!node()->activeInHierarchy()) return;  // blown away by a bomb
  Tileset* board = tileset.get();
  if (!board) return;

  bool spread = false;
  const int dirs[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};  // above, below, right, left
  // TrySpread stands before the || so that it runs for all four neighbours; with `spread` first,
  // the loop would stop growing after one success.
  for (const auto& d : dirs) spread = TrySpread(t, board->GetTileAt(t->x + d[0], t->y + d[1], true), tc) || spread;
  if (Animator* a = animator.get(); spread && a) a->SetTrigger("spread");
}

bool CreepSpreading::TrySpread(Tile* from, Tile* to, TurnChange& tc) {
  // A hidden cell takes no creep: a piece there would never count and never spread.
  if (!to || !to->node()->activeInHierarchy()) return false;
  // A cell that already holds creep is refused, so a cell between two pieces goes to the one that
  // acts first.
  if (to->HasCreep() || to->HasRocks() || to->HasTower() || to->HasWorm()) return false;
  if (HouseScript* house = to->GetHouse()) {
    if (house->IsPowered() || house->IsPendingPowered() || house->IsMine()) return false;
    // The old state is read before SetCreeped(true) overwrites it; the other way round, the undo
    // would leave the house creeped.
    tc.creepedHouses.push_back({house, house->IsCreeped()});
    house->SetCreeped(true);
  }
  if (Node* piece = SpawnCreep(from, to)) tc.childrenCreep.emplace_back(piece);
  return true;
}

// The piece belongs to the target cell from the start, as a child of its node. Only the picture
// lags: it begins over the source tile at scale 0.4, then slides and grows to full size in half a
// second.
Node* CreepSpreading::SpawnCreep(Tile* from, Tile* to) {
  Node* piece = world().Instantiate(creepPrefab, to->node(), from->node()->position());
  if (!piece) return nullptr;
  if (auto* c = piece->GetComponent<CreepSpreading>()) c->tile = to;
  to->HideResourceAfterCreep();
  piece->SetLocalScale({kSproutScale, kSproutScale, kSproutScale});
  Tweens& tw = world().tweens();
  tw.Move(piece, to->node()->position(), kGrowTime).SetEase(Ease::OutCubic);
  tw.Scale(piece, 1.0f, kGrowTime).SetEase(Ease::OutSine);
  return piece;
}

void CreepSpreading::UndoTurn(int turnId) {
  if (!tile || turnId < 0 || static_cast<size_t>(turnId) >= turnChanges.size()) return;
  TurnChange& tc = turnChanges[static_cast<size_t>(turnId)];
  for (const Ref<Node>& ref : tc.childrenCreep) {
    Node* piece = ref.get();
    if (!piece) continue;
    auto* c = piece->GetComponent<CreepSpreading>();
    // Counterpart of HideResourceAfterCreep in SpawnCreep; the piece's tile has to be read before
    // the piece is destroyed.
    if (Tile* under = c ? c->tile.get() : nullptr) under->ShowResourceAfterCreep();
    // Gone for the tile's queries at once, not only at the end of the frame.
    piece->SetActive(false);
    world().Destroy(piece);
  }
  // Emptied so that a second undo of the same turn has nothing to take back.
  tc.childrenCreep.clear();
  for (const CreepedHouse& h : tc.creepedHouses)
    if (HouseScript* house = h.house.get()) house->SetCreeped(h.wasCreeped);
  tc.creepedHouses.clear();
}

}  // namespace sf

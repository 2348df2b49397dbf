// Levels with creep and worms, written as level text (PlayText) with the game's own tower kinds, on the fake level host
// (no level flow): a tower is taken from the level's queue and built on its tile, its turn plays to the pieces after
// the tower's cascade, and an undo takes the last turn back and puts the board and the houses back as they were after
// the turn before, as the turn cycle and the undo history do. The board is read back as the run's JSON reads it
// (`creep`, `worms`, `tiles`, `houses`).
#pragma once

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/level_runner.h"
#include "board/board_fixture.h"
#include "enemies/creep_spreading.h"
#include "enemies/worm.h"
#include "platform/behaviour.h"
#include "platform/tween.h"

namespace sf::test {

using Cells = std::vector<std::pair<int, int>>;

// Plays the turns of the towers built, as the turn cycle does: a tower's turn once its cascade has played, the
// board's snapshot once the locks the turn raised have run out; and takes the last turn back on an undo.
class TurnDriver : public Behaviour {
 public:
  static constexpr float kFrameMargin = 1.0f / 30;

  FakeLevelHost* host = nullptr;
  Tileset* board = nullptr;
  std::vector<Ref<Node>> houses;

  // A level starts: its houses, no tower built, and the board as it starts for the first snapshot.
  void Begin(Tileset* tiles) {
    board = tiles;
    houses.clear();
    for (Node* h : world().FindNodesWithTag(tag::kHouse)) houses.push_back(h);
    placed_.clear();
    boards_.clear();
    houseLists_.clear();
    turnAt_ = saveAt_ = -1;
    quietUntil_ = 0;
    SaveHistory();
  }
  size_t Placed() const { return placed_.size(); }

  // The tower lands on the tile; its turn follows.
  void Build(Tile* tile, Node* tower) {
    placed_.push_back(tower);
    const float cascade = tile->Build(tower) + 0.2f;
    host->setLockRestartFor(cascade + kFrameMargin);
    if (!tile->HasWarp()) turnAt_ = world().time() + cascade;
  }

  // Takes the last turn back; false with nothing to take back.
  bool Undo() {
    if (placed_.empty()) return false;
    board->ToggleRocks(1.0f / 15);
    host->UndoTurn();
    Node* tower = placed_.back().get();
    placed_.pop_back();
    if (TowerScript* ts = tower ? tower->GetComponent<TowerScript>() : nullptr) ts->DetachFromTile();
    if (tower) world().Destroy(tower);
    // The board comes from the snapshot that is last after the removal, the houses from the one before the last
    // before the removal: both describe the board after the previous turn.
    if (!boards_.empty()) boards_.pop_back();
    if (!boards_.empty()) {
      const Board& last = boards_.back();
      for (size_t r = 0; r < 4 && r < board->tiles.size(); ++r)
        for (size_t c = 0; c < 5 && c < board->tiles[r].row.size(); ++c)
          if (Node* n = board->tiles[r].row[c].get())
            if (Tile* tile = n->GetComponent<Tile>()) tile->PowerChange(nullptr, last[r][c], true);
    }
    if (houseLists_.size() >= 2) {
      const HouseList& list = houseLists_[houseLists_.size() - 2];
      for (size_t i = 0; i < houses.size() && i < list.size(); ++i)
        if (HouseScript* house = houses[i] ? houses[i]->GetComponent<HouseScript>() : nullptr) {
          house->currentResources = list[i];
          house->UpdateResources(0);
        }
    }
    if (!houseLists_.empty()) houseLists_.pop_back();
    // The tower flies back to the gate a moment.
    quietUntil_ = world().time() + 0.3;
    return true;
  }

  // A turn is waiting or playing, a lock runs, or a tower is on its way back.
  bool Busy() const {
    const double now = world().time();
    return turnAt_ >= 0 || saveAt_ >= 0 || now < host->lockedUntil + kFrameMargin || now < quietUntil_;
  }

  void Update() override {
    const double now = world().time();
    if (turnAt_ >= 0 && now >= turnAt_) {
      turnAt_ = -1;
      host->PlayTurn();
      board->ToggleRocks(0.7f);
      saveAt_ = std::max(host->lockedUntil, now) + kFrameMargin;
    }
    if (saveAt_ >= 0 && now >= saveAt_) {
      saveAt_ = -1;
      SaveHistory();
    }
  }

 private:
  using Board = std::array<std::array<int, 5>, 4>;
  using HouseList = std::vector<std::vector<int>>;

  void SaveHistory() {
    Board snapshot{};
    for (size_t r = 0; r < 4 && r < board->tiles.size(); ++r)
      for (size_t c = 0; c < 5 && c < board->tiles[r].row.size(); ++c)
        if (Node* n = board->tiles[r].row[c].get())
          if (Tile* tile = n->GetComponent<Tile>()) snapshot[r][c] = tile->powerLvl;
    boards_.push_back(snapshot);
    HouseList list;
    for (const Ref<Node>& h : houses) {
      HouseScript* house = h ? h->GetComponent<HouseScript>() : nullptr;
      list.push_back(house ? house->currentResources : std::vector<int>{});
    }
    houseLists_.push_back(std::move(list));
  }

  std::vector<Ref<Node>> placed_;
  std::vector<Board> boards_;
  std::vector<HouseList> houseLists_;
  double turnAt_ = -1, saveAt_ = -1, quietUntil_ = 0;
};

class EnemyFixture : public BoardFixture {
 public:
  EnemyFixture() {
    driver = host->node()->AddComponent<TurnDriver>();
    driver->host = host;
  }

  // Builds the level of the text and plays it until its first tower could be taken.
  void PlayText(const std::string& text) {
    LoadText(text);
    // The board as it starts is the first snapshot; the gate opens a moment later.
    Run(0.25f);
    driver->Begin(board);
    Run(1.5f);
  }

  // Takes the level's next tower and builds it on the cell, once the board has settled as a player waits for the gate.
  void Place(int x, int y) {
    ASSERT_TRUE(RunUntil([this] { return Settled(); }, 30)) << "the board did not settle";
    std::vector<std::string> queue;
    for (int id = 0; id < 5; ++id)
      if (std::string t = settings->TowerPrefab(id); !t.empty()) queue.push_back(std::move(t));
    const size_t next = driver->Placed();
    ASSERT_FALSE(queue.empty()) << "the level has no towers";
    ASSERT_TRUE(next < queue.size() || settings->loopTowers) << "the level's towers are all built";
    const std::string& name = queue[next % queue.size()];
    Tile* tile = TileAt(x, y);
    ASSERT_TRUE(tile->CanBuild()) << "no tower can stand on " << x << "," << y;
    Node* tower = world.Instantiate(name, nullptr, tile->node()->position());
    ASSERT_NE(tower, nullptr) << name;
    const auto& kinds = settings->towerPrefabs;
    if (TowerScript* ts = tower->GetComponent<TowerScript>())
      ts->id = static_cast<int>(std::find(kinds.begin(), kinds.end(), name) - kinds.begin());
    driver->Build(tile, tower);
    Frames(1);
  }

  // "undo" takes the last turn back; "undoall" takes back every turn, one every tenth of a second.
  void Do(const std::string& action) {
    ASSERT_TRUE(action == "undo" || action == "undoall") << action;
    ASSERT_TRUE(RunUntil([this] { return Settled(); }, 30)) << "the board did not settle";
    ASSERT_TRUE(driver->Undo()) << "nothing to take back";
    if (action == "undoall")
      do Run(0.1f);
      while (driver->Undo());
    Frames(1);
  }

  // No turn is waiting or playing, no lock runs and no tower moves.
  bool Settled() {
    if (driver->Busy()) return false;
    for (Node* tower : world.FindNodesWithTag(tag::kTower))
      if (world.tweens().IsTweening(tower->id())) return false;
    return true;
  }
  void Settle() { ASSERT_TRUE(RunUntil([this] { return Settled(); }, 30)) << "the board did not settle"; }

  // Steps until `done` holds, at most `limit` seconds; true when it held.
  bool RunUntil(const std::function<bool()>& done, float limit) {
    const double until = world.time() + limit;
    while (!done()) {
      if (world.time() >= until) return false;
      world.Step(kFrame);
    }
    return true;
  }

  // The log since the fixture was made.
  bool Has(const std::string& line) const { return log.Has(line); }
  size_t Mark() const { return log.lines.size(); }
  std::vector<std::string> LinesSince(size_t mark) const {
    return {log.lines.begin() + static_cast<long>(std::min(mark, log.lines.size())), log.lines.end()};
  }

  nlohmann::json State() const { return BoardJson(host, board, driver->houses); }
  Tile* TileAt(int x, int y) const { return board->GetTileAt(x, y, false); }

  // The cells under creep, top row first.
  Cells CreepCells() const {
    Cells out;
    const nlohmann::json state = State();
    for (const auto& c : state["creep"]) out.emplace_back(c["x"], c["y"]);
    return out;
  }
  // Every worm's cells, head first, in the order the worms crawl.
  std::vector<Cells> WormCells() const {
    std::vector<Cells> out;
    const nlohmann::json state = State();
    for (const auto& w : state["worms"]) {
      Cells cells;
      for (const auto& p : w["pieces"]) cells.emplace_back(p["x"], p["y"]);
      out.push_back(cells);
    }
    return out;
  }
  template <class T>
  T* On(int x, int y) const {
    for (Node* c : TileAt(x, y)->node()->children())
      if (T* t = c->GetComponent<T>(); t && !c->destroyed()) return t;
    return nullptr;
  }
  int CreepPiecesOn(int x, int y) const {
    int n = 0;
    for (Node* c : TileAt(x, y)->node()->children())
      if (c->CompareTag(tag::kCreep) && c->activeSelf()) ++n;
    return n;
  }
  // The tile shows a field a tower could stand in.
  bool ShowsField(int x, int y) const {
    const Node* r = TileAt(x, y)->resource.get();
    return r && r->activeInHierarchy();
  }

  TurnDriver* driver = nullptr;
};

}  // namespace sf::test

/*
 * Holds a level while it is edited and carries out the design tools on it. Changes go through
 * Edit, which copies the level, runs the change, and then either puts the copy on the undo stack
 * or restores it if nothing came of the change. Undo and Redo move whole levels between level_ and
 * the two stacks. Text writes the level out, Check parses that text, and Saved makes a saved text
 * the base for later writes.
 */
#include "content/level_design.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "content/level_writer.h"
#include "content/tower_kinds.h"

namespace sf {

using namespace level;

namespace {

constexpr size_t kUndoDepth = 200;

bool IsField(const Content& c) { return c.kind() == ContentKind::EnergyField || c.kind() == ContentKind::WaterField; }

// Returns null when the tile is empty or holds only fields. The pointer leads into the tile's
// children, so it must not be used after that list changes.
Content* FirstPiece(Tile& tile) {
  for (Content& c : tile.children)
    if (!IsField(c)) return &c;
  return nullptr;
}

// Takes null so that callers can pass FirstPiece's result straight in. A warp switch holds a house
// of its own, so edits to needs, size and creep work on both kinds.
House* HouseOf(Content* c) {
  if (!c) return nullptr;
  if (auto* h = std::get_if<House>(&c->value)) return h;
  if (auto* s = std::get_if<WarpSwitch>(&c->value)) return &s->house;
  return nullptr;
}

// Diagonal cells do not count, nor does a cell with itself. With wrap, (0, 2) and (4, 2) touch, as
// dx is 4 and dy is 0, while the corners (0, 0) and (4, 3) still do not.
bool Neighbours(Cell a, Cell b, bool wrap) {
  const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  if (dx + dy == 1) return true;
  return wrap && ((dx == kWidth - 1 && dy == 0) || (dy == kHeight - 1 && dx == 0));
}

// The needs a house steps through, the commonest first.
const std::vector<std::vector<int>>& NeedCycle() {
  static const std::vector<std::vector<int>> cycle = {
      {kEnergy},         {kEnergy, kEnergy},          {kWater}, {kWater, kWater}, {kEnergy, kWater},
      {kWater, kEnergy}, {kEnergy, kEnergy, kEnergy}, {},
  };
  return cycle;
}

}  // namespace

const char* DesignToolName(DesignTool tool) {
  // Names are found by the tool's number, so they must stand in the order of the enumerators. One
  // name too many does not compile, but one too few leaves a null pointer at the end.
  static constexpr std::array<const char*, kDesignToolCount> names = {
      "Energy",   "Water",    "House",      "WarpSwitch", "Mine",  "Rocks",       "ToggleRocks", "Crystal", "Creep",
      "WormHead", "WormBody", "Strawberry", "WarpGate",   "Stone", "FinalSwitch", "Tower",       "Hidden",  "Erase",
  };
  return names[static_cast<size_t>(tool)];
}

// rows[0] is the top row, so r = 0 gives y = 3 and r = 3 gives y = 0. original_ stays unset, so
// Text writes without a base text.
LevelDesign::LevelDesign() {
  for (int r = 0; r < kHeight; ++r)
    for (int c = 0; c < kWidth; ++c)
      level_.rows[static_cast<size_t>(r)][static_cast<size_t>(c)].cell = {c, kHeight - 1 - r};
}

LevelDesign::LevelDesign(LevelDescription level, std::string text)
    : level_(std::move(level)), original_(level_), originalText_(std::move(text)) {}

Tile& LevelDesign::TileAt(Cell cell) {
  return level_.rows[static_cast<size_t>(kHeight - 1 - cell.y)][static_cast<size_t>(cell.x)];
}

// `change` returns false to refuse, and may do so halfway, because the copy is put back whole. A
// change that returns true but leaves the same level also counts as refused: it takes no undo step
// and redo_ survives.
template <class Change>
bool LevelDesign::Edit(Change&& change) {
  note_.clear();
  LevelDescription before = level_;
  if (!change() || SameLevel(before, level_)) {
    level_ = std::move(before);
    return false;
  }
  undo_.push_back(std::move(before));
  if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
  redo_.clear();
  ++version_;
  return true;
}

bool LevelDesign::Apply(DesignTool tool, Cell cell) {
  if (cell.x < 0 || cell.x >= kWidth || cell.y < 0 || cell.y >= kHeight) return false;
  return Edit([&] {
    Tile& tile = TileAt(cell);
    auto& kids = tile.children;
    auto toggleField = [&](ContentKind kind, ContentValue value) {
      auto it = std::find_if(kids.begin(), kids.end(), [&](const Content& c) { return c.kind() == kind; });
      if (it != kids.end())
        kids.erase(it);
      else
        kids.push_back({std::move(value), {}});
      return true;
    };
    // A piece takes the place of the tile's other pieces; its fields stay under it. A worm piece that goes takes the
    // rest of its worm behind it.
    auto removeWormFrom = [&](const Worm& w) {
      // A worm's pieces lie on several tiles, so the whole board is searched. For a worm numbered
      // 0 to 3, taking out segment 2 removes 2 and 3 and leaves 0 and 1; taking out the head
      // removes all of it.
      for (auto& row : level_.rows)
        for (Tile& t : row)
          std::erase_if(t.children, [&](const Content& c) {
            const Worm* o = c.as<Worm>();
            return o && o->name == w.name && o->segment >= w.segment;
          });
    };
    auto clearPieces = [&] {
      // The worms are copied first, because removeWormFrom erases from this same list and would
      // invalidate the loop over it.
      std::vector<Worm> worms;
      for (const Content& c : kids)
        if (const Worm* w = c.as<Worm>()) worms.push_back(*w);
      for (const Worm& w : worms) removeWormFrom(w);
      std::erase_if(kids, [](const Content& c) { return !IsField(c); });
    };
    auto place = [&](ContentValue value) {
      clearPieces();
      kids.insert(kids.begin(), Content{std::move(value), {}});
      return true;
    };
    switch (tool) {
      case DesignTool::Energy:
        return toggleField(ContentKind::EnergyField, EnergyField{});
      case DesignTool::Water:
        return toggleField(ContentKind::WaterField, WaterField{});
      case DesignTool::House:
        return place(House{{kEnergy}, 1, false, false});
      case DesignTool::WarpSwitch:
        return place(WarpSwitch{House{{kEnergy}, 1, false, false}, 1});
      case DesignTool::Mine:
        return place(Mine{});
      case DesignTool::Rocks:
        return place(Rocks{});
      case DesignTool::ToggleRocks:
        return place(ToggleRocks{true});
      case DesignTool::Crystal:
        return place(EnemyCrystal{});
      case DesignTool::Creep:
        return place(Creep{});
      case DesignTool::Strawberry:
        return place(Strawberry{});
      case DesignTool::WarpGate:
        return place(WarpGate{1});
      case DesignTool::Stone:
        return place(Stone{});
      case DesignTool::FinalSwitch:
        return place(FinalSwitch{});
      case DesignTool::Tower:
        return place(Tower{0});
      case DesignTool::WormHead: {
        // A new worm, named by the first letter no other worm has.
        std::string name;
        // The letters in use are read before place clears the tile, so a head put over worm A's
        // head gets another letter.
        for (char letter = 'A'; letter <= 'Z' && name.empty(); ++letter) {
          bool used = false;
          for (const auto& row : level_.rows)
            for (const Tile& t : row)
              for (const Content& c : t.children)
                if (const Worm* w = c.as<Worm>(); w && w->name == std::string(1, letter)) used = true;
          if (!used) name = std::string(1, letter);
        }
        if (name.empty()) {
          note_ = "every letter names a worm already";
          return false;
        }
        Worm head;
        head.name = name;
        head.isHead = true;
        return place(head);
      }
      case DesignTool::WormBody: {
        // The segment goes behind the tail of a worm whose tail is next to this cell.
        std::vector<std::pair<Cell, Worm>> pieces;
        for (const auto& row : level_.rows)
          for (const Tile& t : row)
            for (const Content& c : t.children)
              if (const Worm* w = c.as<Worm>()) pieces.emplace_back(t.cell, *w);
        // Pieces come from the top row down, left to right, so when several tails touch the cell
        // the first one found gets the segment.
        for (const auto& found : pieces) {
          const Cell at = found.first;
          const Worm& w = found.second;
          if (at == cell || !Neighbours(at, cell, level_.settings.edgeLoop)) continue;
          const bool tail = std::none_of(pieces.begin(), pieces.end(), [&](const auto& p) {
            return p.second.name == w.name && p.second.segment > w.segment;
          });
          if (!tail) continue;
          Worm piece;
          piece.name = w.name;
          piece.segment = w.segment + 1;
          return place(piece);
        }
        note_ = "a worm segment goes next to the tail of a worm";
        return false;
      }
      case DesignTool::Hidden:
        tile.active = !tile.active;
        return true;
      case DesignTool::Erase:
        // Clearing the list alone would drop a worm's piece but leave the segments behind it on
        // other tiles; clearPieces takes those too.
        clearPieces();
        kids.clear();
        tile.active = true;
        return true;
    }
    return false;
  });
}

bool LevelDesign::CycleValue(Cell cell) {
  return Edit([&] {
    Content* piece = FirstPiece(TileAt(cell));
    if (!piece) return false;
    if (House* h = HouseOf(piece)) {
      const auto& cycle = NeedCycle();
      auto it = std::find(cycle.begin(), cycle.end(), h->requiredResources);
      // Needs outside the cycle, such as three of water built up with AddNeed, go to the first
      // step, as does the last step.
      h->requiredResources = it == cycle.end() || it + 1 == cycle.end() ? cycle.front() : *(it + 1);
      return true;
    }
    // Each kind steps its own value and wraps round. Kinds without one reach the last branch,
    // whose false makes Edit refuse; houses and warp switches have returned before this.
    return std::visit(
        [&](auto& x) -> bool {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, Mine>) {
            x.patternKind = x.patternKind >= 4 ? -1 : x.patternKind + 1;  // a bomb's pattern blasts nothing
            return true;
          } else if constexpr (std::is_same_v<T, Tower>) {
            x.kind = (x.kind + 1) % 3;  // only arcs, ups and sides stand on a board at the start
            return true;
          } else if constexpr (std::is_same_v<T, ToggleRocks>) {
            x.areBlocking = !x.areBlocking;
            return true;
          } else if constexpr (std::is_same_v<T, Worm>) {
            if (!x.isHead) return false;
            x.moveCount = x.moveCount % 4 + 1;
            return true;
          } else if constexpr (std::is_same_v<T, WarpGate>) {
            x.warpZoneNumber = x.warpZoneNumber % 9 + 1;
            return true;
          } else if constexpr (std::is_same_v<T, Stone>) {
            x.finalNumber = (x.finalNumber + 1) % 5;
            return true;
          } else {
            return false;
          }
        },
        piece->value);
  });
}

// Steps a piece's second value. A warp switch's zone number is changed here because CycleValue
// already steps the needs of its house.
bool LevelDesign::CycleOrder(Cell cell) {
  return Edit([&] {
    Content* piece = FirstPiece(TileAt(cell));
    if (!piece) return false;
    if (auto* w = std::get_if<Worm>(&piece->value); w && w->isHead) {
      w->turnOrder = (w->turnOrder + 1) % 6;
      return true;
    }
    if (auto* s = std::get_if<WarpSwitch>(&piece->value)) {
      s->warpZoneNumber = s->warpZoneNumber % 9 + 1;
      return true;
    }
    return false;
  });
}

bool LevelDesign::CycleSize(Cell cell) {
  return Edit([&] {
    House* h = HouseOf(FirstPiece(TileAt(cell)));
    if (!h) return false;
    h->size = h->size >= 3 ? -1 : h->size + 1;
    return true;
  });
}

bool LevelDesign::AddNeed(Cell cell, int kind) {
  return Edit([&] {
    House* h = HouseOf(FirstPiece(TileAt(cell)));
    if (!h || h->requiredResources.size() >= 4) return false;
    h->requiredResources.push_back(kind);
    return true;
  });
}

bool LevelDesign::ClearNeeds(Cell cell) {
  return Edit([&] {
    House* h = HouseOf(FirstPiece(TileAt(cell)));
    if (!h) return false;
    h->requiredResources.clear();
    return true;
  });
}

bool LevelDesign::ToggleHouseCreep(Cell cell) {
  return Edit([&] {
    House* h = HouseOf(FirstPiece(TileAt(cell)));
    if (!h) return false;
    h->creep = !h->creep;
    return true;
  });
}

bool LevelDesign::CycleQueue(int place) {
  if (place < 0 || place >= 5) return false;
  return Edit([&] {
    int& kind = level_.settings.towerPrefab[static_cast<size_t>(place)];
    kind = kind + 1 >= kTowerKindCount ? -1 : kind + 1;
    return true;
  });
}

bool LevelDesign::MoveQueue(int place, int by) {
  const int other = place + by;
  if (place < 0 || place >= 5 || other < 0 || other >= 5) return false;
  return Edit([&] {
    auto& s = level_.settings;
    std::swap(s.towerPrefab[static_cast<size_t>(place)], s.towerPrefab[static_cast<size_t>(other)]);
    // The target moves along with its tower, so the tower keeps its tile in the new place.
    std::swap(s.autoMoveTargets[static_cast<size_t>(place)], s.autoMoveTargets[static_cast<size_t>(other)]);
    return true;
  });
}

bool LevelDesign::RemoveQueue(int place) {
  if (place < 0 || place >= 5) return false;
  return Edit([&] {
    auto& s = level_.settings;
    // Removing place 1 moves places 2, 3 and 4 to 1, 2 and 3. Place 4 must then be emptied, or its
    // tower would stand in the queue twice.
    for (size_t i = static_cast<size_t>(place); i + 1 < 5; ++i) {
      s.towerPrefab[i] = s.towerPrefab[i + 1];
      s.autoMoveTargets[i] = s.autoMoveTargets[i + 1];
    }
    s.towerPrefab[4] = -1;
    s.autoMoveTargets[4].reset();
    return true;
  });
}

bool LevelDesign::ToggleAutoMove(int place, Cell cell) {
  if (place < 0 || place >= 5) return false;
  return Edit([&] {
    auto& target = level_.settings.autoMoveTargets[static_cast<size_t>(place)];
    if (target && *target == cell)
      target.reset();
    else
      target = cell;
    return true;
  });
}

bool LevelDesign::ToggleLoopTowers() {
  // The comma makes the lambda return true. The assignment's own value is false when the setting
  // goes off, and Edit would take that as a refusal and restore the old level.
  return Edit([&] { return (level_.settings.loopTowers = !level_.settings.loopTowers), true; });
}
bool LevelDesign::ToggleEdgeLoop() {
  return Edit([&] { return (level_.settings.edgeLoop = !level_.settings.edgeLoop), true; });
}
bool LevelDesign::ToggleCreepInterface() {
  return Edit([&] { return (level_.settings.creepInterface = !level_.settings.creepInterface), true; });
}

bool LevelDesign::SetLevelNumber(int number) {
  if (number < 0 || number > 99) return false;
  return Edit([&] { return (level_.settings.level = number), true; });
}

bool LevelDesign::SetName(std::string name) {
  return Edit([&] { return (level_.settings.levelName = std::move(name)), true; });
}

// version_ goes up here too, not back, so a caller that compares it sees the change. The base in
// original_ is left alone.
bool LevelDesign::Undo() {
  if (undo_.empty()) return false;
  redo_.push_back(std::move(level_));
  level_ = std::move(undo_.back());
  undo_.pop_back();
  ++version_;
  note_.clear();
  return true;
}

// undo_ needs no trimming here: each step came from Undo, so both stacks together stay within
// kUndoDepth.
bool LevelDesign::Redo() {
  if (redo_.empty()) return false;
  undo_.push_back(std::move(level_));
  level_ = std::move(redo_.back());
  redo_.pop_back();
  ++version_;
  note_.clear();
  return true;
}

std::string LevelDesign::Text() const {
  return original_ ? WriteLevel(level_, originalText_, *original_) : WriteLevel(level_);
}

LevelParseResult LevelDesign::Check(const std::string& file) const { return ParseLevel(Text(), file); }

// The level is parsed from the text again, not copied from level_, so that original_ and
// originalText_ match, positions included; pieces placed by a tool carry no position. If the text
// does not parse, the earlier pair is kept.
void LevelDesign::Saved(std::string text) {
  LevelParseResult r = ParseLevel(text, "saved.lvl");
  if (!r.ok()) return;
  original_ = std::move(*r.level);
  originalText_ = std::move(text);
}

}  // namespace sf

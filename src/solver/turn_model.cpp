/*
 * Plays a level's turns on a plain BoardState, with no clock: effects that land at different
 * moments in the game are run here in that order. Start builds the opening board. Drop asks Check
 * whether the tower may land, then runs its power, bomb and shift, and then the turn of creep,
 * worms and toggles. All of them work through a short-lived Rules object, which holds a reference
 * to the state and changes it in place. UndoMemory is optional for Start and Drop; when it is
 * given they record what Undo needs to walk one turn back, so the same memory must follow a board
 * from Start onwards.
 */
#include "solver/turn_model.h"

#include <algorithm>

namespace sf::solver {

namespace {

// Sources from 0 up are mine indexes, which is why the two special sources are negative.
constexpr int kNoSource = -2;     // a change with no tower behind it (a tile's start-up, the undo's restore)
constexpr int kTowerSource = -1;  // a tower that is not a mine
// Indexed by a worm's prefDir, so the order here is also the order in which a blocked worm tries
// its turns. Here y grows upwards, while pattern offsets count y downwards and are subtracted.
constexpr int kMoves[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // up, right, down, left
// The turn runs 0.2 s after the tower's effects; a bomb is spent 1.5 s after it lands; a shift adds 1.5 s.
constexpr float kTurnMargin = 0.2f;
// Compared with TurnTime in Drop to decide whether a bomb's tower still stands while creep and
// worms move.
constexpr float kBombSpent = 1.5f;
constexpr float kBombMinimum = 1.0f;
constexpr float kShiftExtra = 1.5f;

// The rules on one state: one method per rule of the board, in the game's words, reading and changing `s`.
class Rules {
 public:
  // Only references are kept, so the level and the state must outlive the object. `memory` may be
  // null, and then nothing is recorded. edgeLoop is copied from the level so that Start can turn
  // wrapping off for a while.
  Rules(const LevelModel& level, BoardState& state, UndoMemory* memory)
      : L(level), s(state), mem(memory), edgeLoop(level.edgeLoop) {}

  const LevelModel& L;
  BoardState& s;
  UndoMemory* mem;
  bool edgeLoop;
  bool starting = false;  // before the first frame: warp switches still stand and houses have no markers yet
  // Tiles whose power was set since the last SpawnResources. The marks live in this object and not
  // in the board, so SpawnResources has to run before the object goes.
  std::array<bool, kTiles> spawnDue{};
  std::vector<int> switchResourceGone;  // tiles whose warp switch opened at start-up

  // `t` is a tile's identity, not its place: it stays the same when a shift moves the tile. The
  // place is in `cell`, and s.at is the reverse map from cell to tile; the two must always agree.
  TileState& T(int t) { return s.tiles[static_cast<size_t>(t)]; }
  const TileModel& M(int t) const { return L.tiles[static_cast<size_t>(t)]; }
  int X(int t) const { return CellX(s.tiles[static_cast<size_t>(t)].cell); }
  int Y(int t) const { return CellY(s.tiles[static_cast<size_t>(t)].cell); }

  // ---- the board's lookups and the tile's content queries ----

  int TileAt(int x, int y, bool allowWrap = true) const {
    // With wrapping, -1 becomes the last row or column and kHeight or kWidth becomes 0. Without it
    // a place off the board gives -1, which callers must test before using it as an index.
    if (edgeLoop && allowWrap) {
      y = (y < 0 ? y + kHeight : y) % kHeight;
      x = (x < 0 ? x + kWidth : x) % kWidth;
    }
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return -1;
    return s.at[static_cast<size_t>(CellIndex(x, y))];
  }
  bool Active(int t) const { return M(t).active; }
  // A set bit means that a bomb has taken blocker i away. The mask is written back as a uint8_t,
  // so only indexes 0 to 7 have a bit.
  bool BlockerOn(int t, size_t i) const { return !((s.tiles[static_cast<size_t>(t)].blockersOff >> i) & 1); }
  // A toggle blocks when its starting phase differs from s.toggled: one that blocks at the start
  // does so at toggled 0 and lets go at 1. Other kinds block in both phases.
  bool TaggedBlocker(int t, size_t i) const {
    const BlockerModel& b = M(t).blockers[i];
    return b.kind != BlockerModel::Kind::Toggle || (b.blockingAtStart != (s.toggled != 0));
  }
  // Counts every kind of blocker that stands now, enemy crystals included, but a toggle only in
  // its blocking phase.
  bool HasRocks(int t) const {
    if (!Active(t)) return false;
    for (size_t i = 0; i < M(t).blockers.size(); ++i)
      if (BlockerOn(t, i) && TaggedBlocker(t, i)) return true;
    return false;
  }
  // Unlike HasRocks this ignores the phase: an open toggle counts too. PowerChange relies on that
  // to let power onto toggle tiles at any time.
  bool HasToggles(int t) const {
    if (!Active(t)) return false;
    for (size_t i = 0; i < M(t).blockers.size(); ++i)
      if (BlockerOn(t, i) && M(t).blockers[i].kind == BlockerModel::Kind::Toggle) return true;
    return false;
  }
  bool GetEnemy(int t) const {
    if (!Active(t)) return false;
    for (size_t i = 0; i < M(t).blockers.size(); ++i)
      if (BlockerOn(t, i) && M(t).blockers[i].kind == BlockerModel::Kind::Crystal) return true;
    return false;
  }
  bool HasCreep(int t) const { return Active(t) && s.tiles[static_cast<size_t>(t)].creepOn > 0; }
  // A held worm's pieces keep their tiles in s.wormPiece but do not occupy them, so the tile is
  // free until the worm comes back.
  bool HasWorm(int t) const {
    if (!Active(t)) return false;
    for (int p = 0; p < L.wormPieces; ++p)
      if (s.wormPiece[static_cast<size_t>(p)] == t && !s.worms[static_cast<size_t>(L.pieceWorm[static_cast<size_t>(p)])].disabled)
        return true;
    return false;
  }
  int GetHouse(int t) const {
    if (!Active(t)) return -1;
    return starting ? M(t).houseAtStart : M(t).house;
  }
  bool HasHouse(int t) const { return GetHouse(t) >= 0; }
  // `towers` is a count, raised by Drop and lowered again when a bomb is spent, so a bomb's tile
  // does not stay occupied.
  bool HasTower(int t) const {
    return Active(t) && (M(t).levelTower >= 0 || M(t).mine >= 0 || s.tiles[static_cast<size_t>(t)].towers > 0);
  }
  bool IsBlocked(int t) const { return HasRocks(t) || HasHouse(t) || HasTower(t) || HasCreep(t) || HasWorm(t); }
  bool HasWarp(int t) const { return M(t).warpGate || s.tiles[static_cast<size_t>(t)].warp; }
  // A tile with a warp takes a drop even when blocked or without power. Any other tile must be
  // unblocked, powered and showing its current resource.
  bool CanBuild(int t) const {
    const TileState& ts = s.tiles[static_cast<size_t>(t)];
    const bool shown = ts.resource >= 0 && !(ts.field[static_cast<size_t>(ts.resource)] & kFieldOff) && Active(t);
    return (!IsBlocked(t) && ts.power != 0 && shown) || HasWarp(t);
  }
  // The first field of a kind becomes the tile's resource; the answer is whether it is shown.
  bool HasField(int t, bool water) {
    // This is more than a query: a match moves ts.resource, even when the field is hidden, and
    // CanBuild, ShowResource and PowerChange later act on that index. Without a match the index
    // stays as it was.
    TileState& ts = T(t);
    for (int i = 0; i < ts.fieldCount; ++i) {
      const uint8_t f = ts.field[static_cast<size_t>(i)];
      if (((f & kFieldWater) != 0) != water) continue;
      ts.resource = static_cast<int8_t>(i);
      return !(f & kFieldOff) && Active(t);
    }
    return false;
  }
  bool HasEnergyField(int t) { return HasField(t, false); }
  bool HasWaterField(int t) { return HasField(t, true); }
  // The first field of either kind becomes the resource.
  int GetResource(int t) {
    // Hidden fields count here as well; -1 means that the tile has no field at all.
    TileState& ts = T(t);
    if (ts.fieldCount == 0) return -1;
    ts.resource = 0;
    return 0;
  }
  void SetFields(int t, bool shown) {
    TileState& ts = T(t);
    for (int i = 0; i < ts.fieldCount; ++i) {
      uint8_t& f = ts.field[static_cast<size_t>(i)];
      f = shown ? static_cast<uint8_t>(f & ~kFieldOff) : static_cast<uint8_t>(f | kFieldOff);
    }
  }
  void ShowResource(int t, bool shown) {
    TileState& ts = T(t);
    if (ts.resource < 0) return;
    uint8_t& f = ts.field[static_cast<size_t>(ts.resource)];
    f = shown ? static_cast<uint8_t>(f & ~kFieldOff) : static_cast<uint8_t>(f | kFieldOff);
  }
  // `i` must be below fieldCount. Later fields move down and the freed slot is zeroed, so that
  // leftovers cannot make equal boards differ in their bytes. The resource index follows its
  // field: with resource 2, removing field 1 leaves 1, and removing field 2 leaves -1.
  void RemoveField(int t, int i) {
    TileState& ts = T(t);
    for (int k = i; k + 1 < ts.fieldCount; ++k) ts.field[static_cast<size_t>(k)] = ts.field[static_cast<size_t>(k + 1)];
    ts.field[static_cast<size_t>(ts.fieldCount - 1)] = 0;
    --ts.fieldCount;
    if (ts.resource == i) ts.resource = -1;
    else if (ts.resource > i) --ts.resource;
  }

  // The pattern's tiles from a tile, as every pattern walk takes them: wrap allowed, active tiles only, each once.
  int PatternTiles(int from, const Pattern& p, std::array<int, kTiles>& out) const {
    // The pattern's order is kept, because PlayerPowerUp cuts its cascade short by it. Dropping
    // repeats, which wrapping can cause, also bounds the result to kTiles entries.
    int n = 0;
    for (const Offset& o : p) {
      const int t = TileAt(X(from) + o.x, Y(from) - o.y, true);
      if (t < 0 || !Active(t) || std::find(out.begin(), out.begin() + n, t) != out.begin() + n) continue;
      out[static_cast<size_t>(n++)] = t;
    }
    return n;
  }

  // ---- power ----

  void PowerChange(int t, int source, int kind, bool fromHistory) {
    // Blockers keep power off a tile unless a toggle is among them. Creep and worms keep it off as
    // well, except when the undo restores a snapshot, which must get through them.
    const bool solidRocks = HasRocks(t) && !HasToggles(t);
    const bool covered = !fromHistory && (HasCreep(t) || HasWorm(t));
    if (!solidRocks && !covered) {
      TileState& ts = T(t);
      // A change of kind removes the old resource, and SpawnResources makes the new one later.
      // Power of the same kind leaves the field in place, so repeated power adds no second one.
      if (ts.resource >= 0 && ts.power != kind) RemoveField(t, ts.resource);
      ts.power = static_cast<int8_t>(kind);
      spawnDue[static_cast<size_t>(t)] = true;
    }
    // The undo restores each tile by itself, so nothing is delivered and no mine fires; a mine
    // only takes its lit flag from the tile. Undo puts the houses' deliveries back separately.
    if (fromHistory) {
      if (Active(t) && M(t).mine >= 0) s.minePowered[static_cast<size_t>(M(t).mine)] = T(t).power != 0;
      return;
    }
    // Reached even when the tile itself refused the power: a house or mine under creep or rocks
    // still gets it.
    OnPowerChange(t, source, kind);
  }

  // Houses get the power that was sent, while mines also get the tile's actual power, which
  // differs when the tile was covered.
  void OnPowerChange(int t, int source, int kind) {
    if (!Active(t)) return;
    int warpSwitch = -1;
    for (const Receiver& r : M(t).receivers) {
      switch (r.kind) {
        case Receiver::Kind::House: UpdateResources(r.index, kind); break;
        case Receiver::Kind::WarpSwitch:
          // A warp switch takes itself off the board on its first frame, or when it opens its gate.
          if (!starting || T(t).warp) break;
          UpdateResources(r.index, kind);
          if (warpSwitch < 0) warpSwitch = r.index;
          break;
        case Receiver::Kind::Mine: MinePowerChange(r.index, source, kind, T(t).power); break;
      }
    }
    // The gate opens after the loop, so that every receiver on the tile is served first; opened
    // inside it, T(t).warp would make a later switch on the tile miss this delivery.
    if (warpSwitch >= 0) WarpSwitchPowerChange(warpSwitch);
  }

  // The resource objects made 0.11 s after a change: by then every change of the same moment has landed.
  void SpawnResources() {
    // Reads the tile's final power, so a tile changed twice in one moment gets one field, of the
    // last kind. A tile that still has a resource, or ended with no power, gets none.
    for (int t = 0; t < kTiles; ++t) {
      if (!spawnDue[static_cast<size_t>(t)]) continue;
      spawnDue[static_cast<size_t>(t)] = false;
      TileState& ts = T(t);
      if (ts.resource >= 0 || ts.power == 0) continue;
      const int h = M(t).house;  // the warp switches have gone by then
      if (Active(t) && h >= 0) {
        const int size = L.houses[static_cast<size_t>(h)].size;
        if (size != -1 && size != 1 && size != 2 && size != 3) continue;
      }
      // A full tile keeps its power but gets no new field, and its resource stays -1.
      if (ts.fieldCount >= kMaxFields) continue;
      ts.field[ts.fieldCount] = ts.power < 0 ? kFieldWater : 0;
      ts.resource = static_cast<int8_t>(ts.fieldCount++);
    }
  }

  // A `kind` of 0 delivers nothing and only works out `powered` again; Start and Undo use it that
  // way. A delivery the house cannot store raises s.overflow.
  void UpdateResources(int h, int kind) {
    const HouseModel& hm = L.houses[static_cast<size_t>(h)];
    HouseState& hs = s.houses[static_cast<size_t>(h)];
    if (kind != 0 && !hs.Deliver(kind)) s.overflow = 1;
    // Without markers only the number of deliveries counts, not their kinds.
    if (starting || !hm.markers()) {
      hs.powered = hs.count >= hm.required.size();
      return;
    }
    // Each delivery closes the first open requirement of its kind. With {1, 1, -1} required and 1,
    // -1 delivered, the first and third close and the second stays open, so the house is
    // unpowered. A surplus delivery closes nothing. A creeped house matches no delivery, so it
    // stays unpowered while it requires anything.
    bool open[3] = {true, true, true};
    if (!hs.creeped)
      for (int i = 0; i < hs.count; ++i) {
        const int k = hs.Delivery(i);
        for (size_t r = 0; r < hm.required.size(); ++r)
          if (open[r] && hm.required[r] == k) {
            open[r] = false;
            break;
          }
      }
    hs.powered = 1;
    for (size_t r = 0; r < hm.required.size(); ++r)
      if (open[r]) hs.powered = 0;
  }

  // The warp flag makes this happen once per tile. Only Start reads the list of opened switches,
  // to remove those tiles' resource after the fields have spawned.
  void WarpSwitchPowerChange(int h) {
    if (!s.houses[static_cast<size_t>(h)].powered) return;
    const int t = L.houses[static_cast<size_t>(h)].tile;
    if (T(t).warp) return;
    T(t).warp = 1;
    switchResourceGone.push_back(t);
  }

  void MinePowerChange(int m, int source, int power, int tilePower) {
    // Start-up and restore changes only set the lit flag from the tile; firing here would send the
    // mine's pattern out again.
    if (source == kNoSource) {
      s.minePowered[static_cast<size_t>(m)] = tilePower != 0;
      return;
    }
    // Links record which mine feeds which. Water from another mine cuts the link. Energy adds it
    // unless this mine already feeds the source: if mine 0 lights mine 1 and mine 1's pattern
    // reaches mine 0, Chained(0, 1) is true and no link back is made, so the links form no loop.
    if (source >= 0 && source != m) {
      if (power < 0) {
        s.SetPowers(source, m, false);
      } else if (power > 0) {
        if (Chained(m, source)) return;
        s.SetPowers(source, m, true);
      }
    }
    // A lit mine does not fire again. The flag is set before MinePowerUp because the pattern may
    // lead back to this mine; otherwise the calls would never end.
    if (s.minePowered[static_cast<size_t>(m)]) return;
    s.minePowered[static_cast<size_t>(m)] = 1;
    MinePowerUp(m);
  }

  // `m` passes energy, directly or through others, to `other`.
  bool Chained(int m, int other) const {
    const int n = static_cast<int>(L.mines.size());
    // Mines already expanded, one bit each, so mine indexes must stay below 32. The starting mine
    // is not an answer by itself: `other` has to be reached over at least one link.
    uint32_t seen = 0;
    std::array<int, kMaxMines> stack{};
    int top = 0;
    stack[static_cast<size_t>(top++)] = m;
    while (top > 0) {
      const int at = stack[static_cast<size_t>(--top)];
      if (seen & (1u << at)) continue;
      seen |= 1u << at;
      for (int o = 0; o < n; ++o)
        if (s.Powers(at, o)) {
          if (o == other) return true;
          if (!(seen & (1u << o)) && top < kMaxMines) stack[static_cast<size_t>(top++)] = o;
        }
    }
    return false;
  }

  void MinePowerUp(int m) {
    const int t = L.mines[static_cast<size_t>(m)].tile;
    // Only water on the mine's tile makes it pass water. Power 0, as when the tile was covered and
    // refused the change, counts as energy.
    const int kind = T(t).power < 0 ? -1 : 1;
    std::array<int, kTiles> targets{};
    const int n = PatternTiles(t, L.mines[static_cast<size_t>(m)].pattern, targets);
    // PowerChange may light another mine, whose whole pattern then runs before the next target
    // here. The target list is fixed beforehand, so that does not alter it.
    for (int i = 0; i < n; ++i) PowerChange(targets[static_cast<size_t>(i)], m, kind, false);
  }

  // A level's own tower: its power lands at once, the whole pattern.
  void LevelTowerPowerUp(int t, const Pattern& p) {
    // Makes no fields itself: Start calls SpawnResources once, after all the level's towers have
    // fired.
    const int kind = T(t).power < 0 ? -1 : 1;
    std::array<int, kTiles> targets{};
    const int n = PatternTiles(t, p, targets);
    for (int i = 0; i < n; ++i) PowerChange(targets[static_cast<size_t>(i)], kTowerSource, kind, false);
  }

  // A player tower's cascade: the tiles are chosen when it lands (stopping at a mine that is not lit yet) and change
  // one after another.
  void PlayerPowerUp(int t, const Pattern& p) {
    const int kind = T(t).power < 0 ? -1 : 1;
    std::array<int, kTiles> targets{};
    const int n = PatternTiles(t, p, targets);
    // The unlit mine is still powered, but nothing behind it in the pattern: for tiles a, b, c
    // with an unlit mine on b, a and b change and c is left to whatever the mine reaches. The cut
    // is made before any power lands, so a mine lit by this same cascade still stops it.
    int scheduled = 0;
    for (int i = 0; i < n; ++i) {
      const int u = targets[static_cast<size_t>(i)];
      ++scheduled;
      if (M(u).mine >= 0 && !s.minePowered[static_cast<size_t>(M(u).mine)]) break;
    }
    for (int i = 0; i < scheduled; ++i) PowerChange(targets[static_cast<size_t>(i)], kTowerSource, kind, false);
    // The fields must exist before the shift, since Drop looks for water on the tower's tile to
    // choose the direction.
    SpawnResources();
  }

  // ---- bombs and shifts ----

  std::vector<int> WormPiecesOn(int t) const {
    // Held worms are included, unlike in HasWorm; EnableObstacles could not find them to release
    // otherwise.
    std::vector<int> out;
    for (int p = 0; p < L.wormPieces; ++p)
      if (s.wormPiece[static_cast<size_t>(p)] == t) out.push_back(p);
    return out;
  }

  // `bombs` counts the hits on a tile. Only the first takes the obstacles away, later ones just
  // raise the count, and the obstacles return when the count falls back to 0.
  void DisableObstacles(int t) {
    TileState& ts = T(t);
    if (ts.bombs == 0) {
      // Only toggles blocking at this moment are taken, so the later restore must run in the same
      // phase.
      for (size_t i = 0; i < M(t).blockers.size(); ++i)
        if (TaggedBlocker(t, i)) ts.blockersOff = static_cast<uint8_t>(ts.blockersOff | (1u << i));
      ts.creepOff = static_cast<uint8_t>(ts.creepOff + ts.creepOn);
      ts.creepOn = 0;
      // Every hit on a piece holds the whole worm away until that bomb is undone.
      for (int p : WormPiecesOn(t)) {
        WormState& w = s.worms[static_cast<size_t>(L.pieceWorm[static_cast<size_t>(p)])];
        if (++w.holds == 1) w.disabled = 1;
      }
    }
    ++ts.bombs;
  }

  void EnableObstacles(int t) {
    TileState& ts = T(t);
    const int before = ts.bombs;
    if (ts.bombs > 0) --ts.bombs;
    // Anything but the step from 1 to 0 changes no obstacle: either another bomb still covers the
    // tile or there was none.
    if (before != 1) return;
    for (size_t i = 0; i < M(t).blockers.size(); ++i)
      if (TaggedBlocker(t, i)) ts.blockersOff = static_cast<uint8_t>(ts.blockersOff & ~(1u << i));
    ts.creepOn = static_cast<uint8_t>(ts.creepOn + ts.creepOff);
    ts.creepOff = 0;
    for (int p : WormPiecesOn(t)) {
      WormState& w = s.worms[static_cast<size_t>(L.pieceWorm[static_cast<size_t>(p)])];
      if (w.holds > 0 && --w.holds > 0) continue;
      w.disabled = 0;
    }
  }

  void Bomb(int t, const Pattern& p, bool clear) {
    // Offsets are not made unique here. If wrapping brings two onto one tile, it is counted twice,
    // and restoring with the same pattern from the same layout counts it down twice.
    for (const Offset& o : p) {
      const int u = TileAt(X(t) + o.x, Y(t) - o.y, true);
      if (u < 0 || !Active(u)) continue;
      if (clear) DisableObstacles(u);
      else EnableObstacles(u);
    }
  }

  // Slides `from`'s row (or else its column); a shift always wraps round, whatever the level's board does.
  void ShiftTiles(int from, int sx, int sy) {
    // The line is copied first and only the tiles' `cell` is rewritten; s.at is rebuilt at the
    // end. Fields, creep, towers and worm pieces are stored by tile and so ride along. The double
    // remainder handles negative shifts: i = 0 with sx = -1 gives kWidth - 1. With both shifts 0
    // nothing happens.
    if (sx != 0) {
      const int r = Y(from);
      std::array<int, kWidth> row{};
      for (int i = 0; i < kWidth; ++i) row[static_cast<size_t>(i)] = s.at[static_cast<size_t>(CellIndex(i, r))];
      for (int i = 0; i < kWidth; ++i)
        T(row[static_cast<size_t>(i)]).cell = static_cast<uint8_t>(CellIndex((((i + sx) % kWidth) + kWidth) % kWidth, r));
    } else if (sy != 0) {
      const int c = X(from);
      std::array<int, kHeight> column{};
      for (int i = 0; i < kHeight; ++i) column[static_cast<size_t>(i)] = s.at[static_cast<size_t>(CellIndex(c, i))];
      for (int i = 0; i < kHeight; ++i)
        T(column[static_cast<size_t>(i)]).cell =
            static_cast<uint8_t>(CellIndex(c, (((i + sy) % kHeight) + kHeight) % kHeight));
    } else {
      return;
    }
    for (int t = 0; t < kTiles; ++t) s.at[s.tiles[static_cast<size_t>(t)].cell] = static_cast<uint8_t>(t);
  }

  // ---- the turn's listeners: creep first, then the worms by turnOrder ----

  void CreepTurn(int turnId) {
    UndoMemory::CreepTurn record;
    // The spreading tiles are listed before any creep is added, so new creep waits for the next
    // turn to spread.
    std::array<int, kTiles> spreading{};
    int n = 0;
    for (int t = 0; t < kTiles; ++t)
      if (HasCreep(t)) spreading[static_cast<size_t>(n++)] = t;
    static constexpr int kDirs[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};  // above, below, right, left
    for (int i = 0; i < n; ++i) {
      const int from = spreading[static_cast<size_t>(i)];
      for (const auto& d : kDirs) {
        const int to = TileAt(X(from) + d[0], Y(from) + d[1], true);
        if (to < 0 || !Active(to)) continue;
        // Creep placed earlier in this loop counts as well, so a tile between two creeps gains
        // only one.
        if (HasCreep(to) || HasRocks(to) || HasTower(to) || HasWorm(to)) continue;
        // A powered house keeps creep off. Any other house is marked, which makes UpdateResources
        // disregard its deliveries; the old mark is recorded for CreepUndo.
        if (const int h = GetHouse(to); h >= 0) {
          HouseState& hs = s.houses[static_cast<size_t>(h)];
          if (hs.powered) continue;
          record.houses.emplace_back(h, hs.creeped != 0);
          hs.creeped = 1;
        }
        ++T(to).creepOn;
        ShowResource(to, false);
        record.spawned.push_back(to);
      }
    }
    if (mem) {
      if (mem->creep.size() <= static_cast<size_t>(turnId)) mem->creep.resize(static_cast<size_t>(turnId) + 1);
      mem->creep[static_cast<size_t>(turnId)] = std::move(record);
    }
  }

  // Missing turns are filled with 0. The reference lasts only until the same vector grows again.
  static int& Record(std::vector<int>& records, int turnId) {
    if (records.size() <= static_cast<size_t>(turnId)) records.resize(static_cast<size_t>(turnId) + 1, 0);
    return records[static_cast<size_t>(turnId)];
  }

  // A piece's history begins with the tile it stands on when first found. It must be entered
  // before the first move, or the undo has no place to return to.
  void FindPiece(int piece) {
    if (!mem || mem->pieceFound[static_cast<size_t>(piece)]) return;
    mem->pieceFound[static_cast<size_t>(piece)] = 1;
    mem->visited[static_cast<size_t>(piece)].push_back(s.wormPiece[static_cast<size_t>(piece)]);
  }

  void FindCurrentTile(int w) {
    const WormModel& wm = L.worms[static_cast<size_t>(w)];
    WormState& ws = s.worms[static_cast<size_t>(w)];
    if (ws.found) return;
    ws.found = 1;
    FindPiece(wm.firstPiece);
    if (wm.pieces < 2) return;
    FindPiece(wm.firstPiece + 1);
    // A difference beyond one means that the two pieces touch across the board's edge, so its sign
    // is read the other way: head at x 0 and next piece at kWidth - 1 give dx = 1 - kWidth,
    // handled like dx = 1.
    const int head = s.wormPiece[static_cast<size_t>(wm.firstPiece)];
    const int first = s.wormPiece[static_cast<size_t>(wm.firstPiece + 1)];
    const int dx = X(head) - X(first), dy = Y(head) - Y(first);
    if (dx == 1 || dx < -1) ws.prefDir = 3;
    else if (dx == -1 || dx > 1) ws.prefDir = 1;
    else if (dx == 0 && (dy == 1 || dy < -1)) ws.prefDir = 0;
    else if (dx == 0 && (dy == -1 || dy > 1)) ws.prefDir = 2;
  }

  // Tries the preferred direction and then turns clockwise: from 3 the order is left, up, right,
  // down. The direction that works becomes the new preference. A target must be unblocked and show
  // a field.
  int FindHeadTarget(int w) {
    WormState& ws = s.worms[static_cast<size_t>(w)];
    const int head = s.wormPiece[static_cast<size_t>(L.worms[static_cast<size_t>(w)].firstPiece)];
    for (int k = 0; k < 4; ++k) {
      const int d = (ws.prefDir + k) % 4;
      const int to = TileAt(X(head) + kMoves[d][0], Y(head) + kMoves[d][1], true);
      if (to < 0 || IsBlocked(to) || !(HasEnergyField(to) || HasWaterField(to))) continue;
      // Claims last for the whole turn and are shared by all worms, so no tile is entered twice in
      // one turn, even after its worm has moved on.
      if (std::find(s.targets.begin(), s.targets.begin() + s.targetCount, to) != s.targets.begin() + s.targetCount)
        continue;
      ws.prefDir = static_cast<int8_t>(d);
      if (s.targetCount < s.targets.size()) s.targets[s.targetCount++] = static_cast<uint8_t>(to);
      else s.overflow = 1;
      return to;
    }
    return -1;
  }

  void WormTurn(int w, int turnId) {
    const WormModel& wm = L.worms[static_cast<size_t>(w)];
    WormState& ws = s.worms[static_cast<size_t>(w)];
    if (ws.disabled) return;
    FindCurrentTile(w);  // on the first turn the worm plays
    // The first worm to play in a turn clears the claims of the turn before; the others find the
    // turn already set and add to them.
    if (turnId != s.targetsTurn) {
      s.targetsTurn = static_cast<int8_t>(turnId);
      s.targetCount = 0;
      s.targets = {};
    }
    const size_t head = static_cast<size_t>(wm.firstPiece);
    // The direction is stored before the first step, because FindHeadTarget changes it. It is kept
    // for the head only.
    if (mem) {
      Record(mem->turnMoves[head], turnId) = 0;
      Record(mem->turnMoveDir[head], turnId) = ws.prefDir;
    }
    int moves = 0;
    for (int step = 0; step < wm.moveCount; ++step) {
      const int target = FindHeadTarget(w);
      if (target < 0) break;
      ++moves;
      if (mem) mem->visited[head].push_back(target);
      // Each piece takes the tile left by the one ahead: pieces on A, B, C with target D end on D,
      // A, B.
      int vacated = s.wormPiece[head];
      s.wormPiece[head] = static_cast<uint8_t>(target);
      SetFields(target, false);  // the head eats them
      for (int p = wm.firstPiece + 1; p < wm.firstPiece + wm.pieces; ++p) {
        FindPiece(p);
        const int left = s.wormPiece[static_cast<size_t>(p)];
        if (mem) mem->visited[static_cast<size_t>(p)].push_back(vacated);
        s.wormPiece[static_cast<size_t>(p)] = static_cast<uint8_t>(vacated);
        vacated = left;
      }
    }
    if (mem)
      for (int p = wm.firstPiece; p < wm.firstPiece + wm.pieces; ++p) Record(mem->turnMoves[static_cast<size_t>(p)], turnId) = moves;
  }

  // The order matters: worms find this turn's creep already in their way, and both creep and worms
  // still see the old toggle phase, which flips last. A level without toggles keeps `toggled`
  // unchanged.
  void NextTurn() {
    const int turnId = s.turn;
    CreepTurn(turnId);
    for (size_t w = 0; w < L.worms.size(); ++w) WormTurn(static_cast<int>(w), turnId);
    s.turn = static_cast<uint8_t>(s.turn + 1);
    if (!L.toggleTiles.empty()) s.toggled ^= 1;
  }

  // ---- taking a turn back ----

  void CreepUndo(int turnId) {
    if (!mem || static_cast<size_t>(turnId) >= mem->creep.size()) return;
    UndoMemory::CreepTurn& record = mem->creep[static_cast<size_t>(turnId)];
    for (int t : record.spawned) {
      ShowResource(t, true);
      TileState& ts = T(t);
      // If a bomb has set the tile's creep aside, the count has to come off that store instead.
      if (ts.creepOn > 0) --ts.creepOn;
      else if (ts.creepOff > 0) --ts.creepOff;
    }
    for (const auto& [h, was] : record.houses) s.houses[static_cast<size_t>(h)].creeped = was;
    record = {};
  }

  // Needs a memory, which Undo always has. A held worm is left where it is.
  void PieceUndo(int w, int piece, int turnId) {
    const bool head = piece == L.worms[static_cast<size_t>(w)].firstPiece;
    if (!mem->pieceFound[static_cast<size_t>(piece)]) return;
    std::vector<int>& visited = mem->visited[static_cast<size_t>(piece)];
    if (visited.size() < 2) return;
    WormState& ws = s.worms[static_cast<size_t>(w)];
    if (ws.disabled) return;
    const std::vector<int>& dirs = mem->turnMoveDir[static_cast<size_t>(piece)];
    if (static_cast<size_t>(turnId) < dirs.size()) ws.prefDir = static_cast<int8_t>(dirs[static_cast<size_t>(turnId)]);
    const int moves = Record(mem->turnMoves[static_cast<size_t>(piece)], turnId);
    // The last entry of `visited` is where the piece stands now. With {5, 6, 7} and two moves it
    // steps to 6, then 5. The head shows the fields on 7, hides those on 6 again, shows them when
    // it leaves, and does not touch those on its start tile 5.
    for (int i = 0; i < moves && visited.size() >= 2; ++i) {
      const int leave = visited.back();
      visited.pop_back();
      const int to = visited.back();
      if (head) {
        SetFields(leave, true);
        // It ate every tile it arrived on; only its start tile was never eaten.
        if (visited.size() > 1) SetFields(to, false);
      }
      s.wormPiece[static_cast<size_t>(piece)] = static_cast<uint8_t>(to);
    }
    // The count is cleared so that the same turn cannot be walked back twice.
    Record(mem->turnMoves[static_cast<size_t>(piece)], turnId) = 0;
  }

  void WormsUndo(int turnId) {
    if (L.wormPieces == 0) return;
    // Every piece's undo ends the turn whose claims these were.
    s.targetCount = 0;
    s.targets = {};
    s.targetsTurn = -1;
    for (size_t w = 0; w < L.worms.size(); ++w) {
      const WormModel& wm = L.worms[w];
      for (int p = wm.firstPiece; p < wm.firstPiece + wm.pieces; ++p) PieceUndo(static_cast<int>(w), p, turnId);
    }
  }
};

float TurnTime(const LevelModel& L, const KindModel& k, int patternTiles) {
  float d = patternTiles > 4 ? L.delayPowerLargeFx : L.delayPowerFx;
  if (k.shifts()) d += kShiftExtra;
  if (!k.bomb.empty()) d = std::max(d, kBombMinimum);
  return d + kTurnMargin;
}

bool AllPowered(const LevelModel& L, const BoardState& s) {
  // Without this a level with no houses would count as won at once. Warp switches are left out of
  // the test below.
  if (L.houses.empty()) return false;
  for (size_t h = 0; h < L.houses.size(); ++h)
    if (!L.houses[h].warpSwitch && !s.houses[h].powered) return false;
  return true;
}

// The manager's snapshot after a turn: the tiles' kinds and the houses' deliveries.
void Snapshot(const BoardState& s, UndoMemory& mem) {
  // Both lists grow together, one entry from Start and one from each Drop, so after n drops they
  // hold n + 1. Undo depends on that.
  std::array<int8_t, kTiles> kinds{};
  for (int t = 0; t < kTiles; ++t) kinds[static_cast<size_t>(t)] = s.tiles[static_cast<size_t>(t)].power;
  mem.kinds.push_back(kinds);
  mem.houses.push_back(s.houses);
}

}  // namespace

BoardState TurnModel::Start(UndoMemory* memory) const {
  const LevelModel& L = level_;
  BoardState s;
  for (int t = 0; t < kTiles; ++t) {
    const TileModel& tm = L.tiles[static_cast<size_t>(t)];
    TileState& ts = s.tiles[static_cast<size_t>(t)];
    ts.cell = static_cast<uint8_t>(tm.startCell);
    s.at[static_cast<size_t>(tm.startCell)] = static_cast<uint8_t>(t);
    for (int f : tm.fields) ts.field[ts.fieldCount++] = f < 0 ? kFieldWater : 0;
    ts.creepOn = static_cast<uint8_t>(tm.creep);
  }
  for (int p = 0; p < L.wormPieces; ++p)
    s.wormPiece[static_cast<size_t>(p)] = static_cast<uint8_t>(L.wormPieceStart[static_cast<size_t>(p)]);
  if (memory) {
    *memory = {};
    const size_t pieces = static_cast<size_t>(L.wormPieces);
    memory->pieceFound.assign(pieces, 0);
    memory->visited.assign(pieces, {});
    memory->turnMoves.assign(pieces, {});
    memory->turnMoveDir.assign(pieces, {});
  }

  Rules r(L, s, memory);
  r.starting = true;
  // The board's start-up runs before the level says that it wraps.
  r.edgeLoop = false;
  for (int t = 0; t < kTiles; ++t) {
    s.tiles[static_cast<size_t>(t)].power = 0;
    // Power begins at 0, so on an open tile this change removes the level's own field, and
    // SpawnResources makes it anew further down. A tile with both kinds takes energy first and
    // then water, ending with power -1 and one water field.
    if (r.HasEnergyField(t)) r.PowerChange(t, kNoSource, 1, false);
    if (r.HasWaterField(t)) r.PowerChange(t, kNoSource, -1, false);
  }
  // Towers fire column by column, after every tile has its own power, since a tower on water sends
  // water.
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      const int t = r.TileAt(x, y, true);
      const int kind = L.tiles[static_cast<size_t>(t)].levelTower;
      // Only the first three kinds are built at the start; the others stand on their tiles and do nothing.
      if (kind < 0 || kind > 2 || r.HasWarp(t)) continue;
      r.LevelTowerPowerUp(t, L.kinds[static_cast<size_t>(kind)].power);
    }
  r.edgeLoop = L.edgeLoop;
  // Every house starts (its markers, its creep) before the first frame; the fields come 0.11 s later, and an opened
  // warp switch takes its tile's resource away at 0.16 s.
  for (size_t h = 0; h < L.houses.size(); ++h) {
    // Deliveries made during start-up are kept; only `powered` is reset. UpdateResources then
    // judges them again, now by the markers.
    HouseState& hs = s.houses[h];
    hs.powered = 0;
    hs.creeped = L.houses[h].creep;
  }
  r.starting = false;
  for (size_t h = 0; h < L.houses.size(); ++h) r.UpdateResources(static_cast<int>(h), 0);
  r.SpawnResources();
  for (int t : r.switchResourceGone)
    if (r.GetResource(t) >= 0) r.RemoveField(t, 0);
  s.won = AllPowered(L, s);
  if (memory) Snapshot(s, *memory);
  return s;
}

int TurnModel::NextKind(const BoardState& s) const {
  if (s.won || s.placed >= level_.queue.size()) return -1;
  return level_.queue[s.placed];
}

// The list names tiles, not cells, so the forced cell follows a tile that a shift has moved. -1
// means that the player's choice stands.
int TurnModel::ForcedCell(const BoardState& s) const {
  if (!level_.autoMove || NextKind(s) < 0 || s.placed >= level_.autoMoveTiles.size()) return -1;
  const int t = level_.autoMoveTiles[s.placed];
  return t < 0 ? -1 : s.tiles[static_cast<size_t>(t)].cell;
}

DropResult TurnModel::Check(const BoardState& s, int cell) const {
  if (NextKind(s) < 0) return DropResult::NoTower;
  if (const int forced = ForcedCell(s); forced >= 0) cell = forced;
  if (cell < 0 || cell >= kTiles) return DropResult::Refused;
  // HasEnergyField, HasWaterField and GetResource must stay out of this method, because they move
  // the tile's resource index.
  BoardState& unchanged = const_cast<BoardState&>(s);  // the queries used here change nothing
  Rules r(level_, unchanged, nullptr);
  const int t = s.at[static_cast<size_t>(cell)];
  if (!r.Active(t) || !r.CanBuild(t)) return DropResult::Refused;
  // The will-power test: a tower whose power would reach an enemy crystal, directly or through any mine in reach,
  // is refused.
  std::array<bool, kTiles> visited{};
  bool enemy = false;
  auto visit = [&](auto&& self, int from, const Pattern& p) -> void {
    for (const Offset& o : p) {
      const int u = r.TileAt(r.X(from) + o.x, r.Y(from) - o.y, true);
      if (u < 0 || !r.Active(u) || visited[static_cast<size_t>(u)]) continue;
      visited[static_cast<size_t>(u)] = true;
      if (r.GetEnemy(u)) enemy = true;
      if (const int m = level_.tiles[static_cast<size_t>(u)].mine; m >= 0) self(self, u, level_.mines[static_cast<size_t>(m)].pattern);
    }
  };
  visit(visit, t, level_.kinds[static_cast<size_t>(NextKind(s))].power);
  if (enemy) return DropResult::Refused;
  if (r.HasWarp(t)) return DropResult::Warp;
  return DropResult::Played;
}

// Any result but Played leaves the board and the memory unchanged. A forced cell replaces the
// caller's.
DropResult TurnModel::Drop(BoardState& s, int cell, UndoMemory* memory) const {
  if (const int forced = ForcedCell(s); forced >= 0) cell = forced;
  const DropResult check = Check(s, cell);
  if (check != DropResult::Played) return check;
  const LevelModel& L = level_;
  const int kindId = NextKind(s);
  const KindModel& kind = L.kinds[static_cast<size_t>(kindId)];
  const int t = s.at[static_cast<size_t>(cell)];
  Rules r(L, s, memory);
  if (memory) memory->placed.push_back({t, kindId});

  // Counted before anything else, so that the tower already occupies its tile when creep and worms
  // look at it.
  ++s.tiles[static_cast<size_t>(t)].towers;
  std::array<int, kTiles> targets{};
  // Counts the whole pattern before power and shift, including tiles behind an unlit mine, because
  // TurnTime depends on it.
  const int patternTiles = r.PatternTiles(t, kind.power, targets);
  r.PlayerPowerUp(t, kind.power);
  if (!kind.bomb.empty()) r.Bomb(t, kind.bomb, true);  // 0.5 s after landing
  if (kind.shifts()) {  // 0.9 s after landing; water on the tile then turns it round
    const int dir = r.HasWaterField(t) ? -1 : 1;
    r.ShiftTiles(t, dir * kind.shiftX, dir * kind.shiftY);
    if (memory) {
      memory->placed.back().shiftedX = dir * kind.shiftX;
      memory->placed.back().shiftedY = dir * kind.shiftY;
    }
  }
  // A bomb spent before the turn leaves its tile open to creep and worms; one spent after it still
  // blocks them. Either way the tower is gone when Drop returns.
  const bool spentFirst = !kind.bomb.empty() && kBombSpent < TurnTime(L, kind, patternTiles);
  if (spentFirst) --s.tiles[static_cast<size_t>(t)].towers;
  r.NextTurn();
  if (!kind.bomb.empty() && !spentFirst) --s.tiles[static_cast<size_t>(t)].towers;
  ++s.placed;
  if (AllPowered(L, s)) s.won = 1;
  if (memory) Snapshot(s, *memory);
  return DropResult::Played;
}

// Steps back exactly one drop, or returns false and changes nothing. `memory` must be the one that
// recorded this board's drops.
bool TurnModel::Undo(BoardState& s, UndoMemory& memory) const {
  const LevelModel& L = level_;
  if (s.won || L.creepInterface || memory.placed.empty() || s.placed == 0) return false;
  Rules r(L, s, &memory);
  // The phase goes back first, so that restoring a bomb's obstacles sees the same toggles blocking
  // as when the bomb landed.
  if (!L.toggleTiles.empty()) s.toggled ^= 1;
  s.turn = static_cast<uint8_t>(s.turn - 1);
  r.CreepUndo(s.turn);
  r.WormsUndo(s.turn);
  --s.placed;

  const UndoMemory::Placement last = memory.placed.back();
  memory.placed.pop_back();
  const KindModel& kind = L.kinds[static_cast<size_t>(last.kind)];
  if (!kind.bomb.empty()) r.Bomb(last.tile, kind.bomb, false);
  // The tile has stayed in its row or column, so the opposite shift from where it stands now puts
  // the line back. A drop without a shift passes zeros.
  r.ShiftTiles(last.tile, -last.shiftedX, -last.shiftedY);
  // A bomb's tower was already taken off in Drop.
  if (kind.bomb.empty()) --s.tiles[static_cast<size_t>(last.tile)].towers;

  // The board from the snapshot after the previous turn, quietly; the houses from theirs, counted again.
  memory.kinds.pop_back();
  // With this turn's entry gone, the last one is the board after the previous turn; the entry from
  // Start is there even when the first drop is undone.
  const std::array<int8_t, kTiles>& kinds = memory.kinds.back();
  for (int t = 0; t < kTiles; ++t) r.PowerChange(t, kNoSource, kinds[static_cast<size_t>(t)], true);
  r.SpawnResources();
  // The house list has not been popped yet, so the same moment is its second entry from the end.
  // `powered` is not copied but recounted, using the creep marks that CreepUndo has already put
  // back.
  const std::array<HouseState, kMaxHouses>& houses = memory.houses[memory.houses.size() - 2];
  for (size_t h = 0; h < L.houses.size(); ++h) {
    s.houses[h].count = houses[h].count;
    s.houses[h].water = houses[h].water;
    r.UpdateResources(static_cast<int>(h), 0);
  }
  memory.houses.pop_back();
  return true;
}

}  // namespace sf::solver

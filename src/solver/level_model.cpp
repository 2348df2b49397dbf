/*
 * Turns a parsed level description into flat lists that refer to each other by index. Build copies
 * the tower kinds and the queue, then walks the tiles row by row, giving houses, mines and
 * blockers their places as it meets them. Worm heads are only gathered on that walk and tied to
 * their segments afterwards, since a segment may lie on a tile not yet visited; auto-move targets
 * also wait until the start cells are known. A level over a limit checked here gives nullopt and a
 * message. PlayBy comes after Build, because it compares the level number Build has set.
 */
#include "solver/level_model.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "content/level_description.h"

namespace sf::solver {

namespace {

Pattern ToPattern(const std::vector<TowerOffset>& offsets) {
  Pattern p;
  for (const TowerOffset& o : offsets) p.push_back({o.x, o.y});
  return p;
}

// Callers write `return Fail(...), std::nullopt`: the comma runs this first for its message, then
// returns the nullopt. A null `error` is allowed and drops the message.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

// The range check has to come first: CellIndex(5, 0) is 5, which is also cell (0,1), so a column
// off the board would otherwise match a tile in another row. The search compares start cells
// because a tile's number comes from its place in the rows.
int LevelModel::TileStartingAt(int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return -1;
  for (int t = 0; t < kTiles; ++t)
    if (tiles[t].startCell == CellIndex(x, y)) return t;
  return -1;
}

void LevelModel::PlayBy(const GameSettings& game) {
  delayPowerFx = game.delayPowerFx;
  delayPowerLargeFx = game.delayPowerLargeFx;
  autoMove = levelNumber == game.specialLevels.autoMoveLevel;
}

std::string LevelModel::CellName(int cell) { return std::to_string(CellX(cell)) + "," + std::to_string(CellY(cell)); }

std::optional<LevelModel> LevelModel::Build(const LevelDescription& level, const TowerKinds& kinds, std::string* error) {
  using level::ContentKind;
  LevelModel m;
  const level::Settings& s = level.settings;
  m.levelNumber = s.level;
  m.edgeLoop = s.edgeLoop;
  m.creepInterface = s.creepInterface;
  m.loopTowers = s.loopTowers;
  // The kinds are filled before the tile walk because a mine may copy its pattern from them.
  for (int k = 0; k < kTowerKindCount; ++k) {
    const TowerKind& kind = kinds.kinds[static_cast<size_t>(k)];
    m.kinds[static_cast<size_t>(k)] = {ToPattern(kind.powerOffsets), kind.shiftX, kind.shiftY, ToPattern(kind.bombOffsets)};
  }

  // Numbers outside the known kinds are skipped and later towers move up, so 1, -1, 0 becomes 1,
  // 0.
  std::vector<int> named;
  for (int kind : s.towerPrefab)
    if (kind >= 0 && kind < kTowerKindCount) named.push_back(kind);
  // A looping queue repeats the named kinds until it has 25 boxes: with three names, box 24 gets
  // name 24 % 3 = 0. With no names the queue stays empty, and the loop's test also keeps the
  // modulo from dividing by zero.
  const size_t boxes = s.loopTowers ? static_cast<size_t>(kQueueCap) : named.size();
  for (size_t i = 0; i < boxes && !named.empty(); ++i) m.queue.push_back(named[i % named.size()]);

  // Worm pieces by where the file puts them, to tie each head to its segments.
  std::map<std::tuple<int, int, int>, int> pieceTile;  // (x, y, child) -> tile
  struct Head {
    const level::Worm* worm;
    int tile, order;  // order: the scene's making order
  };
  std::vector<Head> heads;

  int order = 0;
  for (int r = 0; r < kHeight; ++r)
    for (int c = 0; c < kWidth; ++c) {
      const int t = r * kWidth + c;
      const level::Tile& lt = level.rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
      TileModel& tile = m.tiles[static_cast<size_t>(t)];
      tile.startCell = CellIndex(lt.cell.x, lt.cell.y);
      tile.active = lt.active;
      for (size_t i = 0; i < lt.children.size(); ++i) {
        const level::Content& content = lt.children[i];
        // Adds a house or warp switch under the next free index, or returns false with nothing
        // changed when the list is full. A switch followed by a house, at indices 0 and 1, leaves
        // `houseAtStart` at 0 and `house` at 1.
        auto addHouse = [&](const level::House& h, bool warpSwitch) {
          if (m.houses.size() >= static_cast<size_t>(kMaxHouses)) return false;
          const int index = static_cast<int>(m.houses.size());
          m.houses.push_back({t, h.requiredResources, h.size, h.creep, h.ignorResourceType, warpSwitch});
          tile.receivers.push_back({warpSwitch ? Receiver::Kind::WarpSwitch : Receiver::Kind::House, index});
          if (tile.houseAtStart < 0) tile.houseAtStart = index;
          if (!warpSwitch && tile.house < 0) tile.house = index;
          return true;
        };
        switch (content.kind()) {
          case ContentKind::House:
            if (!addHouse(*content.as<level::House>(), false))
              return Fail(error, "more than " + std::to_string(kMaxHouses) + " houses"), std::nullopt;
            break;
          case ContentKind::WarpSwitch:
            if (!addHouse(content.as<level::WarpSwitch>()->house, true))
              return Fail(error, "more than " + std::to_string(kMaxHouses) + " houses"), std::nullopt;
            break;
          case ContentKind::Tower:
            // The first tower on a tile counts and one that follows a mine is passed over; with
            // the check in the mine case, a tile never carries both.
            if (tile.levelTower < 0 && tile.mine < 0) tile.levelTower = content.as<level::Tower>()->kind;
            break;
          case ContentKind::Mine: {
            if (m.mines.size() >= static_cast<size_t>(kMaxMines))
              return Fail(error, "more than " + std::to_string(kMaxMines) + " mines"), std::nullopt;
            if (tile.mine >= 0 || tile.levelTower >= 0)
              return Fail(error, "two towers or mines on the tile at " + CellName(tile.startCell)), std::nullopt;
            // A valid pattern kind lends the mine that tower's power pattern; any other number
            // selects the mines' common offsets.
            const int kind = content.as<level::Mine>()->patternKind;
            MineModel mine{t, kind >= 0 && kind < kTowerKindCount ? m.kinds[static_cast<size_t>(kind)].power
                                                                  : ToPattern(kinds.minePowerOffsets)};
            // The index is taken before the mine is appended, while the list's size still equals
            // the place it will get.
            tile.mine = static_cast<int>(m.mines.size());
            tile.receivers.push_back({Receiver::Kind::Mine, tile.mine});
            m.mines.push_back(std::move(mine));
            break;
          }
          case ContentKind::Rocks:
          case ContentKind::EnemyCrystal:
          case ContentKind::ToggleRocks: {
            // The limit matches TileState::blockersOff, which has eight bits, one for each blocker
            // by its index here.
            if (tile.blockers.size() >= static_cast<size_t>(kMaxBlockers))
              return Fail(error, "too many rocks on the tile at " + CellName(tile.startCell)), std::nullopt;
            BlockerModel b;
            b.kind = content.kind() == ContentKind::Rocks          ? BlockerModel::Kind::Rocks
                     : content.kind() == ContentKind::EnemyCrystal ? BlockerModel::Kind::Crystal
                                                                   : BlockerModel::Kind::Toggle;
            if (const auto* toggle = content.as<level::ToggleRocks>()) b.blockingAtStart = toggle->areBlocking;
            tile.blockers.push_back(b);
            // Rocks on a hidden tile are not among the board's toggle rocks.
            if (b.kind == BlockerModel::Kind::Toggle && lt.active &&
                std::find(m.toggleTiles.begin(), m.toggleTiles.end(), t) == m.toggleTiles.end())
              m.toggleTiles.push_back(t);
            break;
          }
          case ContentKind::Creep: ++tile.creep; break;
          case ContentKind::Worm: {
            const level::Worm* w = content.as<level::Worm>();
            // The child index is part of the key so that two pieces on one tile stay distinct;
            // segment references name their piece by the same three numbers.
            pieceTile[{lt.cell.x, lt.cell.y, static_cast<int>(i)}] = t;
            if (w->isHead) heads.push_back({w, t, order});
            break;
          }
          case ContentKind::WarpGate: tile.warpGate = true; break;
          case ContentKind::EnergyField: tile.fields.push_back(1); break;
          case ContentKind::WaterField: tile.fields.push_back(-1); break;
          case ContentKind::Strawberry:
          case ContentKind::Stone:
          case ContentKind::FinalSwitch: break;  // collectibles and the final switch change nothing the rules read
        }
        // Every child counts, whatever its kind, so the number gives a head's place in the whole
        // scene and settles ties in the sort below.
        ++order;
        // The fourth authored field is refused although a tile's state holds four, which leaves at
        // least one slot free at the start.
        if (tile.fields.size() > static_cast<size_t>(kMaxFields - 1))
          return Fail(error, "too many fields on the tile at " + CellName(tile.startCell)), std::nullopt;
      }
    }

  // The sort must precede the loop below, where a worm's index becomes its place in the turn
  // order. Heads with turn orders 1, 0, 1 met in that sequence come out as second, first, third.
  std::stable_sort(heads.begin(), heads.end(), [](const Head& a, const Head& b) {
    return a.worm->turnOrder != b.worm->turnOrder ? a.worm->turnOrder < b.worm->turnOrder : a.order < b.order;
  });
  if (heads.size() > static_cast<size_t>(kMaxWorms))
    return Fail(error, "more than " + std::to_string(kMaxWorms) + " worms"), std::nullopt;
  for (const Head& h : heads) {
    WormModel w;
    // Pieces of all worms share one list, the head first and its segments after it. If the worm
    // before took pieces 0 to 2, this one starts at 3, and with two segments it ends with `pieces`
    // = 6 - 3 = 3.
    w.firstPiece = m.wormPieces;
    w.turnOrder = h.worm->turnOrder;
    w.moveCount = h.worm->moveCount;
    m.wormPieceStart.push_back(h.tile);
    for (const level::ContentRef& ref : h.worm->segments) {
      auto it = pieceTile.find({ref.cell.x, ref.cell.y, ref.child});
      if (it == pieceTile.end()) return Fail(error, "a worm segment is missing"), std::nullopt;
      m.wormPieceStart.push_back(it->second);
    }
    w.pieces = static_cast<int>(m.wormPieceStart.size()) - w.firstPiece;
    // The resize fills only the new entries, so earlier pieces keep their worm. It has to run
    // before this worm is appended, while the size of `worms` is still its index.
    m.pieceWorm.resize(m.wormPieceStart.size(), static_cast<int>(m.worms.size()));
    m.wormPieces = static_cast<int>(m.wormPieceStart.size());
    if (m.wormPieces > kMaxWormPieces)
      return Fail(error, "more than " + std::to_string(kMaxWormPieces) + " worm pieces"), std::nullopt;
    m.worms.push_back(w);
  }
  // A target that is not set, or lies off the board, leaves -1. The others become tile numbers, so
  // they still name the same tile after a shift has moved it.
  for (size_t i = 0; i < m.autoMoveTiles.size(); ++i)
    if (const auto& cell = s.autoMoveTargets[i]) m.autoMoveTiles[i] = m.TileStartingAt(cell->x, cell->y);
  return m;
}

}  // namespace sf::solver

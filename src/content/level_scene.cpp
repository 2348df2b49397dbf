/*
 * Builds a level's nodes from its description and registers such a build as a scene for each
 * readable level file. The build runs in two passes: the first makes the settings, the board and
 * each tile with its contents, noting in Links the objects that others refer to; the second ties
 * those together, since a reference may point to a tile made later. Tiles that start inactive are
 * switched off only after that. Registration merely parses the files and stores a builder, so no
 * nodes exist until the world runs it.
 */
#include "content/level_scene.h"

#include <algorithm>
#include <map>
#include <memory>

#include "board/build_marker.h"
#include "board/final_level_script.h"
#include "board/house_script.h"
#include "board/lvl_settings.h"
#include "board/mine_script.h"
#include "board/stoney.h"
#include "board/stoney_switch_script.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "board/toggle_rocks.h"
#include "board/tower_script.h"
#include "content/ambience.h"
#include "content/board_templates.h"
#include "content/level_description.h"
#include "content/level_parser.h"
#include "content/tower_kinds.h"
#include "enemies/worm.h"
#include "placement/teleporter_script.h"
#include "placement/warp_script.h"
#include "placement/warp_switch.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "presentation/tags.h"

namespace sf {

namespace {

namespace bt = board_template;
using level::ContentKind;

// Finds a worm by its tile and its place among that tile's children. The ordering compares x, then
// y, then child, so that the key can serve in a std::map.
struct CellKey {
  int x, y, child;
  bool operator<(const CellKey& o) const { return std::tie(x, y, child) < std::tie(o.x, o.y, o.child); }
};

// What the scene build remembers to tie objects together once all of them exist.
struct Links {
  // Indexed by cell, x first; a cell the level has no tile for stays null.
  Tile* tiles[level::kWidth][level::kHeight] = {};
  std::map<CellKey, Worm*> worms;
  // Each head with its description, which lists the segments. The pointers lead into the
  // LevelDescription, so they hold only while the build runs.
  std::vector<std::pair<Worm*, const level::Worm*>> heads;
  // Slot 0 is for final number 1, slot 3 for number 4; a number no stone claims leaves null.
  Stoney* finalStones[4] = {};
  std::vector<StoneySwitchScript*> finalSwitches;
};

// Shared by plain houses and warp switches, since a warp switch carries a full set of house values
// besides its zone number.
void SetHouse(HouseScript* h, const level::House& values) {
  h->requiredResources = values.requiredResources;
  h->size = values.size;
  h->creep = values.creep;
  h->ignorResourceType = values.ignorResourceType;
}

// The object becomes a child of the tile and stands at the tile's position, so the tile must be
// positioned before its contents are made.
Node* Make(World& world, const char* templateName, Node* tile) {
  return world.Instantiate(templateName, tile, tile->position());
}

// Makes one content of a tile. `index` is its place among all the tile's children, whatever their
// kinds, because that is how a ContentRef names it. Kinds that others refer to are also noted in
// `links`, to be joined up once the whole board exists.
void MakeChild(World& world, const TowerKinds& kinds, Node* tile, const level::Content& c, int index,
               const level::Tile& t, Links& links) {
  switch (c.kind()) {
    case ContentKind::House: {
      Node* n = Make(world, bt::kHouse, tile);
      SetHouse(n->GetComponent<HouseScript>(), *c.as<level::House>());
      DressHouse(*n, c.as<level::House>()->size);
      break;
    }
    case ContentKind::WarpSwitch: {
      Node* n = Make(world, bt::kWarpSwitch, tile);
      SetHouse(n->GetComponent<HouseScript>(), c.as<level::WarpSwitch>()->house);
      DressHouse(*n, c.as<level::WarpSwitch>()->house.size);
      n->GetComponent<WarpSwitch>()->warpZoneNumber = c.as<level::WarpSwitch>()->warpZoneNumber;
      break;
    }
    case ContentKind::Tower:
      world.Instantiate(TowerTemplateName(c.as<level::Tower>()->kind), tile, tile->position());
      break;
    case ContentKind::Mine: {
      DressMine(world, *Make(world, bt::kMine, tile), c.as<level::Mine>()->patternKind, kinds);
      break;
    }
    case ContentKind::Rocks: Make(world, bt::kRocks, tile); break;
    case ContentKind::ToggleRocks: {
      Node* n = Make(world, bt::kToggleRocks, tile);
      const bool blocking = c.as<level::ToggleRocks>()->areBlocking;
      n->GetComponent<ToggleRocks>()->areBlocking = blocking;
      // The tag is right from the start, before the rock's first frame sets it again.
      n->SetTag(blocking ? tag::kBlocker : Node::kUntagged);
      break;
    }
    case ContentKind::EnemyCrystal: Make(world, bt::kEnemyCrystal, tile); break;
    case ContentKind::Creep: Make(world, bt::kCreep, tile); break;
    case ContentKind::Worm: {
      const level::Worm* w = c.as<level::Worm>();
      Node* n = Make(world, bt::kWorm, tile);
      DressWorm(*n, w->isHead);
      Worm* worm = n->GetComponent<Worm>();
      worm->isHead = w->isHead;
      worm->turnOrder = w->turnOrder;
      worm->moveCount = w->moveCount;
      // The second object on tile (2,1) is stored under {2, 1, 1}. Segments are noted as well as
      // heads, since the linking step looks them up here.
      links.worms[{t.cell.x, t.cell.y, index}] = worm;
      if (w->isHead) links.heads.emplace_back(worm, w);
      break;
    }
    case ContentKind::Strawberry: Make(world, bt::kStrawberry, tile); break;
    case ContentKind::WarpGate:
      Make(world, bt::kWarpGate, tile)->GetComponent<WarpScript>()->warpZoneNumber =
          c.as<level::WarpGate>()->warpZoneNumber;
      break;
    case ContentKind::EnergyField: Make(world, bt::kEnergyField, tile); break;
    case ContentKind::WaterField: Make(world, bt::kWaterField, tile); break;
    case ContentKind::Stone: {
      Stoney* stone = Make(world, bt::kStone, tile)->GetComponent<Stoney>();
      const int place = c.as<level::Stone>()->finalNumber;
      // A stone with any other number is still placed on the board but takes no part in the final
      // level's script. If two stones share a number, the later one takes the slot.
      if (place >= 1 && place <= 4) links.finalStones[place - 1] = stone;
      break;
    }
    case ContentKind::FinalSwitch:
      links.finalSwitches.push_back(Make(world, bt::kFinalSwitch, tile)->GetComponent<StoneySwitchScript>());
      break;
  }
}

}  // namespace

// The order matters: tiles need the settings and the board, links need all tiles and contents, and
// hiding comes after linking.
void BuildLevelScene(World& world, const LevelDescription& level, const TowerKinds& kinds) {
  // Everything up to EndBatch forms one batch, so a return added in between would leave it open.
  world.BeginBatch();
  Links links;

  Node* settingsNode = world.CreateNode(tag::kLevelSettings);
  settingsNode->SetTag(tag::kLevelSettings);
  auto* settings = settingsNode->AddComponent<LVLsettings>();
  const level::Settings& s = level.settings;
  settings->level = s.level;
  settings->levelName = s.levelName;
  settings->loopTowers = s.loopTowers;
  settings->towerPrefab1 = s.towerPrefab[0];
  settings->towerPrefab2 = s.towerPrefab[1];
  settings->towerPrefab3 = s.towerPrefab[2];
  settings->towerPrefab4 = s.towerPrefab[3];
  settings->towerPrefab5 = s.towerPrefab[4];
  // Added in id order, 0 to 5, so that a tower's id is its index in the list.
  for (int id = 0; id < 6; ++id) settings->towerPrefabs.push_back(TowerTemplateName(id));
  settings->edgeLoop = s.edgeLoop;
  settings->creepInterface = s.creepInterface;
  settings->lesson = s.lesson;

  world.CreateNode(tag::kTowersContainer)->SetTag(tag::kTowersContainer);

  // The board comes before its tiles, so that it starts before anything standing on them.
  Node* boardNode = world.CreateNode(tag::kTileset);
  boardNode->SetTag(tag::kTileset);
  auto* board = boardNode->AddComponent<Tileset>();
  std::vector<Node*> hidden;
  for (const auto& row : level.rows) {
    Tileset::TileRow r;
    for (const level::Tile& t : row) {
      // The cell (2,1) becomes "Tile21", a child of the board.
      Node* tileNode = world.CreateNode("Tile" + std::to_string(t.cell.x) + std::to_string(t.cell.y), boardNode);
      tileNode->SetPosition(Tileset::CellCentre(t.cell.x, t.cell.y));
      // The floor tile, under everything else on the Default layer (the tile hides it under houses, towers and rocks).
      tileNode->AddComponent<SpriteRenderer>()->sprite = "tile";
      auto* tile = tileNode->AddComponent<Tile>();
      // The marker is made before the tile's contents, so it precedes them among the children.
      if (Node* marker = Make(world, bt::kBuildMarker, tileNode)) tile->buildMarker = marker->GetComponent<BuildMarker>();
      for (size_t i = 0; i < t.children.size(); ++i)
        MakeChild(world, kinds, tileNode, t.children[i], static_cast<int>(i), t, links);
      // Only noted for now: the tile is still given its contents and links like any other.
      if (!t.active) hidden.push_back(tileNode);
      // The place comes from the tile's own cell, not from its position in the row. The cell must
      // lie within the board, as it is used as an index unchecked.
      links.tiles[t.cell.x][t.cell.y] = tile;
      // The settings hold all tiles in one flat list, row after row, while the board keeps the
      // same tiles grouped by row.
      settings->tiles.emplace_back(tile);
      r.row.emplace_back(tileNode);
    }
    board->tiles.push_back(std::move(r));
  }

  // Targets keep their index: an unset entry is skipped without moving the later ones up. This has
  // to wait until the loop above has filled `links.tiles`.
  for (size_t i = 0; i < s.autoMoveTargets.size(); ++i)
    if (const auto& cell = s.autoMoveTargets[i]) settings->autoMoveTargets[i] = links.tiles[cell->x][cell->y];

  // A worm's segments sort with its head among the turn listeners.
  for (auto& [head, values] : links.heads)
    for (const level::ContentRef& ref : values->segments)
      if (auto it = links.worms.find({ref.cell.x, ref.cell.y, ref.child}); it != links.worms.end()) {
        // This replaces the turn order the segment was given from its own description. A reference
        // that matches no worm is passed over.
        it->second->turnOrder = head->turnOrder;
        // Segments are joined in the order the head lists them, not the order in which the tiles
        // were built.
        head->segments.emplace_back(it->second);
      }

  // The script exists only where there is a switch to drive it; numbered stones alone do not
  // create one.
  if (!links.finalSwitches.empty()) {
    auto* final = world.CreateNode("FinalLevel")->AddComponent<FinalLevelScript>();
    // All four slots are passed on, empty ones too, so that the index keeps its meaning: the stone
    // numbered 3 is always ss[2].
    for (Stoney* stone : links.finalStones) final->ss.emplace_back(stone);
    for (StoneySwitchScript* sw : links.finalSwitches) sw->finalscript = final;
  }

  for (const level::Teleporter& t : level.teleporters) {
    // A teleporter belongs to no tile. It starts at the first point of its path, or at the origin
    // if the path is empty.
    Node* n = world.Instantiate(bt::kTeleporter, nullptr, t.path.empty() ? Vec3{} : Vec3(t.path.front()));
    if (n) n->GetComponent<TeleporterScript>()->path = t.path;
  }

  for (Node* n : hidden) n->SetActive(false);
  BuildAmbience(world);
  world.EndBatch();
}

// One refused file does not hold back the others: its errors are collected and the loop goes on.
// The caller can get both scenes and errors.
LevelScenes RegisterLevelScenes(World& world, const std::filesystem::path& dir, const TowerKinds& kinds) {
  LevelScenes out;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // With `ec` passed, a folder that cannot be opened gives an end iterator instead of an
  // exception: the loop is skipped and the test below reports it.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".lvl") files.push_back(entry.path());
  if (ec) {
    out.errors.push_back({dir.string(), 0, 0, "cannot read the level folder: " + ec.message()});
    return out;
  }
  // Directory iteration has no fixed order, so sorting makes the result repeatable. The order is
  // that of text, not numbers: "LVL10.lvl" comes before "LVL2.lvl".
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    LevelParseResult parsed = LoadLevelFile(path);
    if (!parsed.ok()) {
      out.errors.insert(out.errors.end(), parsed.errors.begin(), parsed.errors.end());
      continue;
    }
    // The builder outlives this loop, so it shares ownership of the description. It is const
    // because each build of the scene reads the same one.
    auto level = std::make_shared<const LevelDescription>(std::move(*parsed.level));
    const std::string name = path.stem().string();
    // `kinds` is captured by value, so the caller's object need not live as long as the scene.
    world.scenes().Register(name, [level, kinds](World& w) { BuildLevelScene(w, *level, kinds); });
    out.scenes.push_back(name);
  }
  return out;
}

}  // namespace sf

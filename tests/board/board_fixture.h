// A headless board to test on: a persistent fake level host (no level flow), one level scene with the settings object and a 5 x 4
// board, built by hand or from level text, and helpers that put things on tiles, place towers, step frames and read
// the log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/build_marker.h"
#include "board/house_script.h"
#include "board/lvl_settings.h"
#include "board/mine_script.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "board/tower_script.h"
#include "content/board_templates.h"
#include "content/game_settings.h"
#include "content/level_parser.h"
#include "content/level_scene.h"
#include "content/tower_kinds.h"
#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "store/progress_settings.h"
#include "support/fake_level_host.h"
#include "support/test_support.h"

namespace sf::test {

using Offsets = std::vector<TowerScript::PowerOffset>;

class BoardFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // What the level scene holds besides the board; set before Load.
  int level = 1;
  bool edgeLoop = false;
  bool withSettings = true;
  std::function<void()> content;  // runs inside the scene build, after the tiles exist

  QuietLog quiet;
  World world;
  LogCapture log;
  FakeLevelHost* host = nullptr;
  LVLsettings* settings = nullptr;
  Tileset* board = nullptr;
  Node* tileNodes[5][4] = {};

  BoardFixture() {
    RegisterBoardTemplates(world.templates(), GameData(), TowerData());
    host = world.CreateNode("LevelHost")->AddComponent<FakeLevelHost>();
    host->Use(GameData());
    host->lastLevelId = ProgressData().lastLevelId;
    host->delayPowerFx = 0.4f;
    host->delayPowerLargeFx = 0.5f;
    world.scenes().Register("Level", [this](World&) { BuildScene(); });
  }

  // Makes the level scene from level-file text instead (the game's own tower kinds), then loads it like Load.
  void LoadText(const std::string& text, bool startBoard = true) {
    LevelParseResult r = ParseLevel(text, "inline.lvl");
    ASSERT_TRUE(r.ok()) << r.errors.front();
    auto level = std::make_shared<const LevelDescription>(std::move(*r.level));
    world.scenes().Register("Level", [this, level](World& w) {
      BuildLevelScene(w, *level, TowerData());
      Node* b = w.FindWithTag(tag::kTileset);
      board = b->GetComponent<Tileset>();
      Node* s = w.FindWithTag(tag::kLevelSettings);
      settings = s ? s->GetComponent<LVLsettings>() : nullptr;
      for (size_t row = 0; row < board->tiles.size(); ++row)
        for (size_t x = 0; x < board->tiles[row].row.size(); ++x)
          tileNodes[x][3 - row] = board->tiles[row].row[x].get();
    });
    Load(startBoard);
  }

  // Loads the level scene; the board starts in the first frame after the load.
  void Load(bool startBoard = true) {
    world.scenes().LoadScene("Level");
    world.Step(kFrame);
    SceneLoaded();
    if (startBoard) world.Step(kFrame);
  }

  // After the load's frame, before the board starts.
  virtual void SceneLoaded() {}

  void BuildScene() {
    if (withSettings) {
      settings = AddLevelSettings(world, level);
      settings->edgeLoop = edgeLoop;
    }
    board = AddHandBoard(world, tileNodes);
    if (content) content();
  }

  Tile* At(int x, int y) { return tileNodes[x][y]->GetComponent<Tile>(); }

  Node* AddChild(int x, int y, const std::string& name, const std::string& tag) {
    return AddTileChild(tileNodes[x][y], Tileset::CellCentre(x, y), name, tag);
  }
  Node* AddField(int x, int y, int kind) { return AddTileField(tileNodes[x][y], Tileset::CellCentre(x, y), kind); }
  HouseScript* AddHouse(int x, int y, std::vector<int> required, int size = -1) {
    return AddTileHouse(tileNodes[x][y], Tileset::CellCentre(x, y), std::move(required), size);
  }
  // A tower that comes with the level, standing on its tile.
  TowerScript* AddLevelTower(int x, int y, int id, Offsets pattern) {
    Node* n = AddChild(x, y, "tower", tag::kTower);
    n->AddComponent<Animator>();
    auto* t = n->AddComponent<TowerScript>();
    t->id = id;
    t->powerOffsets = std::move(pattern);
    return t;
  }
  MineScript* AddMine(int x, int y, Offsets pattern) {
    Node* n = AddChild(x, y, "mine", tag::kTower);
    n->AddComponent<HouseScript>();
    auto* t = n->AddComponent<TowerScript>();
    t->id = 5;  // never built at start: a mine spreads only when power reaches it
    t->powerOffsets = std::move(pattern);
    return n->AddComponent<MineScript>();
  }

  // A player's tower, waiting to be placed.
  TowerScript* PlayerTower(Offsets pattern, int shiftX = 0, int shiftY = 0, Offsets bomb = {}) {
    Node* n = world.CreateNode("playerTower");
    n->SetTag(tag::kTower);
    auto* t = n->AddComponent<TowerScript>();
    t->powerOffsets = std::move(pattern);
    t->shiftX = shiftX;
    t->shiftY = shiftY;
    t->bombOffsets = std::move(bomb);
    t->sprite = n->AddComponent<SpriteRenderer>();
    n->AddComponent<Animator>();
    return t;
  }
  float Place(TowerScript* tower, int x, int y) { return At(x, y)->Build(tower->node()); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  // Steps frames until at least `seconds` have passed.
  void Run(float seconds) {
    const double until = world.time() + seconds - 1e-6;
    while (world.time() < until) world.Step(kFrame);
  }
  // Plays past the first second of the level, in which power changes make no flash.
  void SettleLevel() { Run(1.1f); }

  int ChildCount(int x, int y, const std::string& name) {
    int n = 0;
    for (Node* c : tileNodes[x][y]->children())
      if (c->name() == name && !c->destroyed()) ++n;
    return n;
  }
};

}  // namespace sf::test

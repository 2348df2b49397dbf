// A headless board to test on: a persistent game manager, one level scene with the settings object and a 5 x 4
// board, and helpers that put things on tiles, place towers, step frames and read the log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/build_marker.h"
#include "board/house_script.h"
#include "board/lvl_settings.h"
#include "board/mine_script.h"
#include "board/tile.h"
#include "board/tile_content.h"
#include "board/tileset.h"
#include "board/tower_script.h"
#include "content/board_templates.h"
#include "content/game_settings.h"
#include "content/tower_kinds.h"
#include "flow/game_manager.h"
#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf::test {

using Offsets = std::vector<TowerScript::PowerOffset>;

// The world position of a cell's centre.
inline Vec3 CellCentre(int x, int y) { return {-2.3f + 1.2f * x, -1.9f + 1.2f * y, 0}; }

// Log lines without their time prefix, collected while the capture lives.
class LogCapture {
 public:
  LogCapture() {
    id_ = Debug::AddSink([this](LogLevel, const std::string& line) {
      const size_t sep = line.find(" : ");
      lines.push_back(sep == 12 ? line.substr(sep + 3) : line);
    });
  }
  ~LogCapture() { Debug::RemoveSink(id_); }
  bool Has(const std::string& line) const { return Count(line) > 0; }
  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

// The game's own settings and tower kinds from levels/, read once.
inline const GameSettings& GameData() {
  static const GameSettings settings = [] {
    GameSettingsResult r = LoadGameSettings(std::string(SF_SOURCE_DIR) + "/levels/game.json");
    if (!r.ok()) ADD_FAILURE() << "levels/game.json: " << r.errors.front().ToString();
    return r.ok() ? *r.settings : GameSettings{};
  }();
  return settings;
}
inline const TowerKinds& TowerData() {
  static const TowerKinds kinds = [] {
    TowerKindsResult r = LoadTowerKinds(std::string(SF_SOURCE_DIR) + "/levels/towers.json");
    if (!r.ok()) ADD_FAILURE() << "levels/towers.json: " << r.errors.front().ToString();
    return r.ok() ? *r.kinds : TowerKinds{};
  }();
  return kinds;
}

// Keeps the log off standard error for as long as the world lives (its teardown logs too).
struct QuietLog {
  QuietLog() { Debug::SetStderr(false); }
  ~QuietLog() { Debug::SetStderr(true); }
};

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
  GameManager* gm = nullptr;
  LVLsettings* settings = nullptr;
  Tileset* board = nullptr;
  Node* tileNodes[5][4] = {};

  BoardFixture() {
    RegisterBoardTemplates(world.templates(), GameData(), TowerData());
    gm = world.CreateNode("GameManager")->AddComponent<GameManager>();
    // A manager whose level-select controls are wired prepares every level scene that loads.
    gm->changePageLeft = world.CreateNode("ChangePageLeft", gm->node())->AddComponent<Button>();
    ApplyGameSettings(GameData(), *gm);
    gm->OPENlastLEVEL = false;  // the tests open their scenes themselves
    gm->delayPowerFx = 0.4f;
    gm->delayPowerLargeFx = 0.5f;
    world.scenes().Register("Level", [this](World&) { BuildScene(); });
  }

  // Loads the level scene; the board starts in the first frame after the load.
  void Load(bool startBoard = true) {
    world.scenes().LoadScene("Level");
    world.Step(kFrame);
    // The board's tests power houses without winning: the manager's win sequence stays out of them.
    gm->preparedScene = false;
    if (startBoard) world.Step(kFrame);
  }

  void BuildScene() {
    if (withSettings) {
      Node* s = world.CreateNode("LVLmanager");
      s->SetTag("LVLmanager");
      settings = s->AddComponent<LVLsettings>();
      settings->level = level;
      settings->edgeLoop = edgeLoop;
    }
    Node* b = world.CreateNode("Tileset");
    b->SetTag("Tileset");
    board = b->AddComponent<Tileset>();
    for (int row = 0; row < 4; ++row) {
      Tileset::TileRow r;
      const int y = 3 - row;
      for (int x = 0; x < 5; ++x) {
        Node* t = world.CreateNode("Tile", b);
        t->SetPosition(CellCentre(x, y));
        t->AddComponent<SpriteRenderer>()->sprite = "floor";
        auto* tile = t->AddComponent<Tile>();
        Node* marker = world.Instantiate(board_template::kBuildMarker, t, t->position());
        tile->buildMarker = marker->GetComponent<BuildMarker>();
        tileNodes[x][y] = t;
        r.row.emplace_back(t);
      }
      board->tiles.push_back(r);
    }
    if (content) content();
  }

  Tile* At(int x, int y) { return tileNodes[x][y]->GetComponent<Tile>(); }

  Node* AddChild(int x, int y, const std::string& name, const std::string& tag) {
    return AddTileChild(tileNodes[x][y], CellCentre(x, y), name, tag);
  }
  Node* AddField(int x, int y, int kind) { return AddTileField(tileNodes[x][y], CellCentre(x, y), kind); }
  HouseScript* AddHouse(int x, int y, std::vector<int> required, int size = -1) {
    return AddTileHouse(tileNodes[x][y], CellCentre(x, y), std::move(required), size);
  }
  // A tower that comes with the level, standing on its tile.
  TowerScript* AddLevelTower(int x, int y, int id, Offsets pattern) {
    Node* n = AddChild(x, y, "tower", "Tower");
    n->AddComponent<Animator>();
    auto* t = n->AddComponent<TowerScript>();
    t->id = id;
    t->powerOffsets = std::move(pattern);
    return t;
  }
  MineScript* AddMine(int x, int y, Offsets pattern) {
    Node* n = AddChild(x, y, "mine", "Tower");
    n->AddComponent<HouseScript>();
    auto* t = n->AddComponent<TowerScript>();
    t->id = 5;  // never built at start: a mine spreads only when power reaches it
    t->powerOffsets = std::move(pattern);
    return n->AddComponent<MineScript>();
  }

  // A player's tower, waiting to be placed.
  TowerScript* PlayerTower(Offsets pattern, int shiftX = 0, int shiftY = 0, Offsets bomb = {}) {
    Node* n = world.CreateNode("playerTower");
    n->SetTag("Tower");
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

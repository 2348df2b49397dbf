// A headless game to play through the pointer: the persistent manager object from its template (camera, gate,
// queue, restart control), level scenes built in code with a board of 5 x 4 tiles and whatever the test puts on them,
// and a LevelRunner that presses, drags and releases like a player. Frames are exactly 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/level_runner.h"
#include "audio/sounds.h"
#include "board/build_marker.h"
#include "board/house_script.h"
#include "board/lvl_settings.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "board/tower_script.h"
#include "content/board_templates.h"
#include "content/game_settings.h"
#include "content/level_parser.h"
#include "content/play_scenes.h"
#include "content/play_templates.h"
#include "content/tower_kinds.h"
#include "flow/game_manager.h"
#include "placement/box_controller.h"
#include "placement/event_trigger_proxy.h"
#include "placement/tower_box.h"
#include "placement/tower_spawner_pro.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/scene_names.h"
#include "store/save_control.h"
#include "support/test_support.h"

namespace sf::test {

using Offsets = std::vector<TowerScript::PowerOffset>;

// Tower kinds of the test registry, with short patterns that are easy to follow.
struct TestKind {
  std::string name;
  Offsets pattern;
  int shiftX = 0, shiftY = 0;
  Offsets bomb;
};

inline std::vector<TestKind> TestTowerKinds() {
  return {
      {"TowerArc", {{0, 0}, {1, 0}}, 0, 0, {}},  // 0: its tile and the one to the right
      {"TowerUp", {{0, 0}, {0, -1}}, 0, 0, {}},  // 1: its tile and the one above
      {"TowerSide", {{0, 0}, {-1, 0}}, 0, 0, {}},  // 2: its tile and the one to the left
      {"TowerHorizontal", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 1, 0, {}},  // 3: the whole row, shifting right
      {"TowerVertical", {{0, 0}, {0, 1}}, 0, 0, {}},  // 4: its tile and the one below
      {"TowerBomb", {{0, 0}}, 0, 0, {{1, 0}, {-1, 0}}},  // 5: a bomb
  };
}

// One level, described in code.
struct TestLevel {
  int number = 1;
  std::string name = "Test";
  std::vector<int> towers;  // kinds for queue places 1..5 (up to five)
  bool loop = false;
  bool edgeLoop = false;
  bool creepInterface = false;
  std::function<void(class PlayFixture&)> content;  // puts things on the tiles
};

class PlayFixture : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  QuietLog quiet;
  World world;
  LevelRunner runner{world};
  std::map<std::string, TestLevel> levels;
  Node* tileNodes[5][4] = {};
  Tileset* board = nullptr;
  LVLsettings* settings = nullptr;
  PlaySettings play;
  TowerKinds towerKinds;  // the kinds the board's templates were registered with
  std::filesystem::path dataDir;

  PlayFixture() {
    // Every test keeps its progress in a folder of its own.
    dataDir = FreshTestDir();
    world.storage() = Storage(dataDir, dataDir);
    Debug::SetDevelopment(true);
    GameManager::IS_DEV = true;
    play.game = GameData();
    // The board's templates with the test's tower kinds.
    TowerKinds& kinds = towerKinds;
    const auto tests = TestTowerKinds();
    for (int id = 0; id < kTowerKindCount; ++id) {
      TowerKind& k = kinds.kinds[static_cast<size_t>(id)];
      k.id = id;
      k.name = kTowerKindNames[static_cast<size_t>(id)];
      for (const auto& o : tests[static_cast<size_t>(id)].pattern) k.powerOffsets.push_back({o.x, o.y});
      for (const auto& o : tests[static_cast<size_t>(id)].bomb) k.bombOffsets.push_back({o.x, o.y});
      k.shiftX = tests[static_cast<size_t>(id)].shiftX;
      k.shiftY = tests[static_cast<size_t>(id)].shiftY;
    }
    kinds.minePowerOffsets = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    RegisterBoardTemplates(world.templates(), play.game, kinds);
    play.progress.saveVersion = "test";
    play.progress.lastLevelId = 78;
    play.progress.IntermissionLevels = {14, 29, 44, 59, 77};
    play.game.lastLevelIdBEFOREFAKE = 40;
    play.game.OPENlastLEVEL = false;
    RegisterContent();
  }
  ~PlayFixture() override { std::filesystem::remove_all(dataDir); }

  // Registers the play templates from `play`; call again after changing it (before the first level loads).
  void RegisterContent() { RegisterPlayTemplates(world, play); }

  // Registers a level scene "LVL" + number (or `scene`), built from the description.
  void AddLevel(TestLevel level, std::string scene = {}) {
    if (scene.empty()) scene = scene::Level(level.number);
    levels[scene] = level;
    world.scenes().Register(scene, [this, scene](World&) { BuildLevel(levels[scene]); });
  }

  // Registers a level written in the level-file format as the scene "LVL" + its number and plays it like Play.
  void PlayText(const std::string& text, bool waitForGate = true) {
    LevelParseResult r = ParseLevel(text, "inline.lvl");
    ASSERT_TRUE(r.ok()) << r.errors.front().ToString();
    const std::string scene = scene::Level(r.level->settings.level);
    RegisterPlayLevel(world, scene, std::make_shared<const LevelDescription>(std::move(*r.level)), towerKinds);
    Play(scene, waitForGate);
  }

  // Loads a scene and plays until its level is prepared and the first tower sits on the open gate.
  void Play(const std::string& scene, bool waitForGate = true) {
    world.scenes().LoadScene(scene);
    Frames(1);  // the load completes at the end of this frame
    std::string error;
    ASSERT_TRUE(runner.WaitForLevel(&error)) << error;
    if (waitForGate) {
      ASSERT_TRUE(RunUntil([this] { return runner.GateOpen(); }, 5));
    }
  }

  void BuildLevel(const TestLevel& level) {
    world.Instantiate(play::kManager, nullptr, {});
    settings = AddLevelSettings(world, level.number);
    settings->levelName = level.name;
    settings->loopTowers = level.loop;
    settings->edgeLoop = level.edgeLoop;
    settings->creepInterface = level.creepInterface;
    for (int id = 0; id < kTowerKindCount; ++id) settings->towerPrefabs.push_back(TowerTemplateName(id));
    int* places[] = {&settings->towerPrefab1, &settings->towerPrefab2, &settings->towerPrefab3,
                     &settings->towerPrefab4, &settings->towerPrefab5};
    for (size_t i = 0; i < level.towers.size() && i < 5; ++i) *places[i] = level.towers[i];
    world.CreateNode(tag::kTowersContainer)->SetTag(tag::kTowersContainer);
    board = AddHandBoard(world, tileNodes);
    if (level.content) level.content(*this);
  }

  // ---- content ----
  Node* AddChild(int x, int y, const std::string& name, const std::string& tag) {
    return AddTileChild(tileNodes[x][y], Tileset::CellCentre(x, y), name, tag);
  }
  Node* AddField(int x, int y, int kind) { return AddTileField(tileNodes[x][y], Tileset::CellCentre(x, y), kind); }
  HouseScript* AddHouse(int x, int y, std::vector<int> required, int size = -1) {
    return AddTileHouse(tileNodes[x][y], Tileset::CellCentre(x, y), std::move(required), size);
  }

  // ---- lookups ----
  GameManager* gm() const { return GameManager::instance.get(); }
  EventTriggerProxy* Gate() const { return gm() ? gm()->towerButton.get() : nullptr; }
  BoxController* Queue() const { return gm() ? gm()->parts().boxController.get() : nullptr; }
  TowerSpawnerPro* Spawner() const { return gm() ? gm()->towerspawner.get() : nullptr; }
  Button* RestartControl() const { return gm() ? gm()->parts().restartButton.get() : nullptr; }
  Tile* At(int x, int y) const { return tileNodes[x][y]->GetComponent<Tile>(); }
  Sounds* sounds() const { return Sounds::instance.get(); }
  SaveControl* store() const { return SaveControl::instance.get(); }
  // The tower standing on a tile (attached or not), or null.
  Node* TowerOn(int x, int y) const {
    TowerScript* t = At(x, y)->GetTower();
    return t ? t->node() : nullptr;
  }

  // ---- time ----
  void Frames(int n) { runner.Step(n); }
  // Steps frames until at least `seconds` have passed.
  void Run(float seconds) {
    const double until = world.time() + seconds - 1e-6;
    while (world.time() < until) runner.Step();
  }
  // Steps until `done` holds, at most `limit` seconds; true when it held.
  bool RunUntil(const std::function<bool()>& done, float limit) {
    const double until = world.time() + limit;
    while (!done()) {
      if (world.time() >= until) return false;
      runner.Step();
    }
    return true;
  }

  // ---- the log ----
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& l : runner.log) out.push_back(Bare(l));
    return out;
  }
  int Count(const std::string& line) const {
    const auto lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  bool Has(const std::string& line) const { return Count(line) > 0; }
  size_t Mark() const { return runner.log.size(); }
  std::vector<std::string> LinesSince(size_t mark) const {
    const auto lines = Lines();
    return {lines.begin() + static_cast<long>(std::min(mark, lines.size())), lines.end()};
  }

  // ---- the player ----
  // Takes the next tower and drops it on the centre of a cell (waits for the gate like a player).
  void Place(int x, int y) { Do(std::to_string(x) + "," + std::to_string(y)); }
  void Do(const std::string& actions) {
    std::string error;
    auto parsed = ParseRunActions(actions, &error);
    ASSERT_TRUE(parsed) << error;
    for (const RunAction& a : *parsed) ASSERT_TRUE(runner.Perform(a, &error)) << a.text << ": " << error;
  }
  void Settle() {
    std::string error;
    ASSERT_TRUE(runner.Settle(&error)) << error;
  }
  Vec2 Screen(Vec3 p) const { return runner.ScreenOf(p); }
};

}  // namespace sf::test

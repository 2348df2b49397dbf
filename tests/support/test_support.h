// What the test programs share: a quiet log while a world lives, the log's lines without their time, the shipped
// content files read once, a fresh data folder per test, and a level scene's board built by hand (its settings object
// and 20 tiles with their floors and build markers) with content put on the tiles the way level files put it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/build_marker.h"
#include "board/house_script.h"
#include "board/lvl_settings.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "content/board_templates.h"
#include "content/game_settings.h"
#include "content/tower_kinds.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/world.h"
#include "presentation/tags.h"
#include "store/progress_settings.h"

namespace sf::test {

// Keeps the log off standard error for as long as it lives; declare it before the world, whose teardown logs too.
struct QuietLog {
  QuietLog() { Debug::SetStderr(false); }
  ~QuietLog() { Debug::SetStderr(true); }
};

// A log line without its "HH:mm:ss:fff : " prefix.
inline std::string Bare(const std::string& line) {
  const size_t sep = line.find(" : ");
  return sep == 12 ? line.substr(sep + 3) : line;
}

// The log's lines, without their time, collected while the capture lives. The game logs only in development mode,
// which a debug build starts in: the capture turns it on, so a test reads the same lines in every build type.
class LogCapture {
 public:
  LogCapture() : wasDevelopment_(Debug::development()) {
    Debug::SetDevelopment(true);
    id_ = Debug::AddSink([this](LogLevel, const std::string& line) { lines.push_back(Bare(line)); });
  }
  ~LogCapture() {
    Debug::RemoveSink(id_);
    Debug::SetDevelopment(wasDevelopment_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  bool Has(const std::string& line) const { return Count(line) > 0; }
  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
  std::vector<std::string> lines;

 private:
  bool wasDevelopment_;
  int id_ = 0;
};

// The game's own content files from levels/, each read once for the whole program.
inline const GameSettings& GameData() {
  static const GameSettings settings = [] {
    GameSettingsResult r = LoadGameSettings(std::string(SF_SOURCE_DIR) + "/levels/game.json");
    if (!r.ok()) ADD_FAILURE() << r.errors.front();
    return r.ok() ? *r.settings : GameSettings{};
  }();
  return settings;
}
inline const TowerKinds& TowerData() {
  static const TowerKinds kinds = [] {
    TowerKindsResult r = LoadTowerKinds(std::string(SF_SOURCE_DIR) + "/levels/towers.json");
    if (!r.ok()) ADD_FAILURE() << r.errors.front();
    return r.ok() ? *r.kinds : TowerKinds{};
  }();
  return kinds;
}
inline const ProgressSettings& ProgressData() {
  static const ProgressSettings progress = [] {
    ProgressSettingsResult r = ProgressSettings::LoadFile(std::string(SF_SOURCE_DIR) + "/levels/progress.json");
    if (!r.ok()) ADD_FAILURE() << r.errors.front();
    return r.settings.value_or(ProgressSettings{});
  }();
  return progress;
}

// An empty folder of the running test's own under the temporary directory (`tag` tells apart several of one test).
// The process id keeps two runs of the same test, in two builds at once, out of each other's way.
inline std::filesystem::path FreshTestDir(const std::string& tag = "") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   ("sparkfield_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name() + tag);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// ---- a board built by hand ----

// A level scene's settings object, tagged as the manager finds it.
inline LVLsettings* AddLevelSettings(World& world, int level) {
  Node* n = world.CreateNode(tag::kLevelSettings);
  n->SetTag(tag::kLevelSettings);
  auto* settings = n->AddComponent<LVLsettings>();
  settings->level = level;
  return settings;
}

// The board of the scene being built: 5 x 4 tiles in their cells, rows top first as level files list them, each with
// a floor and a build marker (the board templates must be registered). tiles[x][y] is the node in cell (x, y).
inline Tileset* AddHandBoard(World& world, Node* (&tiles)[5][4]) {
  Node* b = world.CreateNode(tag::kTileset);
  b->SetTag(tag::kTileset);
  auto* board = b->AddComponent<Tileset>();
  for (int row = 0; row < 4; ++row) {
    Tileset::TileRow r;
    const int y = 3 - row;
    for (int x = 0; x < 5; ++x) {
      Node* t = world.CreateNode("Tile", b);
      t->SetPosition(Tileset::CellCentre(x, y));
      t->AddComponent<SpriteRenderer>()->sprite = "floor";
      auto* tile = t->AddComponent<Tile>();
      Node* marker = world.Instantiate(board_template::kBuildMarker, t, t->position());
      tile->buildMarker = marker->GetComponent<BuildMarker>();
      tiles[x][y] = t;
      r.row.emplace_back(t);
    }
    board->tiles.push_back(r);
  }
  return board;
}

// A child of a tile object, with its tag and a picture named after it.
inline Node* AddTileChild(Node* tile, Vec3 at, const std::string& name, const std::string& tag) {
  Node* n = tile->world().CreateNode(name, tile);
  n->SetTag(tag);
  n->SetPosition(at);
  n->AddComponent<SpriteRenderer>()->sprite = name;
  return n;
}

// kind 1 energy, -1 water.
inline Node* AddTileField(Node* tile, Vec3 at, int kind) {
  return AddTileChild(tile, at, kind > 0 ? "energyField" : "waterField",
                      kind > 0 ? tag::kEnergyField : tag::kWaterField);
}

inline HouseScript* AddTileHouse(Node* tile, Vec3 at, std::vector<int> required, int size) {
  Node* n = AddTileChild(tile, at, "house", tag::kHouse);
  auto* h = n->AddComponent<HouseScript>();
  h->requiredResources = std::move(required);
  h->size = size;
  h->sprite = n->GetComponent<SpriteRenderer>();
  return h;
}

}  // namespace sf::test

// Level 0 as the player sees it: what each moment draws (picture, layer, order, place), frames written as PNG at a
// desktop and a phone-like size with the board's tiles where they belong, and play-throughs whose every frame finds
// all its pictures and animation sets.
//
// The PNGs stay in the temporary folder's sparkfield_level0/ to be looked at; SF_SCREENSHOT_DIR=docs also writes the
// README's screenshots there (level-in-play.png, level-won.png, 1280 x 720).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/pixels.h"
#include "platform/camera.h"
#include "scenarios/look_game.h"

namespace sf::test {
namespace {

std::string Base(const std::string& picture) { return picture.substr(0, picture.rfind(':')); }

Vec2 Cell(int x, int y) { return Tileset::CellCentre(x, y).xy(); }

// The moments of level 0 that the tests look at. Times count from the release over the arc's tile (2, 1), which
// lands the tower 0.2 s later; its cascade then reaches (1, 2), the house at (2, 3) and (3, 2) 0.13 s apart, and the
// house being powered starts the win.
enum class Moment { Start, Placed, Won };
const char* Name(Moment m) { return m == Moment::Start ? "start" : m == Moment::Placed ? "placed" : "won"; }

// Plays level 0 up to the moment: the gate open and the title gone (before the tutorial hand shows at 5 s); 0.64 s
// after the release (the last tile's new energy is in, the first tile's flash not yet played out, the landing dust
// still up); 0.9 s after the win began (the flashes played out, the marker still lit: it shrinks away from 1 s).
void PlayTo(LookGame& g, Moment m) {
  ASSERT_TRUE(g.Open("LVL0"));
  ASSERT_TRUE(g.StepUntil([&] { return GameManager::instance->timeOnLevel >= 4.2f; }, 5));
  if (m == Moment::Start) return;
  g.Carry(2, 1);
  g.Release(2, 1);
  if (m == Moment::Placed) {
    g.runner->StepSeconds(0.64f);
    return;
  }
  ASSERT_TRUE(g.StepUntil([&] { return g.runner->won(); }, 3));
  g.runner->StepSeconds(0.9f);
}

// The ambience comes and goes at random (its own test looks at it).
bool Ambient(const DrawItem& i) {
  for (const char* prefix : {"cloudShadow", "crystalBit", "groundMote"})
    if (i.picture.rfind(prefix, 0) == 0) return true;
  return false;
}

// What is seen: the draw list without items faded out to nothing or left beside the view (the menu bar, slid away
// past the left edge), and without the ambience.
DrawList Visible(const LookGame& g) {
  DrawList list = g.Drawn();
  const Camera* cam = g.world.mainCamera();
  const float halfWidth = cam->orthographicSize * cam->aspect();
  std::erase_if(list, [&](const DrawItem& i) {
    return i.color.a <= 0 || std::fabs(i.position.x) > halfWidth + 0.5f || Ambient(i);
  });
  return list;
}

struct Expect {
  std::string picture;  // the sprite, any frame of it; a trailing '*' takes every sprite starting so ("belt*")
  DrawLayer layer;
  int order;
  std::vector<Vec2> at;  // the world positions of its items, in any order
};

bool Matches(const Expect& e, const DrawItem& item) {
  const std::string base = Base(item.picture);
  if (!e.picture.empty() && e.picture.back() == '*')
    return base.compare(0, e.picture.size() - 1, e.picture, 0, e.picture.size() - 1) == 0;
  return base == e.picture;
}

std::vector<Vec2> Cells(std::initializer_list<std::pair<int, int>> cells, Vec2 offset = {}) {
  std::vector<Vec2> out;
  for (auto [x, y] : cells) out.push_back(Cell(x, y) + offset);
  return out;
}

// The floor of every cell but the given ones (a house or a tower hides its tile's floor).
std::vector<Vec2> FloorsBut(std::set<std::pair<int, int>> covered) {
  std::vector<Vec2> out;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      if (!covered.count({x, y})) out.push_back(Cell(x, y));
  return out;
}

const Vec2 kGate{4.63f, -1.9f};  // at 16:9 the interface beside the board hangs at (3.35, 0.01)
const Vec2 kRestart{4.63f, 2.25f};
const Vec2 kMenuTab{-1280.0f / 720 * 3 + 0.5f, 2.55f};  // half a unit inside the left edge of a 16:9 view
const Vec2 kTowerFoot{0, -0.4f};  // a landed tower stands 0.05 below its tile's centre, its foot 0.35 lower

// Every moment draws the backdrop and the interface beside the board.
std::vector<Expect> Surroundings() {
  return {
      {"ground0", DrawLayer::Default, -100, {{0, -0.1f}}},
      {"bloom0", DrawLayer::Default, -90, {{0, 0}}},
      {"vignette0", DrawLayer::Effects, 90, {{-0.2f, -1}}},
      {"belt*", DrawLayer::GUI, -5, {kGate + Vec2{0, 2.3f}}},
      {"towerArc_0", DrawLayer::GUI, -3, {kGate}},  // level 0's one crate, gone into the gate
      {"gate", DrawLayer::GUI, 0, {kGate}},
      {"restart", DrawLayer::GUI, 0, {kRestart}},
      {"menu_tab", DrawLayer::GUI, 202, {kMenuTab}},
  };
}

std::vector<Expect> ExpectedAt(Moment m) {
  std::vector<Expect> rows = Surroundings();
  auto add = [&](std::vector<Expect> more) { rows.insert(rows.end(), more.begin(), more.end()); };
  switch (m) {
    case Moment::Start:
      add({
          {"tile", DrawLayer::Default, 0, FloorsBut({{2, 3}})},
          {"crystal", DrawLayer::Default, 1, Cells({{2, 1}})},
          {"house1", DrawLayer::Buildings, 5, Cells({{2, 3}})},
          {"powerOff", DrawLayer::GUI, 99, Cells({{2, 3}}, {0, 0.4f})},
          {"towerArcBody", DrawLayer::GUI, 2, {kGate}},  // the tower waiting in the open gate
          {"gate_flare", DrawLayer::GUI, 6, {}},        // sweeping down the opening
      });
      break;
    case Moment::Placed:
      add({
          {"tile", DrawLayer::Default, 0, FloorsBut({{2, 3}, {2, 1}})},
          {"crystal", DrawLayer::Default, 1, Cells({{2, 1}, {1, 2}, {3, 2}})},
          {"crystalSpread0", DrawLayer::Default, 1, Cells({{2, 3}}, {0, -0.2f})},  // under the size-1 house
          {"house1", DrawLayer::Buildings, 5, Cells({{2, 3}})},
          {"towerArcShadow", DrawLayer::Buildings, 95, Cells({{2, 1}}, kTowerFoot)},
          {"towerArcBody", DrawLayer::Buildings, 97, Cells({{2, 1}}, {0, -0.05f})},
          {"powerUpFlash", DrawLayer::Effects, 0, Cells({{1, 2}, {2, 3}, {3, 2}}, {0, 0.02f})},
          // made at the tower, 0.05 left of and above its origin, the dust rises from the foot
          {"towerDust", DrawLayer::Effects, 60, Cells({{2, 1}}, {-0.05f, -0.4f})},
          {"powerOn", DrawLayer::GUI, 99, Cells({{2, 3}}, {0, 0.4f})},
          {"gate_lid", DrawLayer::GUI, 5, {kGate}},  // shut once the tower was taken
      });
      break;
    case Moment::Won:
      add({
          {"tile", DrawLayer::Default, 0, FloorsBut({{2, 3}, {2, 1}})},
          {"crystal", DrawLayer::Default, 1, Cells({{2, 1}, {1, 2}, {3, 2}})},
          {"crystalSpread0", DrawLayer::Default, 1, Cells({{2, 3}}, {0, -0.2f})},
          {"house1", DrawLayer::Buildings, 5, Cells({{2, 3}})},
          {"towerArcShadow", DrawLayer::Buildings, 95, Cells({{2, 1}}, kTowerFoot)},
          {"towerArcBody", DrawLayer::Buildings, 97, Cells({{2, 1}}, {0, -0.05f})},
          {"powerOn", DrawLayer::GUI, 99, Cells({{2, 3}}, {0, 0.4f})},
          {"gate_lid", DrawLayer::GUI, 5, {kGate}},
      });
      break;
  }
  return rows;
}

std::string Describe(const DrawList& list) {
  std::string out;
  for (const DrawItem& i : list)
    out += "  " + i.picture + " " + DrawLayerName(i.layer) + " " + std::to_string(i.order) + " at (" +
           std::to_string(i.position.x) + ", " + std::to_string(i.position.y) + ")\n";
  return out;
}

TEST(LevelLook, EachMomentDrawsItsPicturesOnTheirLayersAndPlaces) {
  for (Moment m : {Moment::Start, Moment::Placed, Moment::Won}) {
    SCOPED_TRACE(Name(m));
    LookGame g(1280, 720);
    PlayTo(g, m);
    const DrawList list = Visible(g);
    std::vector<bool> claimed(list.size(), false);
    for (const Expect& e : ExpectedAt(m)) {
      SCOPED_TRACE(e.picture);
      std::vector<Vec2> found;
      for (size_t i = 0; i < list.size(); ++i) {
        if (!Matches(e, list[i])) continue;
        claimed[i] = true;
        EXPECT_EQ(list[i].layer, e.layer) << list[i].picture;
        EXPECT_EQ(list[i].order, e.order) << list[i].picture;
        found.push_back(list[i].position.xy());
      }
      if (e.at.empty()) {
        EXPECT_FALSE(found.empty());
        continue;
      }
      ASSERT_EQ(found.size(), e.at.size()) << Describe(list);
      for (Vec2 want : e.at)
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](Vec2 p) { return Distance(p, want) < 0.01f; }))
            << "nothing at (" << want.x << ", " << want.y << ")";
    }
    // Nothing else is seen.
    for (size_t i = 0; i < list.size(); ++i)
      EXPECT_TRUE(claimed[i]) << "unexpected " << list[i].picture << " " << DrawLayerName(list[i].layer) << " "
                              << list[i].order;
    // The layers come back to front as the engine draws them.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const DrawItem& a, const DrawItem& b) {
      return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    }));
    // The animation sets play: the tower's light flickers (frames 0-2, never the "off" frame 3) once it stands, the
    // house shows its powered frames (1-4) once lit.
    for (const DrawItem& i : list) {
      if (m != Moment::Start && i.picture.rfind("towerArcBody", 0) == 0) {
        EXPECT_NE(i.picture, "towerArcBody:3");
      }
      if (m == Moment::Won && Base(i.picture) == "house1") {
        const int frame = i.picture.find(':') == std::string::npos ? 0 : std::stoi(i.picture.substr(7));
        EXPECT_GE(frame, 1) << i.picture;
        EXPECT_LE(frame, 4) << i.picture;
      }
    }
  }
}

// The ambience of a level: cloud shadows drift under the board, specks of the ground come alive over it and go,
// the crystals beside the board glint each at its own time; none of it is drawn with the interface, and all of it is
// ambient decoration, redrawn at the art's pace rather than every frame.
TEST(LevelLook, TheAmbienceMovesAndStaysOutOfTheWay) {
  LookGame g(1280, 720);
  ASSERT_TRUE(g.Open("LVL0"));
  auto key = [](ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; };
  std::map<uint64_t, Vec2> cloudsAtStart;
  for (const DrawItem& i : g.Drawn())
    if (Base(i.picture).rfind("cloudShadow", 0) == 0) cloudsAtStart[key(i.source)] = i.position.xy();
  ASSERT_EQ(cloudsAtStart.size(), 4u);
  int motesSeen = 0, longestMote = 0;
  std::map<uint64_t, int> moteFrames;
  std::set<std::string> crystalFrames;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    g.runner->Step();
    std::set<std::string> crystalsNow;
    for (const DrawItem& i : g.Drawn()) {
      const std::string base = Base(i.picture);
      if (!Ambient(i)) continue;
      EXPECT_TRUE(i.ambient) << i.picture << ": its changes alone wait for the ambient frame rate";
      EXPECT_NE(i.layer, DrawLayer::GUI) << i.picture;
      EXPECT_NE(i.layer, DrawLayer::overEverything) << i.picture;
      if (base == "groundMote") {
        int& seen = moteFrames[key(i.source)];
        if (++seen == 1) ++motesSeen;
        longestMote = std::max(longestMote, seen);
        EXPECT_EQ(i.layer, DrawLayer::Effects);
      } else {
        // Under the board's floor tiles.
        EXPECT_EQ(i.layer, DrawLayer::Default) << i.picture;
        EXPECT_LT(i.order, 0) << i.picture;
      }
      if (base == "crystalBit") crystalsNow.insert(i.picture);
    }
    // Not every crystal on the same frame all the time.
    if (crystalsNow.size() > 1) crystalFrames.insert("mixed");
  }
  EXPECT_GE(motesSeen, 4) << "about four in ten checks, a check a second or so";
  EXPECT_LE(longestMote, 60 * 1.3 + 2) << "a speck is gone after its idle";
  EXPECT_EQ(crystalFrames.count("mixed"), 1u);
  for (const DrawItem& i : g.Drawn())
    if (auto it = cloudsAtStart.find(key(i.source)); it != cloudsAtStart.end()) {
      // Drifted right, or started a new pass far left of the view.
      EXPECT_GT(std::fabs(i.position.x - it->second.x), 0.5f) << it->second.x << " to " << i.position.x;
    }
}

struct Shot {
  int width, height;
};

// The screen pixel at the middle of art pixel (px, py) of a 24 x 24 tile centred on `centre` (6 screen pixels an art
// pixel at 720 high, 5 at 600).
Pixel ScreenPixelOfTile(SDL_Surface* s, Vec2 centre, int px, int py, int height) {
  const float ppu = height / 6.0f;
  const float wx = centre.x - 0.6f + (px + 0.5f) * 0.05f;
  const float wy = centre.y + 0.6f - (py + 0.5f) * 0.05f;
  const int sx = static_cast<int>(std::floor(s->w * 0.5f + wx * ppu));
  const int sy = static_cast<int>(std::floor(height * 0.5f - wy * ppu));
  return PixelAt(s, sx, sy);
}

TEST(LevelLook, Level0WritesPngsWithTheBoardsTilesInTheirCells) {
  const Picture* tile = ShippedArt::Get().sprites.FindPicture("tile");
  ASSERT_NE(tile, nullptr);
  auto tilePixel = [&](int x, int y) {
    const uint8_t* p = &tile->rgba[static_cast<size_t>((y * tile->width + x) * 4)];
    return Pixel{p[0], p[1], p[2], p[3]};
  };
  const char* docs = std::getenv("SF_SCREENSHOT_DIR");
  for (Shot shot : {Shot{1280, 720}, Shot{1300, 600}}) {
    const std::string size = std::to_string(shot.width) + "x" + std::to_string(shot.height);
    SCOPED_TRACE(size);
    for (Moment m : {Moment::Start, Moment::Placed, Moment::Won}) {
      SCOPED_TRACE(Name(m));
      LookGame g(shot.width, shot.height, shot.height == 600 ? PlatformKind::Android : PlatformKind::Desktop);
      if (m == Moment::Placed) {
        // The picture for the README: the tower has just landed and the cascade is on its way to the house.
        ASSERT_TRUE(g.Open("LVL0"));
        g.Carry(2, 1);
        g.Release(2, 1);
        g.runner->StepSeconds(0.45f);
      } else {
        PlayTo(g, m);
      }
      const auto shots = std::filesystem::path(::testing::TempDir()) / "sparkfield_level0";
      std::filesystem::create_directories(shots);
      const auto path = shots / (std::string(Name(m)) + "-" + size + ".png");
      std::string error;
      ASSERT_TRUE(g.SavePng(path, &error)) << error;
      if (docs && *docs && shot.width == 1280 && m != Moment::Start) {
        const char* name = m == Moment::Placed ? "level-in-play.png" : "level-won.png";
        ASSERT_TRUE(g.SavePng(std::filesystem::path(docs) / name, &error)) << error;
      }
      if (m != Moment::Start) continue;

      SurfacePtr png(IMG_Load(path.c_str()));
      ASSERT_NE(png, nullptr) << IMG_GetError();
      SurfacePtr rgba(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0));
      ASSERT_EQ(rgba->w, shot.width);
      ASSERT_EQ(rgba->h, shot.height);
      // Every free cell shows the floor tile, pixel for pixel at its bolts, frame and recess.
      const std::pair<int, int> samples[] = {{12, 12}, {3, 3}, {20, 20}, {0, 12}, {12, 23}};
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
          if ((x == 2 && y == 3) || (x == 2 && y == 1)) continue;  // the house; the energy over the floor
          for (auto [px, py] : samples)
            EXPECT_TRUE(ScreenPixelOfTile(rgba.get(), Cell(x, y), px, py, shot.height).Near(tilePixel(px, py), 2))
                << "cell (" << x << ", " << y << ") art pixel (" << px << ", " << py << ")";
        }
      // The house's cell has no floor: the meadow shows in its corner.
      EXPECT_FALSE(ScreenPixelOfTile(rgba.get(), Cell(2, 3), 0, 23, shot.height).Near(tilePixel(0, 23), 8));
    }
  }
}

// Plays level 0 through the pointer as a player would, drawing every frame, until the win's scene change: every
// picture and animation set the game asks for exists, so the log has no warning at all.
TEST(LevelLook, APlayThroughFindsEveryPictureAndSet) {
  for (Shot shot : {Shot{1280, 720}, Shot{1300, 600}}) {
    const std::string size = std::to_string(shot.width) + "x" + std::to_string(shot.height);
    SCOPED_TRACE(size);
    std::vector<std::string> warnings;
    const int sink = Debug::AddSink([&](LogLevel level, const std::string& line) {
      if (level == LogLevel::Warning) warnings.push_back(line);
    });
    {
      LookGame g(shot.width, shot.height, shot.height == 600 ? PlatformKind::Android : PlatformKind::Desktop);
      int frames = 0;
      std::string error;
      auto draw = [&] {
        ++frames;
        ASSERT_NE(RenderFrame(g.world, g.art.sprites, shot.width / 5, shot.height / 5, &error), nullptr) << error;
      };
      auto play = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
          g.runner->Step();
          draw();
        }
      };
      g.world.scenes().LoadScene("LVL0");
      play(6);  // the title, the queue's first crate, the lid, the tutorial hand
      std::string why;
      for (const char* action : {"back", "0,0", "2,1"}) {
        auto parsed = ParseRunActions(action, &why);
        ASSERT_TRUE(parsed) << why;
        ASSERT_TRUE(g.runner->Perform(parsed->front(), &why)) << action << ": " << why;
        play(1.5f);
      }
      EXPECT_TRUE(g.runner->won());
      play(6);  // the bubble, the white tint and the move on
      EXPECT_GT(frames, 60 * 16);
    }
    Debug::RemoveSink(sink);
    for (const std::string& w : warnings) ADD_FAILURE() << w;
    EXPECT_TRUE(std::none_of(warnings.begin(), warnings.end(),
                             [](const std::string& w) { return w.find("No picture named") != std::string::npos; }));
  }
}

// Levels 10 and 11 played to their wins, every frame drawn: creep growing and pulsing, a worm biting and its sand
// burst find every picture and set they ask for. A frame of each while its enemy moves goes to a PNG (and to
// $SF_SCREENSHOT_DIR when set).
TEST(LevelLook, TheEnemiesOfLevels10And11FindEveryPictureAndSet) {
  const struct {
    const char* scene;
    std::vector<const char*> moves;
    int shotAfter;  // the action after which the PNG is taken, while the enemy is on the move
  } levels[] = {{"LVL10", {"1,0", "4,0", "3,1"}, 1}, {"LVL11", {"2,1", "3,0", "3,1"}, 0}};
  const char* docs = std::getenv("SF_SCREENSHOT_DIR");
  const auto shots = std::filesystem::path(::testing::TempDir()) / "sparkfield_enemies";
  std::filesystem::create_directories(shots);
  for (const auto& level : levels) {
    SCOPED_TRACE(level.scene);
    std::vector<std::string> warnings;
    const int sink = Debug::AddSink([&](LogLevel l, const std::string& line) {
      if (l == LogLevel::Warning || l == LogLevel::Error) warnings.push_back(line);
    });
    {
      LookGame g(1280, 720);
      std::string error;
      auto play = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
          g.runner->Step();
          ASSERT_NE(RenderFrame(g.world, g.art.sprites, 256, 144, &error), nullptr) << error;
        }
      };
      ASSERT_TRUE(g.Open(level.scene));
      for (size_t i = 0; i < level.moves.size(); ++i) {
        auto parsed = ParseRunActions(level.moves[i], &error);
        ASSERT_TRUE(parsed) << error;
        ASSERT_TRUE(g.runner->Perform(parsed->front(), &error)) << level.moves[i] << ": " << error;
        // The turn runs once the tower's power has spread; the enemy moves within the next second.
        play(1.1f);
        if (static_cast<int>(i) == level.shotAfter) {
          const std::string name = std::string(level.scene) + "-enemies.png";
          ASSERT_TRUE(g.SavePng(shots / name, &error)) << error;
          if (docs && *docs) {
            ASSERT_TRUE(g.SavePng(std::filesystem::path(docs) / name, &error)) << error;
          }
        }
        play(1.0f);
      }
      EXPECT_TRUE(g.runner->won());
    }
    Debug::RemoveSink(sink);
    for (const std::string& w : warnings) ADD_FAILURE() << w;
  }
}

}  // namespace
}  // namespace sf::test

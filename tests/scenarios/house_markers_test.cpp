// A house's need markers as the player reads them: met and open tell apart by brightness and shape (not by colour
// alone), energy and water by shape, and the markers of a house stand side by side without touching, at the places
// the houses give them. A board of houses with one to three needs, met and open, is written as a PNG (and to
// $SF_SCREENSHOT_DIR as house-needs.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/house_script.h"
#include "board/rocket_script.h"
#include "board/tileset.h"
#include "content/level_parser.h"
#include "scenarios/look_game.h"
#include "support/test_support.h"

namespace sf::test {
namespace {

const Picture& Art(const std::string& name) {
  const Picture* p = ShippedArt::Get().sprites.FindPicture(name);
  EXPECT_NE(p, nullptr) << name;
  static const Picture none;
  return p ? *p : none;
}

bool Light(const Picture& p, size_t i) {
  return p.rgba[i + 3] > 0 && (0.299 * p.rgba[i] + 0.587 * p.rgba[i + 1] + 0.114 * p.rgba[i + 2]) > 128;
}

// How much of a picture is light, as a grey-scale eye sees it: the share of its opaque pixels brighter than mid-grey.
float LightShare(const Picture& p) {
  int light = 0, n = 0;
  for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
    if (p.rgba[i + 3] > 0) {
      light += Light(p, i);
      ++n;
    }
  return n ? static_cast<float>(light) / static_cast<float>(n) : 0;
}

// Pixels that are dark in one picture and light in the other: what is left of a difference once colour is gone.
int ShapeDifference(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return a.width * a.height;
  int n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) n += Light(a, i) != Light(b, i);
  return n;
}

TEST(HouseMarkers, MetAndOpenDifferInBrightnessAndShapeAndTheKindsInShape) {
  for (const char* kind : {"power", "water"}) {
    SCOPED_TRACE(kind);
    const Picture& on = Art(std::string(kind) + "On");
    const Picture& off = Art(std::string(kind) + "Off");
    EXPECT_GT(LightShare(on) - LightShare(off), 0.2f) << "a met need is bright, an open one dark";
    EXPECT_GE(ShapeDifference(on, off), 20) << "and their light parts make different shapes";
    // No wider than the 0.26 between two markers' places, so neighbours never touch.
    EXPECT_LE(on.worldSize().x, 0.25f);
    EXPECT_LE(off.worldSize().x, 0.25f);
  }
  EXPECT_GE(ShapeDifference(Art("powerOn"), Art("waterOn")), 8) << "a bolt is not a drop";
  EXPECT_GE(ShapeDifference(Art("powerOff"), Art("waterOff")), 8);
  // A house that takes either kind: its open need is a spark, neither a bolt nor a drop.
  EXPECT_GE(ShapeDifference(Art("anyOff"), Art("powerOff")), 8);
  EXPECT_GE(ShapeDifference(Art("anyOff"), Art("waterOff")), 8);
  EXPECT_LE(Art("anyOff").worldSize().x, 0.25f);
}

// Houses with one, two and three needs in every state worth seeing: the top row with one and two needs, the row
// under it with three; below, houses powered by a count of deliveries of any kind (any-kind, or four needs), whose
// open needs show sparks and met ones the kind that came. What each has received is set as an undo sets it.
constexpr const char* kHouses = R"(level 2
towers arc
board
  H. H. H. H. H.
  .. H. H. H. ..
  .. H. H. H. ..
  .. .. .. .. ..
end
(0,3): house needs=E size=1
(1,3): house needs=W size=1
(2,3): house needs=E,W size=1
(3,3): house needs=E,W size=1
(4,3): house needs=W,E size=1
(1,2): house needs=E,W,E size=1
(2,2): house needs=E,W,E size=1
(3,2): house needs=W,W,W size=1
(1,1): house needs=E,E any-kind size=1
(2,1): house needs=E,E,W,W size=1
(3,1): house needs=W any-kind size=1
)";

struct Delivery {
  int x, y;
  std::vector<int> received;
};
const Delivery kDeliveries[] = {
    {0, 3, {1}}, {1, 3, {}}, {2, 3, {}}, {3, 3, {-1}}, {4, 3, {-1, 1}}, {1, 2, {}}, {2, 2, {1, 1}}, {3, 2, {-1, -1, -1}},
    {1, 1, {-1}}, {2, 1, {1, -1}}, {3, 1, {}},
};

TEST(HouseMarkers, ABoardOfHousesShowsEveryNeedSideBySideAndMetOrOpenAtAGlance) {
  LookGame g(1280, 720);
  LevelParseResult parsed = ParseLevel(kHouses, "houses.lvl");
  ASSERT_TRUE(parsed.ok()) << parsed.errors.front().ToString();
  RegisterPlayLevel(g.world, "LVL2", std::make_shared<const LevelDescription>(std::move(*parsed.level)), TowerData());
  ASSERT_TRUE(g.Open("LVL2"));
  for (const Delivery& d : kDeliveries) {
    HouseScript* h = nullptr;
    for (HouseScript* each : g.world.FindObjectsOfType<HouseScript>())
      if (Distance(each->node()->position().xy(), Tileset::CellCentre(d.x, d.y).xy()) < 0.2f) h = each;
    ASSERT_NE(h, nullptr) << d.x << "," << d.y;
    h->currentResources = d.received;
    h->UpdateResources(0);
  }
  g.runner->StepSeconds(0.5f);  // the bumps have played out

  for (HouseScript* h : g.world.FindObjectsOfType<HouseScript>()) {
    SCOPED_TRACE(h->node()->parent()->name());
    ASSERT_EQ(h->markerRenderers.size(), h->requiredResources.size());
    std::vector<Rect> rects;
    for (size_t i = 0; i < h->markerRenderers.size(); ++i) {
      const SpriteRenderer* r = h->markerRenderers[i].get();
      ASSERT_NE(r, nullptr);
      const Picture& p = Art(r->sprite);
      const Vec3 at = r->node()->position();
      if (h->CountsOnly()) {
        const bool met = i < h->currentResources.size();
        const std::string kind = !met ? "anyOff" : h->currentResources[i] > 0 ? "powerOn" : "waterOn";
        EXPECT_EQ(r->sprite, kind) << i;
      }
      // Where the houses put them: 0.4 above the house, 0.26 apart about its middle.
      const float n = static_cast<float>(h->markerRenderers.size());
      EXPECT_NEAR(at.x - h->node()->position().x, (static_cast<float>(i) - (n - 1) / 2) * 0.26f, 1e-4);
      EXPECT_NEAR(at.y - h->node()->position().y, 0.4f, 1e-4);
      rects.push_back({at.x - p.pivot.x * p.worldSize().x, at.y - p.pivot.y * p.worldSize().y, p.worldSize().x,
                       p.worldSize().y});
    }
    for (size_t i = 1; i < rects.size(); ++i)
      EXPECT_LT(rects[i - 1].x + rects[i - 1].w, rects[i].x) << "marker " << i << " touches the one before";
  }

  const auto shots = std::filesystem::path(::testing::TempDir()) / "sparkfield_houses";
  std::filesystem::create_directories(shots);
  std::string error;
  ASSERT_TRUE(g.SavePng(shots / "house-needs.png", &error)) << error;
  if (const char* docs = std::getenv("SF_SCREENSHOT_DIR"); docs && *docs) {
    ASSERT_TRUE(g.SavePng(std::filesystem::path(docs) / "house-needs.png", &error)) << error;
  }
}

// Level 40 as played: the house on the launch pad is the rocket, its one energy need shown beside its nose, inside
// its tile and the view; the spark that reaches it lights the need (rocket-need.png, and $SF_SCREENSHOT_DIR).
TEST(HouseMarkers, TheRocketOfLevel40ShowsTheOneSparkItNeeds) {
  LookGame g(1280, 720);
  ASSERT_TRUE(g.Open("LVL40"));
  g.runner->DismissLesson();
  ASSERT_TRUE(g.StepUntil([&] { return g.runner->GateOpen(); }, 5));
  const auto houses = g.world.FindObjectsOfType<HouseScript>();
  ASSERT_EQ(houses.size(), 1u);
  HouseScript* rocket = houses.front();
  ASSERT_NE(rocket->GetComponent<RocketScript>(), nullptr);
  EXPECT_EQ(rocket->sprite->sprite, "rocket");
  ASSERT_EQ(rocket->markerRenderers.size(), 1u);
  const SpriteRenderer* marker = rocket->markerRenderers[0].get();
  EXPECT_TRUE(marker->isActiveAndEnabled());
  EXPECT_EQ(marker->sprite, "powerOff");
  // The marker and the rocket's picture inside the rocket's tile, side by side.
  const Vec2 cell = Tileset::CellCentre(0, 3).xy();
  const Picture& tag = Art(marker->sprite);
  const Vec3 at = marker->node()->position();
  EXPECT_LE(std::fabs(at.x - cell.x) + tag.worldSize().x / 2, 0.6f);
  EXPECT_LE(std::fabs(at.y - cell.y) + tag.worldSize().y / 2, 0.6f);
  const Picture& body = Art("rocket");
  const float bodyRight = rocket->node()->position().x + 0.25f;  // the body, fins aside, is half as wide as the art
  EXPECT_LT(bodyRight, at.x - tag.worldSize().x / 2 + 0.05f) << "beside the body, not on it";
  EXPECT_GT(body.worldSize().y, 1.0f);
  std::string error;
  const auto shots = std::filesystem::path(::testing::TempDir()) / "sparkfield_houses";
  std::filesystem::create_directories(shots);
  ASSERT_TRUE(g.SavePng(shots / "rocket-need.png", &error)) << error;
  if (const char* docs = std::getenv("SF_SCREENSHOT_DIR"); docs && *docs) {
    ASSERT_TRUE(g.SavePng(std::filesystem::path(docs) / "rocket-need.png", &error)) << error;
  }
  // The level's last tower reaches the rocket: its need is met.
  g.Do("4,0;4,1;3,2");
  EXPECT_EQ(marker->sprite, "powerOff");
  g.Do("2,3");
  EXPECT_TRUE(rocket->IsPowered());
}

}  // namespace
}  // namespace sf::test

// Houses: the matching of deliveries to requirements, markers and their layout, creep, the flashes and bumps, and the
// win animation with its shared delay.
#include "board_fixture.h"

#include <cmath>

#include "board/rocket_script.h"
#include "platform/animator.h"

namespace sf::test {
namespace {

// Checks a house from its first delivery to the win. Most tests build one house at (2,1) with
// LoadHouse, send kinds through its tile with Deliver, and read the result from the marker
// pictures, IsPowered and currentResources. The recorded deliveries are the source of truth:
// UpdateResources matches them anew, so a test may edit the list and call it to imitate a loss.
// The win tests call MapFinishedTween with a delay and step the world's clock to see when markers
// and bubbles go. The level number must be set before loading, as it decides whether the house
// becomes a rocket.
constexpr int E = 1, W = -1;

class HouseTest : public BoardFixture {
 protected:
  // Set by the content callback during Load, so it points to the house of the latest level; a
  // pointer taken from an earlier one must not be used after a reload.
  HouseScript* house = nullptr;

  void LoadHouse(std::vector<int> required, bool ignore = false, bool creep = false) {
    // The arguments are captured by copy because the callback is kept in the fixture after this
    // method returns; references to them would dangle if a later Load ran it again.
    content = [&, required, ignore, creep] {
      house = AddHouse(2, 1, required);
      house->ignorResourceType = ignore;
      house->creep = creep;
    };
    Load();
  }
  // Delivers a kind the way power does (through the tile); returns whether a marker shook sideways.
  bool Deliver(int kind) {
    // Resting x positions are taken before the delivery, and each of the 24 frames is compared
    // with them, since a shaken marker comes back and would look unmoved at the end. Only x
    // counts, so a vertical bump is not taken for a refusal.
    std::vector<float> xs;
    for (auto& m : house->markers) xs.push_back(m->localPosition().x);
    At(2, 1)->PowerChange(nullptr, kind);
    bool shook = false;
    for (int f = 0; f < 24; ++f) {
      Frames(1);
      for (size_t i = 0; i < xs.size(); ++i)
        if (std::fabs(house->markers[i]->localPosition().x - xs[i]) > 1e-4f) shook = true;
    }
    // Lets the movement finish, so that the next call reads true resting positions.
    Run(0.2f);
    return shook;
  }
  // The marker pictures, by the names the manager's settings give them.
  std::vector<std::string> Markers() const {
    // A picture that matches none of the known names comes out as "? " and its name, so a failed
    // comparison shows what was really there.
    std::vector<std::string> out;
    for (auto& r : house->markerRenderers) {
      const std::string& s = r->sprite;
      out.push_back(s == host->powerOn ? "powerOn" : s == host->powerOff ? "powerOff" : s == host->waterOn ? "waterOn"
                    : s == host->waterOff ? "waterOff" : s == house->anyOff ? "anyOff" : "? " + s);
    }
    return out;
  }
};

using Sprites = std::vector<std::string>;

TEST_F(HouseTest, DeliveriesAreMatchedToRequirementsFromScratch) {
  struct Case {
    const char* name;
    std::vector<int> required;
    bool ignore;
    std::vector<int> deliveries;
    std::vector<bool> shakes;  // per delivery
    Sprites markers;
    bool powered;
  };
  // With up to three requirements a delivery takes the first free marker of its kind: for {W, E,
  // W} two waters light markers one and three and leave the energy one dark. With four, only the
  // count matters: W, E, W fill the first three markers in order of arrival, and four waters power
  // a house asking for two of each.
  const Case cases[] = {
      {"one of two", {E, E}, false, {E}, {false}, {"powerOn", "powerOff"}, false},
      {"two of two", {E, E}, false, {E, E}, {false, false}, {"powerOn", "powerOn"}, true},
      {"unwanted first", {E}, false, {W, E}, {true, false}, {"powerOn"}, true},
      {"out of order", {E, W}, false, {W, E}, {false, false}, {"powerOn", "waterOn"}, true},
      {"water skips to its own", {W, E, W}, false, {W, W}, {false, false}, {"waterOn", "powerOff", "waterOn"}, false},
      {"any kind counts", {E, E}, true, {W, W}, {false, false}, {"waterOn", "waterOn"}, true},
      {"any kind, one to come", {W, W}, true, {E}, {false}, {"powerOn", "anyOff"}, false},
      {"four by count", {E, E, W, W}, false, {W, E, W}, {false, false, false}, {"waterOn", "powerOn", "waterOn", "anyOff"}, false},
      {"four by count, done", {E, E, W, W}, false, {W, W, W, W}, {false, false, false, false},
       {"waterOn", "waterOn", "waterOn", "waterOn"}, true},
      {"no requirements", {}, false, {}, {}, {}, true},
      {"powered takes anything", {E}, false, {E, W}, {false, false}, {"powerOn"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadHouse(c.required, c.ignore);
    for (size_t i = 0; i < c.deliveries.size(); ++i) EXPECT_EQ(Deliver(c.deliveries[i]), c.shakes[i]) << i;
    EXPECT_EQ(Markers(), c.markers);
    EXPECT_EQ(house->IsPowered(), c.powered);
    // A refused delivery is recorded too: in "unwanted first" the list is {W, E}, although the
    // water only shook a marker and lit none.
    EXPECT_EQ(house->currentResources, c.deliveries) << "every delivery is recorded";
  }
}

TEST_F(HouseTest, MarkersSitAboveTheHouseInARow) {
  // Four to a row, centred; a fifth starts a row above.
  const std::vector<std::vector<Vec2>> layouts = {
      {{0, 0.4f}},
      {{-0.13f, 0.4f}, {0.13f, 0.4f}},
      {{-0.26f, 0.4f}, {0, 0.4f}, {0.26f, 0.4f}},
      {{-0.39f, 0.4f}, {-0.13f, 0.4f}, {0.13f, 0.4f}, {0.39f, 0.4f}},
      {{-0.39f, 0.4f}, {-0.13f, 0.4f}, {0.13f, 0.4f}, {0.39f, 0.4f}, {0, 0.72f}}};
  // Markers in a row are 0.26 apart, so a row of n starts at -0.13 * (n - 1), which is -0.39 for
  // four. The next row is 0.32 higher and centred on its own, which puts a lone fifth marker at x
  // = 0.
  for (const auto& at : layouts) {
    LoadHouse(std::vector<int>(at.size(), E));
    ASSERT_EQ(house->markers.size(), at.size());
    const Vec3 p = house->node()->position();
    for (size_t i = 0; i < at.size(); ++i) {
      Node* m = house->markers[i].get();
      EXPECT_EQ(m->name(), "marker" + std::to_string(i + 1));
      EXPECT_EQ(m->parent(), house->node());
      EXPECT_NEAR(m->position().x, p.x + at[i].x, 1e-5);
      EXPECT_NEAR(m->position().y, p.y + at[i].y, 1e-5);
      EXPECT_EQ(house->markerRenderers[i]->layer, DrawLayer::GUI);
      EXPECT_EQ(house->markerRenderers[i]->order, 99);
    }
  }
}

TEST_F(HouseTest, ACreepedHouseRecordsButLightsNothingUntilTheCreepIsGone) {
  LoadHouse({E}, false, true);
  EXPECT_TRUE(house->IsCreeped());
  Deliver(E);
  EXPECT_EQ(house->currentResources, (std::vector<int>{E}));
  EXPECT_EQ(Markers(), Sprites{"powerOff"});
  EXPECT_FALSE(house->IsPowered());
  // Clearing the creep is followed by UpdateResources, which matches the delivery already
  // recorded; no second one is needed to power the house.
  house->SetCreeped(false);
  house->UpdateResources(0);
  EXPECT_EQ(Markers(), Sprites{"powerOn"});
  EXPECT_TRUE(house->IsPowered());
}

// A loss is imitated by shortening the recorded list and matching again. With {E, E} cut to {E}
// the first marker stays lit, and only the second goes out and dips.
TEST_F(HouseTest, TakingADeliveryBackFlashesGreyAndDipsTheMarkerThatWentOut) {
  LoadHouse({E, E});
  Deliver(E);
  EXPECT_EQ(house->sprite->flashColor, Color(1, 1, 1, 0)) << "a delivery flashes white";
  Deliver(E);
  ASSERT_TRUE(house->IsPowered());
  // Flashes and bumps of the deliveries must be over before restY is read, or the dip would be
  // measured from a moving marker.
  Run(0.5f);

  Node* second = house->markers[1].get();
  const float restY = second->localPosition().y;
  house->currentResources = {E};
  house->UpdateResources(0);
  EXPECT_FALSE(house->IsPowered());
  EXPECT_EQ(Markers(), (Sprites{"powerOn", "powerOff"}));
  EXPECT_EQ(house->sprite->flashColor, Color(0.3f, 0.3f, 0.3f, 0));
  // Both the dip and the flash return to their start, so their extremes are gathered frame by
  // frame; the final values alone would show nothing.
  float lowest = restY, peakMix = 0;
  for (int f = 0; f < 30; ++f) {
    Frames(1);
    lowest = std::min(lowest, second->localPosition().y);
    peakMix = std::max(peakMix, house->sprite->flashMix);
  }
  EXPECT_NEAR(lowest, restY - 0.15f, 0.02f);
  EXPECT_NEAR(second->localPosition().y, restY, 1e-4);
  EXPECT_NEAR(house->markers[0]->localPosition().y, restY, 1e-4) << "the marker that stayed lit does not move";
  EXPECT_GT(peakMix, 0.9f);
  EXPECT_NEAR(house->sprite->flashMix, 0, 1e-4);
  // Nothing was taken back this time: no grey flash.
  house->sprite->flashColor = Color::White();
  // The list is unchanged since the last matching, so nothing is lost. The colour set just before
  // would be overwritten if the grey flash started again.
  house->UpdateResources(0);
  EXPECT_EQ(house->sprite->flashColor, Color::White());
}

TEST_F(HouseTest, AtTheWinMarkersVanishOneAfterAnotherAndEachHouseShowsItsBubble) {
  HouseScript *a = nullptr, *b = nullptr;
  content = [&] {
    a = AddHouse(0, 0, {E});
    b = AddHouse(1, 0, {E, W});
  };
  Load();
  const double start = world.time();
  // The returned delay grows by 0.12 s per marker and is handed to the next house, which makes one
  // sequence of all houses. One marker gives 1.12, the two of the second house give 1.12 + 0.24 =
  // 1.36.
  const float next = b->MapFinishedTween(a->MapFinishedTween(1));
  EXPECT_NEAR(next, 1.36f, 1e-5);
  // Weak references are taken now because the animation destroys these nodes; each turns false
  // when its node is gone, where a plain pointer could not be tested.
  std::vector<Ref<Node>> markers = {a->markers[0], b->markers[0], b->markers[1]};
  Ref<Node> bubbleA(tileNodes[0][0]->FindDeep(host->bubbleSmile));
  Ref<Node> bubbleB(tileNodes[1][0]->FindDeep(host->bubbleSmile));
  ASSERT_TRUE(bubbleA);
  ASSERT_TRUE(bubbleB);
  EXPECT_NEAR(bubbleA->position().x, a->node()->position().x + 0.44f, 1e-5);
  EXPECT_NEAR(bubbleA->position().y, a->node()->position().y - 0.2f, 1e-5);
  const float bubbleY = bubbleA->position().y;

  // Runs up to a moment counted from the start of the animation, so rounding to whole frames does
  // not add up over the many steps.
  auto at = [&](double t) { Run(static_cast<float>(start + t - world.time())); };
  at(0.99);
  EXPECT_NEAR(bubbleA->GetComponent<SpriteRenderer>()->color.a, 0, 1e-4);
  // Each marker shrinks for 0.2 s, starting 0.12 s after the one before: gone at 1.2, 1.32 and 1.44 s.
  at(1.18);
  EXPECT_TRUE(markers[0]);
  at(1.22);
  EXPECT_FALSE(markers[0]);
  EXPECT_TRUE(markers[1]);
  at(1.35);
  EXPECT_FALSE(markers[1]);
  EXPECT_TRUE(markers[2]);
  // At 1.35 s the first bubble is 0.35 s into its life and fully visible, the second only 0.23 s.
  EXPECT_NEAR(bubbleA->GetComponent<SpriteRenderer>()->color.a, 1, 1e-4);
  EXPECT_LT(bubbleB->GetComponent<SpriteRenderer>()->color.a, 1) << "the second house's bubble starts 0.12 s later";
  at(1.5);
  EXPECT_FALSE(markers[2]);
  EXPECT_NEAR(bubbleA->position().y, bubbleY + 0.3f, 1e-4);
  at(2.85);
  EXPECT_TRUE(bubbleA);
  at(2.95);
  EXPECT_FALSE(bubbleA) << "a smile bubble goes 0.4 + 1.5 s after its start";
  // The second bubble starts at 1.12 s and lives 1.9 s, so it goes at 3.02 s, between this check
  // and the one at 3.1 s.
  EXPECT_TRUE(bubbleB);
  at(3.1);
  EXPECT_FALSE(bubbleB);
}

// Creep bubbles are checked at levels 34 and 39, with smiles on either side at 33 and 41. Level 40
// shows no bubble and has its own test. The creepInterface setting suppresses both kinds.
TEST_F(HouseTest, TheBubbleDependsOnTheLevel) {
  struct Case {
    int level;
    bool creepInterface;
    std::string LevelHost::*bubble;  // none: no bubble
    float gone;                        // seconds after its start
  };
  const Case cases[] = {{33, false, &LevelHost::bubbleSmile, 1.9f}, {34, false, &LevelHost::bubbleCreep, 2.6f},
                        {39, false, &LevelHost::bubbleCreep, 2.6f}, {41, false, &LevelHost::bubbleSmile, 1.9f},
                        {12, true, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    level = c.level;
    LoadHouse({E});
    // Set after loading, so MapFinishedTween has to read the setting when it is called.
    settings->creepInterface = c.creepInterface;
    house->MapFinishedTween(1);
    for (auto kind : {&LevelHost::bubbleSmile, &LevelHost::bubbleCreep}) {
      if (kind != c.bubble) {
        EXPECT_EQ(tileNodes[2][1]->FindDeep(host->*kind), nullptr);
      }
    }
    if (!c.bubble) continue;
    Ref<Node> bubble(tileNodes[2][1]->FindDeep(host->*c.bubble));
    ASSERT_TRUE(bubble);
    // Bubbles start after the delay of 1 s, so a smile is looked for at 2.85 s and again at 2.95
    // s, either side of its end at 2.9 s.
    Run(1 + c.gone - 0.05f);
    EXPECT_TRUE(bubble);
    Run(0.1f);
    EXPECT_FALSE(bubble);
  }
}

// On the rocket level the house stands as the rocket: its picture, a shadow, an unlit flame, and its need shown
// beside its nose like any house's, lit by the spark it wants. At the win it lights its flame and takes off.
TEST_F(HouseTest, TheRocketShowsItsNeedBesideItsNoseAndTakesOff) {
  // Must precede LoadHouse, because the rocket component is expected on the house as soon as the
  // level is loaded.
  level = 40;
  LoadHouse({E});
  RocketScript* rocket = house->GetComponent<RocketScript>();
  ASSERT_NE(rocket, nullptr);
  EXPECT_EQ(house->sprite->sprite, "rocket");
  ASSERT_TRUE(rocket->exhaust);
  ASSERT_TRUE(rocket->shadow);
  EXPECT_FALSE(rocket->exhaust->activeSelf());
  EXPECT_TRUE(rocket->shadow->activeSelf());
  ASSERT_EQ(house->markers.size(), 1u);
  Node* marker = house->markers[0].get();
  EXPECT_TRUE(marker->activeInHierarchy());
  const Vec3 p = house->node()->position();
  // The marker uses the rocket's own offsets in place of the usual spot 0.4 above the house, but
  // delivery and matching work as for any house.
  EXPECT_NEAR(marker->position().x, p.x + RocketScript::kMarkerX, 1e-5);
  EXPECT_NEAR(marker->position().y, p.y + RocketScript::kMarkerY, 1e-5);
  EXPECT_EQ(Markers(), Sprites{"powerOff"});
  Deliver(E);
  EXPECT_EQ(Markers(), Sprites{"powerOn"});
  EXPECT_TRUE(house->IsPowered());

  const float y = house->node()->position().y;
  house->MapFinishedTween(1);
  // The flame and shadow switch at the call itself, without waiting for the delay; only the climb
  // comes later. The rocket is still at rest after 1.9 s and has risen 10 units by 6.1 s.
  EXPECT_TRUE(rocket->exhaust->activeSelf());
  EXPECT_FALSE(rocket->shadow->activeSelf());
  EXPECT_EQ(tileNodes[2][1]->FindDeep(host->bubbleSmile), nullptr);
  EXPECT_EQ(tileNodes[2][1]->FindDeep(host->bubbleCreep), nullptr);
  Run(1.9f);
  EXPECT_NEAR(house->node()->position().y, y, 1e-5);
  Run(4.2f);
  EXPECT_NEAR(house->node()->position().y, y + 10, 1e-4);

  // On any other level a house stays a house.
  level = 41;
  LoadHouse({E});
  EXPECT_EQ(house->GetComponent<RocketScript>(), nullptr);
}

}  // namespace
}  // namespace sf::test

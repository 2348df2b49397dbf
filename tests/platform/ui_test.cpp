// UI raycasts, pointer events, buttons and 2D collider point queries.
#include <gtest/gtest.h>

#include <functional>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/device.h"
#include "platform/event_system.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {
namespace {

// Each test builds its scene in a fresh World, queues pointer input through world.input() and
// calls world.Step, which turns that input into handler calls. The results are read from strings
// that handlers record, from click counters or from a button's current sprite. Direct queries such
// as RaycastAll, OverlapPoint and CurrentSprite need no Step and reflect the state at the moment
// of the call. UiTest sets the screen and the camera before each test, so elements and pointer
// positions can both be written in world units.
constexpr float kFrame = 1.0f / 60;

struct Handler : Behaviour, PointerHandler {
  std::vector<std::string> events;
  void OnPointerDown(const PointerEvent&) override { events.push_back("down"); }
  void OnPointerUp(const PointerEvent&) override { events.push_back("up"); }
  void OnPointerExit(const PointerEvent&) override { events.push_back("exit"); }
  void OnPointerClick(const PointerEvent&) override { events.push_back("click"); }
};

struct UiTest : ::testing::Test {
  World world;
  Camera* camera = nullptr;
  void SetUp() override {
    // 600 pixels over a full height of 6 units gives the scale, so At(3, 0) is pixel (900, 300).
    // The pixel values in the camera test depend on this size.
    world.device().SetScreenSize(1200, 600);  // 100 pixels per unit with half-height 3
    camera = world.CreateNode("camera")->AddComponent<Camera>();
  }
  // Screen point of a world point.
  Vec2 At(float x, float y) const { return camera->WorldToScreenPoint({x, y, 0}); }
  // The size is in world units and centred on pos: {1, 1} at the origin reaches 0.5 to each side.
  // Layer and order decide who lies on top when elements overlap.
  UIElement* Element(const std::string& name, Vec2 pos, Vec2 size, DrawLayer layer, int order) {
    Node* n = world.CreateNode(name);
    n->SetPosition({pos.x, pos.y, 0});
    auto* img = n->AddComponent<Image>();
    img->size = size;
    img->layer = layer;
    img->order = order;
    return img;
  }
};

TEST_F(UiTest, CameraConvertsScreenAndWorldBothWays) {
  EXPECT_EQ(camera->WorldToScreenPoint({0, 0, 0}), (Vec2{600, 300}));
  // Screen y grows upwards from the bottom: (700 - 600) / 100 = 1 and (100 - 300) / 100 = -2.
  EXPECT_EQ(camera->ScreenToWorldPoint({700, 100}), (Vec3{1, -2, 0}));
  camera->node()->SetPosition({0.5f, 0, -10});
  // The middle of the screen follows the camera, so moving it by 0.5 moves the answer by the same
  // amount.
  EXPECT_EQ(camera->ScreenToWorldPoint({600, 300}).x, 0.5f);
}

// The frame's raycast is made again only when the pointer or something it could hit has moved or changed.
TEST_F(UiTest, FramesRaycastOnlyWhenThePointerOrTheUiChanged) {
  UIElement* button = Element("button", {0, 0}, {1, 1}, DrawLayer::GUI, 0);
  auto* handler = button->node()->AddComponent<Handler>();
  // The pointer starts beside the button, whose right edge is at 0.5, so the first frame must
  // raycast even with nothing to hit.
  world.input().MovePointer(At(3, 0));
  EventSystem& events = world.events();
  // The rows run in order on one world and each builds on the state the earlier ones left, so
  // reordering them changes what they test.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool raycasts;
  } steps[] = {
      {"the first frame", [] {}, true},
      {"nothing moved", [] {}, false},
      {"the pointer moved", [&] { world.input().MovePointer(At(0, 0)); }, true},
      {"the pointer stayed", [] {}, false},
      {"the button moved away", [&] { button->node()->SetPosition({2, 0, 0}); }, true},
      {"the button came back", [&] { button->node()->SetPosition({0, 0, 0}); }, true},
      {"its handler was switched off", [&] { handler->SetEnabled(false); }, true},
      {"a new element over it", [&] { Element("cover", {0, 0}, {1, 1}, DrawLayer::overEverything, 0); }, true},
      {"the camera moved", [&] { camera->node()->SetPosition({0.1f, 0, -10}); }, true},
      {"the screen grew", [&] { world.device().SetScreenSize(1300, 600); }, true},
      {"all still again", [] {}, false},
  };
  for (const Step& step : steps) {
    step.change();
    // Counted after the change and before the frame, so only raycasts made by the Step itself are
    // compared.
    const size_t before = events.raycastCount();
    world.Step(kFrame);
    EXPECT_EQ(events.raycastCount() > before, step.raycasts) << step.what;
  }
}

TEST_F(UiTest, RaycastListsTopmostFirstAndSkipsInactiveOrNonTargets) {
  UIElement* back = Element("back", {0, 0}, {4, 4}, DrawLayer::GUI, 0);
  UIElement* front = Element("front", {0, 0}, {1, 1}, DrawLayer::GUI, 5);
  UIElement* over = Element("over", {0, 0}, {1, 1}, DrawLayer::overEverything, 0);
  // Order 9 in the top layer would put this one and the ghost first in the list if they weren't
  // filtered out.
  UIElement* off = Element("off", {0, 0}, {1, 1}, DrawLayer::overEverything, 9);
  off->node()->SetActive(false);
  UIElement* ghost = Element("ghost", {0, 0}, {1, 1}, DrawLayer::overEverything, 9);
  ghost->raycastTarget = false;
  // The layer outranks the order: over comes first with order 0 although front has 5. Within one
  // layer the higher order wins, so front precedes back.
  EXPECT_EQ(world.events().RaycastAll(At(0, 0)), (std::vector<UIElement*>{over, front, back}));
  // At x = 1.5 the point is past the 0.5 half-width of the small elements but within the 2 of
  // back.
  EXPECT_EQ(world.events().RaycastAll(At(1.5f, 0)), (std::vector<UIElement*>{back}));
  EXPECT_TRUE(world.events().RaycastAll(At(3, 0)).empty());
}

TEST_F(UiTest, PressAndReleaseInsideClicksReleaseOutsideExitsWithoutClick) {
  UIElement* e = Element("b", {0, 0}, {1, 1}, DrawLayer::GUI, 0);
  auto* h = e->node()->AddComponent<Handler>();
  world.input().PressPointer(At(0, 0));
  world.Step(kFrame);
  // The pointer shifts by 0.2 and stays inside the element, so the release still counts as a
  // click.
  world.input().ReleasePointer(At(0.2f, 0));
  world.Step(kFrame);
  EXPECT_EQ(h->events, (std::vector<std::string>{"down", "up", "click"}));
  h->events.clear();
  world.input().PressPointer(At(0, 0));
  world.Step(kFrame);
  // The move gets a frame of its own, so the exit is delivered before the release. The pressed
  // handler still hears the up although the pointer has left it.
  world.input().MovePointer(At(2, 0));
  world.Step(kFrame);
  world.input().ReleasePointer(At(2, 0));
  world.Step(kFrame);
  EXPECT_EQ(h->events, (std::vector<std::string>{"down", "exit", "up"}));
}

TEST_F(UiTest, ButtonClicksOnlyWhenInteractableAndShowsPressedPicture) {
  Node* n = world.CreateNode("button");
  auto* b = n->AddComponent<Button>();
  b->sprite = "up";
  b->pressedSprite = "down";
  int clicks = 0;
  b->onClick.push_back([&] { ++clicks; });
  world.input().PressPointer(At(0, 0));
  world.Step(kFrame);
  EXPECT_EQ(b->CurrentSprite(), "down");
  world.input().ReleasePointer(At(0, 0));
  world.Step(kFrame);
  EXPECT_EQ(b->CurrentSprite(), "up");
  // Clicks stay at 1 after the next press and release: the pointer events still arrive, but the
  // button doesn't act on them.
  b->interactable = false;
  world.input().PressPointer(At(0, 0));
  world.Step(kFrame);
  world.input().ReleasePointer(At(0, 0));
  world.Step(kFrame);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->CurrentSprite(), "up") << "without a disabled picture it keeps its own";
  b->disabledSprite = "off";
  // No frame runs after disabledSprite is set, so the picture is worked out on each call and not
  // stored by a Step.
  EXPECT_EQ(b->CurrentSprite(), "off");

  // The keyboard's press holds it down like the pointer; only the release of a press it took clicks.
  b->KeyPress();
  EXPECT_FALSE(b->pressed()) << "not while it takes no clicks";
  b->interactable = true;
  b->KeyPress();
  EXPECT_EQ(b->CurrentSprite(), "down");
  // False lets go of the press without a click; true clicks at once, with no Step in between.
  b->KeyRelease(false);
  EXPECT_EQ(clicks, 1);
  b->KeyPress();
  b->KeyRelease(true);
  EXPECT_EQ(clicks, 2);
  b->KeyRelease(true);
  EXPECT_EQ(clicks, 2) << "a release without a press";
}

TEST_F(UiTest, EveryHandlerOnTheHitNodeHearsTheEventsInBehaviourOrder) {
  Node* n = world.CreateNode("button");
  auto* b = n->AddComponent<Button>();
  auto* trigger = n->AddComponent<EventTrigger>();
  std::vector<std::string> heard;
  b->onClick.push_back([&] { heard.push_back("click"); });
  trigger->onPointerDown.push_back([&](const PointerEvent&) { heard.push_back("down"); });
  trigger->onPointerUp.push_back([&](const PointerEvent&) { heard.push_back("up"); });
  world.input().PressPointer(At(0, 0));
  world.Step(kFrame);
  EXPECT_TRUE(b->pressed());
  world.input().ReleasePointer(At(0, 0));
  world.Step(kFrame);
  // The button was added first, yet its click is heard last: the up goes to every handler on the
  // node before the click goes out.
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(UiTest, CollidersAnswerPointQueriesWithTheirNodes) {
  Node* box = world.CreateNode("box");
  box->SetTag("Tile");
  box->SetPosition({1, 1, 0});
  box->SetLocalScale({2, 1, 1});
  box->AddComponent<BoxCollider2D>()->size = {1, 1};  // covers x 0..2, y 0.5..1.5
  Node* tri = world.CreateNode("tri");
  tri->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {2, 0}, {0, 2}};
  // The triangle's long edge is x + y = 2, and 1.9 + 1.4 = 3.3 lies beyond it, so only the box can
  // answer.
  EXPECT_EQ(Physics2D::OverlapPoint(world, {1.9f, 1.4f})->node()->tag(), "Tile");
  EXPECT_EQ(Physics2D::OverlapPoint(world, {2.1f, 1}), nullptr);
  // 0.5 + 0.6 = 1.1 is inside the triangle and y = 0.6 is just above the box's lower edge at 0.5,
  // so both are hit.
  EXPECT_EQ(Physics2D::OverlapPointAll(world, {0.5f, 0.6f}).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapPoint(world, {1.5f, 1.6f}), nullptr);  // beyond the triangle's edge and the box
  box->GetComponent<BoxCollider2D>()->SetEnabled(false);
  // A disabled collider drops out of queries at once, without a frame, which leaves the triangle.
  EXPECT_EQ(Physics2D::OverlapPointAll(world, {0.5f, 0.6f}).size(), 1u);
}

}  // namespace
}  // namespace sf

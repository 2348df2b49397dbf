// The draw list: what is drawn, in which order, and with which transform and colours.
#include <gtest/gtest.h>

#include "platform/draw_list.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {
namespace {

// Turns a draw list into node names, so a whole order can be checked in one comparison. Each
// item's source handle is looked up in the current object table and cast to Behaviour to reach its
// node; a source that gives no Behaviour becomes "?", which fails the comparison by name instead
// of dereferencing null.
std::vector<std::string> Names(const DrawList& list) {
  std::vector<std::string> out;
  for (const DrawItem& item : list) {
    auto* b = dynamic_cast<Behaviour*>(ObjectTable::current->Get(item.source));
    out.push_back(b ? b->node()->name() : "?");
  }
  return out;
}

// The picture name must not be empty, since a renderer with an empty sprite is left out of the
// list. The renderer is returned so that a test can change it further.
SpriteRenderer* Sprite(World& world, const std::string& name, DrawLayer layer, int order, Node* parent = nullptr) {
  auto* r = world.CreateNode(name, parent)->AddComponent<SpriteRenderer>();
  r->sprite = "tile";
  r->layer = layer;
  r->order = order;
  return r;
}

// The nodes are made in an order unlike the expected one, so neither creation order nor order
// numbers alone could pass.
TEST(DrawList, SortsByLayerThenOrderThenTreeOrderAndSkipsWhatIsNotShown) {
  World world;
  Node* root = world.CreateNode("root");
  Sprite(world, "gui", DrawLayer::GUI, 0, root);
  // Order -5 on the last layer still comes last, and order 100 on Default still comes first: order
  // counts only within a layer.
  Sprite(world, "over", DrawLayer::overEverything, -5);
  Sprite(world, "hooks", DrawLayer::Hooks, 0, root);
  Sprite(world, "buildings b", DrawLayer::Buildings, 2, root);
  Sprite(world, "buildings a", DrawLayer::Buildings, 2);  // same layer and order: later in the tree
  Sprite(world, "buildings first", DrawLayer::Buildings, -1);
  Sprite(world, "efects", DrawLayer::Effects, 0);
  Sprite(world, "default", DrawLayer::Default, 100);
  // Not drawn: an inactive parent, a disabled renderer, an empty sprite, empty text.
  Node* hidden = world.CreateNode("hidden");
  // This renderer stays enabled and has a picture; only its parent's inactive state keeps it out.
  Sprite(world, "under hidden", DrawLayer::GUI, 0, hidden);
  hidden->SetActive(false);
  Sprite(world, "disabled", DrawLayer::GUI, 0)->SetEnabled(false);
  Sprite(world, "no picture", DrawLayer::GUI, 0)->sprite.clear();
  world.CreateNode("empty text")->AddComponent<Text>();

  // "buildings b" and "buildings a" tie on layer and order. The first hangs under root, which
  // comes earlier in the tree, so it is drawn first, and the one drawn later lies on top.
  EXPECT_EQ(Names(BuildDrawList(world)),
            (std::vector<std::string>{"default", "buildings first", "buildings b", "buildings a", "hooks", "efects",
                                      "gui", "over"}));
}

TEST(DrawList, CarriesWorldTransformFlipColourAndFlash) {
  World world;
  Node* parent = world.CreateNode("parent");
  parent->SetLocalPosition({1, 2, 0});
  parent->SetLocalRotation({0, 0, 90});
  parent->SetLocalScale({2, 2, 1});
  SpriteRenderer* r = Sprite(world, "child", DrawLayer::Default, 0, parent);
  r->node()->SetLocalPosition({1, 0, 0});
  r->node()->SetLocalRotation({0, 0, 10});
  r->flipX = true;
  r->color = {1, 0.5f, 0.25f, 0.5f};
  r->flashColor = Color::Red();
  r->flashMix = 0.75f;

  const DrawList list = BuildDrawList(world);
  // The parent has no renderer, so it adds no item and acts only through its transform.
  ASSERT_EQ(list.size(), 1u);
  const DrawItem& item = list[0];
  EXPECT_EQ(item.kind, DrawKind::Sprite);
  EXPECT_NEAR(item.position.x, 1, 1e-5);  // (1, 0) turned 90 degrees and doubled, from (1, 2)
  EXPECT_NEAR(item.position.y, 4, 1e-5);
  // Rotations add up along the tree: 90 from the parent and 10 from the child.
  EXPECT_FLOAT_EQ(item.rotation, 100);
  // The parent's scale of 2 reaches the child, and flipX arrives as a negative x scale: 2 becomes
  // -2.
  EXPECT_EQ(item.scale, (Vec2{-2, 2}));
  EXPECT_EQ(item.color, (Color{1, 0.5f, 0.25f, 0.5f}));
  EXPECT_EQ(item.flashColor, Color::Red());
  EXPECT_FLOAT_EQ(item.flashMix, 0.75f);
  EXPECT_EQ(item.picture, "tile");
}

TEST(DrawList, TextIsDrawnAtTheWorldsTextScale) {
  World world;
  Text* t = world.CreateNode("label")->AddComponent<Text>();
  t->SetText("Aa");
  t->fontSize = 0.3f;
  world.textScale = 1.5f;
  const DrawList list = BuildDrawList(world);
  ASSERT_EQ(list.size(), 1u);
  // 0.3 * 1.5 = 0.45, worked out on the item alone.
  EXPECT_FLOAT_EQ(list[0].fontSize, 0.45f);
  EXPECT_FLOAT_EQ(t->fontSize, 0.3f) << "the label keeps its own size";
}

TEST(DrawList, UiElementsCarryTheirRectanglePictureAndText) {
  World world;
  auto* button = world.CreateNode("button")->AddComponent<Button>();
  button->sprite = "up";
  button->pressedSprite = "down";
  button->size = {2, 1};
  button->pivot = {0, 1};
  button->fillAmount = 0.5f;
  // The orders 3, 4 and 5 match the positions 0, 1 and 2 checked below.
  button->order = 3;
  auto* label = world.CreateNode("label")->AddComponent<Text>();
  label->SetText("Reset progress");
  label->fontSize = 0.4f;
  label->align = TextAlign::Right;
  label->order = 4;
  auto* slider = world.CreateNode("slider")->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 4;
  slider->SetValue(1);
  slider->backgroundSprite = "track";
  slider->fillSprite = "fill";
  slider->order = 5;

  DrawList list = BuildDrawList(world);
  ASSERT_EQ(list.size(), 3u);
  // A button arrives as a plain Image.
  EXPECT_EQ(list[0].kind, DrawKind::Image);
  EXPECT_EQ(list[0].layer, DrawLayer::GUI);
  EXPECT_EQ(list[0].picture, "up");
  EXPECT_EQ(list[0].size, (Vec2{2, 1}));
  EXPECT_EQ(list[0].pivot, (Vec2{0, 1}));
  EXPECT_FLOAT_EQ(list[0].fillAmount, 0.5f);
  EXPECT_EQ(list[1].kind, DrawKind::Text);
  EXPECT_EQ(list[1].text, "Reset progress");
  EXPECT_FLOAT_EQ(list[1].fontSize, 0.4f);
  EXPECT_EQ(list[1].align, TextAlign::Right);
  // The text renderer caches its blocks by this version too, so the item has to carry the label's
  // own for a changed layout to get a new block.
  EXPECT_EQ(list[1].layoutVersion, label->layoutVersion());
  EXPECT_EQ(list[2].kind, DrawKind::Slider);
  EXPECT_EQ(list[2].picture, "track");
  EXPECT_EQ(list[2].fillPicture, "fill");
  // The value's share of its range: (1 - 0) / (4 - 0) = 0.25.
  EXPECT_FLOAT_EQ(list[2].fillAmount, 0.25f);

  // A held button shows its pressed picture.
  button->OnPointerDown({});
  // The pressed state is read when the list is built, so the press shows only in a new list.
  list = BuildDrawList(world);
  EXPECT_EQ(list[0].picture, "down");
}

}  // namespace
}  // namespace sf

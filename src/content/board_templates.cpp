#include "content/board_templates.h"

#include <cctype>

#include "board/build_marker.h"
#include "board/check_shift_resource_change.h"
#include "board/destroy_on_done.h"
#include "board/draw_orders.h"
#include "board/enemy_crystal.h"
#include "board/house_script.h"
#include "board/mine_script.h"
#include "board/powered_flash_effect_script.h"
#include "board/stoney.h"
#include "board/stoney_switch_script.h"
#include "board/toggle_rocks.h"
#include "board/tower_script.h"
#include "content/ambience.h"
#include "content/game_settings.h"
#include "content/tower_kinds.h"
#include "enemies/creep_spreading.h"
#include "enemies/worm.h"
#include "placement/strawberry_script.h"
#include "placement/teleporter_script.h"
#include "placement/warp_script.h"
#include "placement/warp_switch.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/particle_system.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "presentation/tags.h"

namespace sf {

namespace {

using Builder = TemplateRegistry::Builder;
namespace bt = board_template;

// Draw orders within a layer. Everything on the board stays inside its own cell, so the order only has to say what
// lies on what within one tile; ties keep tree order (the board's rows top first, so lower rows draw over upper ones).
namespace order {
// Default: the floor (0, the level scene's), then the tile's resource, then creep round a tower's foot.
constexpr int kResource = 1;
constexpr int kNextCrawl = 2;  // a worm head's mark on the tile it crawls onto next
// Buildings: what stands on the tile, its footing first; a tower (draw_order::kTowerShadow to kTowerBody) on top.
constexpr int kWarpGate = 2;
constexpr int kProp = 3;  // rocks, toggle rocks, enemy crystals, creep, stones, the final switch
constexpr int kWorm = 4;
constexpr int kHouse = 5;
constexpr int kStrawberry = 6;
// Hooks: the build marker and what the dragged tower would do to the tile; the teleporter floats above both.
constexpr int kBuildMarker = 0;
constexpr int kWillPower = 1;
constexpr int kEdgeSeam = 0;
constexpr int kTeleporter = 8;
// Effects: flashes under explosions.
constexpr int kFlash = 0;
constexpr int kSandBurst = 5;
constexpr int kBombExplosion = 10;
}  // namespace order

// The tower's foot (and its shadow) lies this far below its origin; see the art's README.
constexpr float kFootY = -0.35f;

SpriteRenderer* Picture(Node& n, const std::string& sprite, DrawLayer layer, int drawOrder) {
  auto* r = n.AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->layer = layer;
  r->order = drawOrder;
  return r;
}

// An animator that plays the art's set `set` (its clips drive the node's picture, or its child's of that name).
Animator* Animated(Node& n, const std::string& set) {
  auto* a = n.AddComponent<Animator>();
  a->animationSet = set;
  return a;
}

std::vector<TowerScript::PowerOffset> Offsets(const std::vector<TowerOffset>& from) {
  std::vector<TowerScript::PowerOffset> out;
  for (const TowerOffset& o : from) out.push_back({o.x, o.y});
  return out;
}

// The art names a tower kind's pictures "tower" + the kind's name with a capital: "towerArcBody", "towerArcShadow".
std::string TowerArt(const std::string& kindName) {
  std::string art = "tower" + kindName;
  if (art.size() > 5) art[5] = static_cast<char>(std::toupper(static_cast<unsigned char>(art[5])));
  return art;
}

// A resource: its tag tells its kind; it shows its shift picture while a shift tower stands on it. Under a house the
// picture sits lower, so the house does not hide it.
Builder Resource(const std::string& tag, const std::string& sprite, float yOffset) {
  return [tag, sprite, yOffset](World& world, Node& root) {
    root.SetTag(tag);
    Node* normal = world.CreateNodeAt("normal", &root, {0, yOffset, 0});
    Picture(*normal, sprite, DrawLayer::Default, order::kResource);
    Node* shift = world.CreateNodeAt("shift", &root, {0, yOffset, 0});
    Picture(*shift, sprite + "Shift", DrawLayer::Default, order::kResource);
    shift->SetActive(false);
    auto* c = root.AddComponent<CheckShiftResourceChange>();
    c->normalResource = normal;
    c->shiftResource = shift;
  };
}

Builder Flash(const std::string& sprite) {
  return [sprite](World&, Node& root) {
    Picture(root, sprite, DrawLayer::Effects, order::kFlash);
    Animated(root, sprite)->Play("PowerUpTile");
    root.AddComponent<PoweredFlashEffectScript>();
    root.AddComponent<DestroyOnDone>()->time = 1;
  };
}

Builder Bubble(const std::string& sprite) {
  return [sprite](World&, Node& root) {
    Picture(root, sprite, DrawLayer::GUI, draw_order::kBubble);
    Animated(root, sprite)->Play("Bubble");
  };
}

// A house of size 0 until the level data says otherwise (DressHouse).
HouseScript* MakeHouse(Node& root) {
  root.SetTag(tag::kHouse);
  auto* body = Picture(root, HouseArt(0), DrawLayer::Buildings, order::kHouse);
  Animated(root, HouseArt(0));
  auto* house = root.AddComponent<HouseScript>();
  house->sprite = body;
  return house;
}

// A plain object standing on a tile, animated by the art's set of the same name when `animated`.
Builder Prop(const std::string& tag, const std::string& sprite, DrawLayer layer, int drawOrder, bool animated) {
  return [tag, sprite, layer, drawOrder, animated](World&, Node& root) {
    root.SetTag(tag);
    Picture(root, sprite, layer, drawOrder);
    if (animated) Animated(root, sprite);
  };
}

// A tower's two pictures: the "Body" the placement controller lifts and flashes, and its "Shadow" at the foot.
SpriteRenderer* TowerPictures(World& world, Node& root, const std::string& art) {
  Node* bodyNode = world.CreateNode(object_name::kBody, &root);
  auto* body = Picture(*bodyNode, art + "Body", DrawLayer::Buildings, draw_order::kTowerBody);
  Node* shadow = world.CreateNodeAt(object_name::kShadow, &root, {0, kFootY, 0});
  Picture(*shadow, art + "Shadow", DrawLayer::Buildings, draw_order::kTowerShadow);
  Animated(root, art + "Body");
  return body;
}

void RegisterLevelObjects(TemplateRegistry& r, const TowerKinds& kinds) {
  r.Register(bt::kBuildMarker, [](World& world, Node& root) {
    Picture(root, "buildMarker", DrawLayer::Hooks, order::kBuildMarker);
    Animated(root, "buildMarker");
    Node* will = world.CreateNode("willPowerMarker", &root);
    Picture(*will, "willPowerMarker", DrawLayer::Hooks, order::kWillPower);
    Animated(*will, "willPowerMarker");
    will->SetActive(false);
    root.AddComponent<BuildMarker>()->willPowerMarker = will;
  });
  r.Register(bt::kHouse, [](World&, Node& root) { MakeHouse(root); });
  r.Register(bt::kWarpSwitch, [](World&, Node& root) {
    MakeHouse(root);
    WarpSwitch* sw = root.AddComponent<WarpSwitch>();
    sw->warpObject = bt::kWarpGate;
    sw->dustFx = bt::kWarpDust;
  });
  const std::vector<TowerOffset> minePattern = kinds.minePowerOffsets;
  r.Register(bt::kMine, [minePattern](World& world, Node& root) {
    root.SetTag(tag::kTower);
    SpriteRenderer* body = TowerPictures(world, root, "mine");
    auto* house = root.AddComponent<HouseScript>();
    house->sprite = body;
    auto* tower = root.AddComponent<TowerScript>();
    tower->id = kMineTowerId;
    tower->powerOffsets = Offsets(minePattern);
    tower->sprite = body;
    root.AddComponent<MineScript>();
  });
  r.Register(bt::kRocks, Prop(tag::kBlocker, "rocks", DrawLayer::Buildings, order::kProp, false));
  r.Register(bt::kToggleRocks, [](World&, Node& root) {
    root.SetName(object_name::kToggleRocks);  // the name its tile knows it by
    root.SetTag(tag::kBlocker);
    Picture(root, "toggleRocks", DrawLayer::Buildings, order::kProp);
    Animated(root, "toggleRocks");
    root.AddComponent<ToggleRocks>();
  });
  r.Register(bt::kEnemyCrystal, [](World&, Node& root) {
    root.SetTag(tag::kBlocker);
    Picture(root, "enemyCrystal", DrawLayer::Buildings, order::kProp);
    root.AddComponent<EnemyCrystal>()->animator = Animated(root, "enemyCrystal");
  });
  r.Register(bt::kCreep, [](World& world, Node& root) {
    Prop(tag::kCreep, "creep", DrawLayer::Buildings, order::kProp, true)(world, root);
    root.AddComponent<CreepSpreading>()->creepPrefab = bt::kCreep;  // creep grows more of itself
  });
  r.Register(bt::kWorm, [](World&, Node& root) {
    root.SetTag(tag::kWorm);
    Picture(root, "wormBody", DrawLayer::Buildings, order::kWorm);
    auto* worm = root.AddComponent<Worm>();
    worm->animator = Animated(root, "wormBody");
    worm->sandExplosionPrefab = bt::kSandExplosion;
  });
  // Sand thrown up where a worm's head arrives: over the head, gone once the art's six frames have played.
  r.Register(bt::kSandExplosion, [](World&, Node& root) {
    Picture(root, "sandExplosion", DrawLayer::Effects, order::kSandBurst);
    Animated(root, "sandExplosion")->Play("Play");
    root.AddComponent<DestroyOnDone>()->time = 0.5f;
  });
  r.Register(bt::kStrawberry, [](World&, Node& root) {
    root.SetTag(tag::kStrawberry);
    Picture(root, "strawberry", DrawLayer::Buildings, order::kStrawberry);
    Animated(root, "strawberry");
    root.AddComponent<StrawberryScript>();
  });
  r.Register(bt::kWarpGate, [](World& world, Node& root) {
    Picture(root, "warp", DrawLayer::Buildings, order::kWarpGate);
    Animated(root, "warp");
    // The jump's sparks spiral out of the gate over the board and its interface while the view closes in.
    Node* sparks = world.CreateNode("WarpParticles", &root);
    ParticleSystem* p = sparks->AddComponent<ParticleSystem>();
    p->sprite = "warp_spark";
    p->layer = DrawLayer::GUI;
    p->order = 40;
    p->burstCount = 24;
    p->rate = 30;
    p->duration = 2;
    p->lifetimeMin = 0.6f;
    p->lifetimeMax = 1.3f;
    p->speedMin = 0.8f;
    p->speedMax = 2.2f;
    p->swirl = 1.2f;
    p->radius = 0.15f;
    p->spinMin = -180;
    p->spinMax = 180;
    p->startScale = 1;
    p->endScale = 0.2f;
    p->startColor = {1, 1, 1, 1};
    p->endColor = {0.73f, 0.47f, 0.95f, 0};
    root.AddComponent<WarpScript>()->parts = p;
  });
  // The puff of sand where a warp switch's gate comes up; it plays once and goes.
  r.Register(bt::kWarpDust, [](World& world, Node& root) {
    Node* puff = world.CreateNodeAt("sandExplosion", &root, {0, -0.3f, 0});
    Picture(*puff, "sandExplosion", DrawLayer::Effects, 60);
    Animator* a = root.AddComponent<Animator>();
    a->animationSet = "sandExplosion";
    a->Play("Play");
    root.AddComponent<DestroyOnDone>()->time = 0.6f;
  });
  // The fields a level file puts on a tile look like the resources the board replaces them with at start.
  r.Register(bt::kEnergyField, Prop(tag::kEnergyField, "crystal", DrawLayer::Default, order::kResource, false));
  r.Register(bt::kWaterField, Prop(tag::kWaterField, "water", DrawLayer::Default, order::kResource, false));
  r.Register(bt::kStone, [](World&, Node& root) {
    Picture(root, "stone", DrawLayer::Buildings, order::kProp);
    Animated(root, "stone");
    root.AddComponent<Stoney>();
  });
  r.Register(bt::kFinalSwitch, [](World&, Node& root) {
    Picture(root, "finalSwitch", DrawLayer::Buildings, order::kProp);
    root.AddComponent<StoneySwitchScript>();
  });
  r.Register(bt::kTeleporter, [](World&, Node& root) {
    Picture(root, "teleporter", DrawLayer::Hooks, order::kTeleporter);
    root.AddComponent<TeleporterScript>()->animator = Animated(root, "teleporter");
  });
}

void RegisterTowers(TemplateRegistry& r, const TowerKinds& kinds) {
  for (const TowerKind& kind : kinds.kinds) {
    r.Register(TowerTemplateName(kind.id), [kind](World& world, Node& root) {
      root.SetTag(tag::kTower);
      // A carried tower hides its "Shadow" and draws its "Body" above the interface (the placement controller).
      SpriteRenderer* body = TowerPictures(world, root, TowerArt(kind.name));
      auto* t = root.AddComponent<TowerScript>();
      t->id = kind.id;
      t->powerOffsets = Offsets(kind.powerOffsets);
      t->bombOffsets = Offsets(kind.bombOffsets);
      t->shiftX = kind.shiftX;
      t->shiftY = kind.shiftY;
      t->sprite = body;
    });
  }
}

void RegisterEffects(TemplateRegistry& r, const GameSettings& s) {
  // Resources sit lower under bigger houses, so the house does not hide them.
  r.Register(s.CrystalPrefab, Resource(tag::kEnergyField, "crystal", 0));
  r.Register(s.CrystalSpreadPrefab, Resource(tag::kEnergyField, "crystalSpread", -0.1f));
  r.Register(s.CrystalSpread0Prefab, Resource(tag::kEnergyField, "crystalSpread0", -0.2f));
  r.Register(s.CrystalSpread1Prefab, Resource(tag::kEnergyField, "crystalSpread1", -0.25f));
  r.Register(s.CrystalSpread2Prefab, Resource(tag::kEnergyField, "crystalSpread2", -0.3f));
  r.Register(s.WaterPrefab, Resource(tag::kWaterField, "water", 0));
  r.Register(s.WaterSpreadPrefab, Resource(tag::kWaterField, "waterSpread", -0.1f));
  r.Register(s.WaterSpread0Prefab, Resource(tag::kWaterField, "waterSpread0", -0.2f));
  r.Register(s.WaterSpread1Prefab, Resource(tag::kWaterField, "waterSpread1", -0.25f));
  r.Register(s.WaterSpread2Prefab, Resource(tag::kWaterField, "waterSpread2", -0.3f));
  r.Register(s.powerUpFlashEffect, Flash("powerUpFlash"));
  r.Register(s.waterUpFlashEffect, Flash("waterUpFlash"));
  r.Register(s.bubbleSmile, Bubble("bubbleSmile"));
  r.Register(s.bubbleCreep, Bubble("bubbleCreep"));
  r.Register(s.bombExplosionPrefab, [](World&, Node& root) {
    Picture(root, "bombExplosion", DrawLayer::Effects, order::kBombExplosion);
    Animated(root, "bombExplosion")->Play("Explode");
    root.AddComponent<DestroyOnDone>()->time = 0.6f;
  });
  // The tile makes it where the tower stands; the creep rings the tower's foot, over its shadow, under its body.
  r.Register(s.towerCreepPrefab, [](World& world, Node& root) {
    Node* ring = world.CreateNodeAt("towerCreep", &root, {0, kFootY, 0});
    Picture(*ring, "towerCreep", DrawLayer::Buildings, draw_order::kTowerCreep);
  });
  r.Register(s.edgeTeleportersPrefab, [](World& world, Node& root) {
    // Glowing seams just outside the board's four edges (the board spans x -2.9 to 3.1, y -2.5 to 2.3).
    const struct {
      const char* name;
      float x, y;
    } seams[] = {{"left", -3.05f, -0.1f}, {"right", 3.25f, -0.1f}, {"bottom", 0.1f, -2.65f}, {"top", 0.1f, 2.45f}};
    for (const auto& seam : seams) {
      Node* n = world.CreateNodeAt(seam.name, &root, {seam.x, seam.y, 0});
      Picture(*n, std::string("edgeTeleporter_") + seam.name, DrawLayer::Hooks, order::kEdgeSeam);
    }
  });
}

}  // namespace

SpriteRenderer* AddPicture(Node& n, const std::string& sprite, DrawLayer layer, int order) {
  return Picture(n, sprite, layer, order);
}

std::string TowerTemplateName(int id) {
  if (id < 0 || id >= kTowerKindCount) return {};
  return std::string("tower_") + kTowerKindNames[id];
}

std::string HouseArt(int size) {
  if (size < 0) return "house";
  return "house" + std::to_string(size > 3 ? 3 : size);
}

void DressHouse(Node& house, int size) {
  const std::string art = HouseArt(size);
  if (auto* h = house.GetComponent<HouseScript>())
    if (SpriteRenderer* body = h->sprite.get()) body->sprite = art;
  if (auto* a = house.GetComponent<Animator>()) a->animationSet = art;
}

void DressMine(World& world, Node& mine, int patternKind, const TowerKinds& kinds) {
  if (patternKind < 0 || patternKind >= kTowerKindCount) return;
  TowerScript* tower = mine.GetComponent<TowerScript>();
  if (!tower) return;
  tower->powerOffsets = Offsets(kinds.kinds[static_cast<size_t>(patternKind)].powerOffsets);
  // A bomb's label would promise a blast the mine does not make.
  if (!kinds.kinds[static_cast<size_t>(patternKind)].bombOffsets.empty()) return;
  Node* label = world.CreateNode(object_name::kPatternLabel, &mine);
  // In the tile's lower right corner, clear of the mine's foot and of the houses' markers above.
  label->SetLocalPosition({0.4f, -0.38f, 0});
  Picture(*label, std::string("mineLabel_") + kTowerKindNames[static_cast<size_t>(patternKind)], DrawLayer::Buildings,
          draw_order::kMineLabel);
}

void DressWorm(Node& worm, bool isHead) {
  const std::string art = isHead ? "wormHead" : "wormBody";
  if (auto* r = worm.GetComponent<SpriteRenderer>()) r->sprite = art;
  if (auto* a = worm.GetComponent<Animator>()) a->animationSet = art;
  if (!isHead) return;
  // The head's mark on the tile it crawls onto next turn, drawn on the floor over the field it is about to eat.
  Node* mark = worm.world().CreateNode(object_name::kNextCrawl, &worm);
  Picture(*mark, "wormNext", DrawLayer::Default, order::kNextCrawl);
  Animated(*mark, "wormNext");
  mark->SetActive(false);
  if (auto* w = worm.GetComponent<Worm>()) w->nextCrawlMark = mark;
}

void RegisterBoardTemplates(TemplateRegistry& registry, const GameSettings& settings, const TowerKinds& kinds) {
  RegisterLevelObjects(registry, kinds);
  RegisterTowers(registry, kinds);
  RegisterEffects(registry, settings);
  RegisterAmbienceTemplates(registry);
}

}  // namespace sf

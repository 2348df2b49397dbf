#include "content/board_templates.h"

#include <cctype>

#include "board/build_marker.h"
#include "board/check_shift_resource_change.h"
#include "board/enemy_crystal.h"
#include "board/house_script.h"
#include "board/mine_script.h"
#include "board/powered_flash_effect_script.h"
#include "board/stoney.h"
#include "board/toggle_rocks.h"
#include "board/tower_script.h"
#include "content/game_settings.h"
#include "content/tower_kinds.h"
#include "enemies/worm.h"
#include "placement/strawberry_script.h"
#include "placement/teleporter_script.h"
#include "placement/warp_script.h"
#include "placement/warp_switch.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "presentation/destroy_on_done.h"

namespace sf {

namespace {

using Builder = TemplateRegistry::Builder;
namespace bt = board_template;

SpriteRenderer* Picture(Node& n, const std::string& sprite, DrawLayer layer, int order = 0) {
  auto* r = n.AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->layer = layer;
  r->order = order;
  return r;
}

std::vector<TowerScript::PowerOffset> Offsets(const std::vector<TowerOffset>& from) {
  std::vector<TowerScript::PowerOffset> out;
  for (const TowerOffset& o : from) out.push_back({o.x, o.y});
  return out;
}

// A resource: its tag tells its kind; it shows its shift picture while a shift tower stands on it.
Builder Resource(const std::string& tag, const std::string& sprite, float yOffset) {
  return [tag, sprite, yOffset](World& world, Node& root) {
    root.SetTag(tag);
    Node* normal = world.CreateNode("normal", &root);
    normal->SetLocalPosition({0, yOffset, 0});
    Picture(*normal, sprite, DrawLayer::Default, 1);
    Node* shift = world.CreateNode("shift", &root);
    shift->SetLocalPosition({0, yOffset, 0});
    Picture(*shift, sprite + "_shift", DrawLayer::Default, 1);
    shift->SetActive(false);
    auto* c = root.AddComponent<CheckShiftResourceChange>();
    c->normalResource = normal;
    c->shiftResource = shift;
  };
}

Builder Flash(const std::string& sprite) {
  return [sprite](World&, Node& root) {
    Picture(root, sprite, DrawLayer::Efects);
    root.AddComponent<Animator>()->Play("PowerUpTile");
    root.AddComponent<PoweredFlashEffectScript>();
    root.AddComponent<DestroyOnDone>()->time = 1;
  };
}

Builder Bubble(const std::string& sprite) {
  return [sprite](World&, Node& root) {
    Picture(root, sprite, DrawLayer::GUI, 50);
    root.AddComponent<Animator>()->Play("Bubble");
  };
}

HouseScript* MakeHouse(Node& root, const std::string& sprite) {
  root.SetTag("House");
  auto* body = Picture(root, sprite, DrawLayer::Buildings, 5);
  root.AddComponent<Animator>();
  auto* house = root.AddComponent<HouseScript>();
  house->sprite = body;
  return house;
}

// A plain object on a tile: a tag, a picture, and perhaps an animator.
Builder Prop(const std::string& tag, const std::string& sprite, DrawLayer layer, bool animated = false) {
  return [tag, sprite, layer, animated](World&, Node& root) {
    root.SetTag(tag);
    Picture(root, sprite, layer, 3);
    if (animated) root.AddComponent<Animator>();
  };
}

void RegisterLevelObjects(TemplateRegistry& r, const TowerKinds& kinds) {
  r.Register(bt::kBuildMarker, [](World& world, Node& root) {
    Picture(root, "build_marker", DrawLayer::Hooks);
    root.AddComponent<Animator>();
    Node* will = world.CreateNode("willPowerMarker", &root);
    Picture(*will, "will_power_marker", DrawLayer::Hooks, 1);
    will->AddComponent<Animator>();
    will->SetActive(false);
    root.AddComponent<BuildMarker>()->willPowerMarker = will;
  });
  r.Register(bt::kHouse, [](World&, Node& root) { MakeHouse(root, "house"); });
  r.Register(bt::kWarpSwitch, [](World&, Node& root) {
    MakeHouse(root, "warp_switch");
    root.AddComponent<WarpSwitch>()->warpObject = bt::kWarpGate;
  });
  const std::vector<TowerOffset> minePattern = kinds.minePowerOffsets;
  r.Register(bt::kMine, [minePattern](World&, Node& root) {
    root.SetTag("Tower");
    auto* body = Picture(root, "mine", DrawLayer::Buildings, 5);
    root.AddComponent<Animator>();
    auto* house = root.AddComponent<HouseScript>();
    house->sprite = body;
    auto* tower = root.AddComponent<TowerScript>();
    tower->id = kMineTowerId;
    tower->powerOffsets = Offsets(minePattern);
    tower->sprite = body;
    root.AddComponent<MineScript>();
  });
  r.Register(bt::kRocks, Prop("Blocker", "rocks", DrawLayer::Buildings));
  r.Register(bt::kToggleRocks, [](World&, Node& root) {
    root.SetName("toggleRocks");  // the name its tile knows it by
    root.SetTag("Blocker");
    Picture(root, "toggle_rocks", DrawLayer::Buildings, 3);
    root.AddComponent<Animator>();
    root.AddComponent<ToggleRocks>();
  });
  r.Register(bt::kEnemyCrystal, [](World&, Node& root) {
    root.SetTag("Blocker");
    Picture(root, "enemy_crystal", DrawLayer::Buildings, 3);
    root.AddComponent<EnemyCrystal>()->animator = root.AddComponent<Animator>();
  });
  r.Register(bt::kCreep, Prop("Creep", "creep", DrawLayer::Buildings, true));
  r.Register(bt::kWorm, [](World&, Node& root) {
    root.SetTag("Worm");
    Picture(root, "worm", DrawLayer::Buildings, 4);
    root.AddComponent<Animator>();
    root.AddComponent<Worm>();
  });
  r.Register(bt::kStrawberry, [](World&, Node& root) {
    root.SetTag("Strawberry");
    Picture(root, "strawberry", DrawLayer::Buildings, 6);
    root.AddComponent<Animator>();
    root.AddComponent<StrawberryScript>();
  });
  r.Register(bt::kWarpGate, [](World&, Node& root) {
    Picture(root, "warp_gate", DrawLayer::Buildings, 2);
    root.AddComponent<Animator>();
    root.AddComponent<WarpScript>();
  });
  r.Register(bt::kEnergyField, Prop("EnergyField", "energy", DrawLayer::Default));
  r.Register(bt::kWaterField, Prop("WaterField", "water", DrawLayer::Default));
  r.Register(bt::kStone, [](World&, Node& root) {
    Picture(root, "stone", DrawLayer::Buildings, 3);
    root.AddComponent<Animator>();
    root.AddComponent<Stoney>();
  });
  r.Register(bt::kFinalSwitch, [](World&, Node& root) {
    Picture(root, "final_switch", DrawLayer::Buildings, 3);
    root.AddComponent<Animator>();
    root.AddComponent<StoneySwitchScript>();
  });
  r.Register(bt::kTeleporter, [](World&, Node& root) {
    Picture(root, "teleporter", DrawLayer::Hooks, 8);
    root.AddComponent<Animator>();
    root.AddComponent<TeleporterScript>();
  });
}

void RegisterTowers(TemplateRegistry& r, const TowerKinds& kinds) {
  for (const TowerKind& kind : kinds.kinds) {
    r.Register(TowerTemplateName(kind.id), [kind](World& world, Node& root) {
      root.SetTag("Tower");
      // A carried tower hides its "Shadow" and draws its "Body" above the interface (the placement controller).
      std::string art = "tower" + kind.name;
      art[5] = static_cast<char>(std::toupper(static_cast<unsigned char>(art[5])));
      Node* bodyNode = world.CreateNode("Body", &root);
      auto* body = Picture(*bodyNode, art + "Body", DrawLayer::Buildings, 10);
      Node* shadow = world.CreateNode("Shadow", &root);
      shadow->SetLocalPosition({0, -0.35f, 0});
      Picture(*shadow, art + "Shadow", DrawLayer::Buildings, 9);
      root.AddComponent<Animator>();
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
  // Resources sit a little lower under bigger houses, so the house does not hide them.
  r.Register(s.CrystalPrefab, Resource("EnergyField", "energy", 0));
  r.Register(s.CrystalSpreadPrefab, Resource("EnergyField", "energy_spread", -0.1f));
  r.Register(s.CrystalSpread0Prefab, Resource("EnergyField", "energy_spread0", -0.2f));
  r.Register(s.CrystalSpread1Prefab, Resource("EnergyField", "energy_spread1", -0.25f));
  r.Register(s.CrystalSpread2Prefab, Resource("EnergyField", "energy_spread2", -0.3f));
  r.Register(s.WaterPrefab, Resource("WaterField", "water", 0));
  r.Register(s.WaterSpreadPrefab, Resource("WaterField", "water_spread", -0.1f));
  r.Register(s.WaterSpread0Prefab, Resource("WaterField", "water_spread0", -0.2f));
  r.Register(s.WaterSpread1Prefab, Resource("WaterField", "water_spread1", -0.25f));
  r.Register(s.WaterSpread2Prefab, Resource("WaterField", "water_spread2", -0.3f));
  r.Register(s.powerUpFlashEffect, Flash("power_up_flash"));
  r.Register(s.waterUpFlashEffect, Flash("water_up_flash"));
  r.Register(s.bubbleSmile, Bubble("bubble_smile"));
  r.Register(s.bubbleCreep, Bubble("bubble_creep"));
  r.Register(s.bombExplosionPrefab, [](World&, Node& root) {
    Picture(root, "bomb_explosion", DrawLayer::Efects, 10);
    root.AddComponent<Animator>()->Play("Explode");
    root.AddComponent<DestroyOnDone>()->time = 0.6f;
  });
  r.Register(s.towerCreepPrefab, [](World&, Node& root) { Picture(root, "tower_creep", DrawLayer::Default, 2); });
  r.Register(s.edgeTeleportersPrefab, [](World& world, Node& root) {
    // Glowing seams just outside the board's four edges.
    const struct {
      const char* name;
      float x, y;
    } seams[] = {{"left", -3.05f, -0.1f}, {"right", 3.25f, -0.1f}, {"bottom", 0.1f, -2.65f}, {"top", 0.1f, 2.45f}};
    for (const auto& seam : seams) {
      Node* n = world.CreateNode(seam.name, &root);
      n->SetLocalPosition({seam.x, seam.y, 0});
      Picture(*n, std::string("edge_teleporter_") + seam.name, DrawLayer::Hooks);
    }
  });
}

}  // namespace

std::string TowerTemplateName(int id) {
  if (id < 0 || id >= kTowerKindCount) return {};
  return std::string("tower_") + kTowerKindNames[id];
}

void RegisterBoardTemplates(TemplateRegistry& registry, const GameSettings& settings, const TowerKinds& kinds) {
  RegisterLevelObjects(registry, kinds);
  RegisterTowers(registry, kinds);
  RegisterEffects(registry, settings);
}

}  // namespace sf

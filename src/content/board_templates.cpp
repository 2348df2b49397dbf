#include "content/board_templates.h"

#include "board/build_marker.h"
#include "board/check_shift_resource_change.h"
#include "board/powered_flash_effect_script.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "presentation/destroy_on_done.h"

namespace sf {

namespace {

SpriteRenderer* Picture(Node& n, const std::string& sprite, DrawLayer layer, int order = 0) {
  auto* r = n.AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->layer = layer;
  r->order = order;
  return r;
}

// A resource: its tag tells its kind; it shows its shift picture while a shift tower stands on it.
TemplateRegistry::Builder Resource(const std::string& tag, const std::string& sprite, float yOffset) {
  return [tag, sprite, yOffset](World& world, Node& root) {
    root.SetTag(tag);
    Node* normal = world.CreateNode("normal", &root);
    normal->SetLocalPosition({0, yOffset, 0});
    Picture(*normal, sprite, DrawLayer::Default, 1);
    Node* shift = world.CreateNode("shift", &root);
    shift->SetLocalPosition({0, yOffset, 0});
    Picture(*shift, sprite + "Shift", DrawLayer::Default, 1);
    shift->SetActive(false);
    auto* c = root.AddComponent<CheckShiftResourceChange>();
    c->normalResource = normal;
    c->shiftResource = shift;
  };
}

TemplateRegistry::Builder Flash(const std::string& sprite) {
  return [sprite](World&, Node& root) {
    Picture(root, sprite, DrawLayer::Efects);
    root.AddComponent<Animator>()->Play("PowerUpTile");
    root.AddComponent<PoweredFlashEffectScript>();
    root.AddComponent<DestroyOnDone>()->time = 1;
  };
}

TemplateRegistry::Builder Bubble(const std::string& sprite) {
  return [sprite](World&, Node& root) {
    Picture(root, sprite, DrawLayer::GUI, 50);
    root.AddComponent<Animator>()->Play("Bubble");
  };
}

struct Entry {
  std::string name;
  TemplateRegistry::Builder builder;
};

std::vector<Entry> Entries() {
  std::vector<Entry> e;
  // Resources sit a little lower under bigger houses, so the house does not hide them.
  e.push_back({"CrystalPrefab", Resource("EnergyField", "crystal", 0)});
  e.push_back({"CrystalSpreadPrefab", Resource("EnergyField", "crystalSpread", -0.1f)});
  e.push_back({"CrystalSpread0Prefab", Resource("EnergyField", "crystalSpread0", -0.2f)});
  e.push_back({"CrystalSpread1Prefab", Resource("EnergyField", "crystalSpread1", -0.25f)});
  e.push_back({"CrystalSpread2Prefab", Resource("EnergyField", "crystalSpread2", -0.3f)});
  e.push_back({"WaterPrefab", Resource("WaterField", "water", 0)});
  e.push_back({"WaterSpreadPrefab", Resource("WaterField", "waterSpread", -0.1f)});
  e.push_back({"WaterSpread0Prefab", Resource("WaterField", "waterSpread0", -0.2f)});
  e.push_back({"WaterSpread1Prefab", Resource("WaterField", "waterSpread1", -0.25f)});
  e.push_back({"WaterSpread2Prefab", Resource("WaterField", "waterSpread2", -0.3f)});
  e.push_back({"powerUpFlashEffect", Flash("powerUpFlash")});
  e.push_back({"waterUpFlashEffect", Flash("waterUpFlash")});
  e.push_back({"bubbleSmile", Bubble("bubbleSmile")});
  e.push_back({"bubbleCreep", Bubble("bubbleCreep")});
  e.push_back({"bombExplosionPrefab", [](World&, Node& root) {
                 Picture(root, "bombExplosion", DrawLayer::Efects, 10);
                 root.AddComponent<Animator>()->Play("Explode");
                 root.AddComponent<DestroyOnDone>()->time = 0.6f;
               }});
  e.push_back({"towerCreepPrefab", [](World&, Node& root) { Picture(root, "towerCreep", DrawLayer::Default, 2); }});
  e.push_back({"edgeTeleportersPrefab", [](World& world, Node& root) {
                 // Glowing seams just outside the board's four edges.
                 const struct { const char* name; float x, y; } seams[] = {
                     {"left", -3.05f, -0.1f}, {"right", 3.05f, -0.1f}, {"bottom", -0.5f, -2.65f}, {"top", -0.5f, 2.45f}};
                 for (const auto& s : seams) {
                   Node* n = world.CreateNode(s.name, &root);
                   n->SetLocalPosition({s.x, s.y, 0});
                   Picture(*n, std::string("edgeTeleporter_") + s.name, DrawLayer::Hooks);
                 }
               }});
  e.push_back({kBuildMarkerTemplate, [](World& world, Node& root) {
                 Picture(root, "buildMarker", DrawLayer::Hooks);
                 root.AddComponent<Animator>();
                 Node* will = world.CreateNode("willPowerMarker", &root);
                 Picture(*will, "willPowerMarker", DrawLayer::Hooks, 1);
                 will->AddComponent<Animator>();
                 will->SetActive(false);
                 root.AddComponent<BuildMarker>()->willPowerMarker = will;
               }});
  return e;
}

}  // namespace

std::vector<std::string> BoardTemplateNames() {
  std::vector<std::string> names;
  for (const Entry& e : Entries()) names.push_back(e.name);
  return names;
}

void RegisterBoardTemplates(TemplateRegistry& registry) {
  for (Entry& e : Entries()) registry.Register(e.name, std::move(e.builder));
}

}  // namespace sf

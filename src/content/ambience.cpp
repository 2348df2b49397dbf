#include "content/ambience.h"

#include <string>

#include "board/destroy_on_done.h"
#include "content/board_templates.h"
#include "platform/animator.h"
#include "platform/collider.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "presentation/cloud_move.h"
#include "presentation/ground_spawner.h"
#include "presentation/random_animation.h"
#include "presentation/random_crystal_cluster.h"
#include "presentation/random_start_time.h"
#include "presentation/round_position.h"

namespace sf {

namespace {

namespace at = ambience_template;

// Draw orders. Default: over the ground (-100), under the backdrop's glow (-90) and the board's tiles (0).
constexpr int kCloudOrder = -96;
constexpr int kCrystalOrder = -94;
// Effects: the motes over the board's pieces and flashes, under the explosions (10) and everything on the GUI layer.
constexpr int kMoteOrder = 3;

// The clouds' holder is stretched across so that a pass (x -8 to 3.25 in its space) starts and ends beyond the edges
// of the widest view (21:9 is 7.1 units either side of the middle); each shadow's picture undoes the stretch.
constexpr float kCloudStretch = 3;
constexpr int kClouds = 4;

// The crystal clusters, in the ground left of the board (x -2.9), where every screen shape shows ground: the view
// is at least 9 units wide, so its left edge is at most -4.5. Clear of the menus above and the exit below.
struct Cluster {
  Vec2 at;
  std::vector<Vec2> crystals;  // from the cluster's middle
};
const Cluster kClusters[] = {
    {{-3.72f, 0.62f}, {{-0.18f, 0.05f}, {0, 0.12f}, {0.14f, 0}, {-0.05f, -0.1f}, {0.2f, -0.14f}}},
    {{-3.5f, -1.38f}, {{-0.12f, 0.08f}, {0.06f, 0.02f}, {0.18f, 0.1f}, {-0.02f, -0.12f}}},
};
// The clips a crystal may glint with (assets/animations/crystalBit.txt).
const char* const kGlints[] = {"Idle1", "Glint2", "Glint3"};

}  // namespace

void RegisterAmbienceTemplates(TemplateRegistry& registry) {
  registry.Register(at::kGroundMote, [](World&, Node& root) {
    AddPicture(root, "groundMote", DrawLayer::Effects, kMoteOrder)->ambient = true;
    root.AddComponent<Animator>()->animationSet = "groundMote";
    // The longer of its two idles has played out (7 frames at 6 a second).
    root.AddComponent<DestroyOnDone>()->time = 1.3f;
  });
  registry.Register(at::kCrystal, [](World&, Node& root) {
    AddPicture(root, "crystalBit", DrawLayer::Default, kCrystalOrder)->ambient = true;
    root.AddComponent<Animator>()->animationSet = "crystalBit";
    root.AddComponent<RandomAnimation>()->animations.assign(std::begin(kGlints), std::end(kGlints));
  });
}

Node* BuildAmbience(World& world) {
  Node* root = world.CreateNode("Ambience");

  Node* ground = world.CreateNode("GroundSpawner", root);
  auto* spawner = ground->AddComponent<GroundSpawner>();
  spawner->particle = at::kGroundMote;
  spawner->spawnFrequency = {0.6f, 1.6f};

  Node* clouds = world.CreateNode("Clouds", root);
  clouds->SetLocalScale({kCloudStretch, 1, 1});
  for (int i = 0; i < kClouds; ++i) {
    Node* cloud = world.CreateNode("Cloud" + std::to_string(i), clouds);
    Node* shadow = world.CreateNode("Shadow", cloud);
    shadow->SetLocalScale({1 / kCloudStretch, 1, 1});
    AddPicture(*shadow, "cloudShadow" + std::to_string(i % 3), DrawLayer::Default, kCloudOrder)->ambient = true;
    cloud->AddComponent<CloudMove>();
    // A whole art pixel at a time: the shadow stays crisp and the frame changes only when it has moved one.
    cloud->AddComponent<RoundPosition>()->ile = 20;
  }

  int n = 0;
  for (const Cluster& c : kClusters) {
    Node* cluster = world.CreateNode("CrystalCluster" + std::to_string(n++), root);
    cluster->SetPosition(c.at);
    // Its outline, for a cluster that lays its crystals at random (off but while it does).
    auto* outline = cluster->AddComponent<PolygonCollider2D>();
    outline->points = {{-0.35f, -0.2f}, {0, -0.3f}, {0.35f, -0.2f}, {0.35f, 0.2f}, {0, 0.3f}, {-0.35f, 0.2f}};
    outline->SetEnabled(false);
    auto* layout = cluster->AddComponent<RandomCrystalCluster>();
    layout->crystal = at::kCrystal;
    auto* starts = cluster->AddComponent<RandomStartTime>();
    for (Vec2 p : c.crystals) {
      Node* crystal = world.Instantiate(at::kCrystal, cluster, Vec3(c.at + p));
      if (!crystal) continue;
      if (auto* a = crystal->GetComponent<Animator>()) starts->animators.emplace_back(a);
    }
  }
  return root;
}

}  // namespace sf

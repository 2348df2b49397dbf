// The templates and the art agree: every picture a template (or the game's settings) names is a sprite the art has,
// every animator names a set the art has, and a house of each size and a worm's head and body find theirs.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/toggle_sfx.h"
#include "content/animation_set.h"
#include "content/board_templates.h"
#include "content/play_scenes.h"
#include "content/play_templates.h"
#include "content/sprite_library.h"
#include "flow/game_manager.h"
#include "placement/box_controller.h"
#include "placement/tower_box.h"
#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/particle_system.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {
namespace {

// Loads the project's real sprites, animations and levels, makes the templates in a live world and
// looks up every picture and animation set they name in the loaded art. The fixture loads the
// libraries before the test; its Faults walks a node tree and returns the mismatches as text,
// which the test turns into failures. The templates share one world, and the later checks rely on
// the manager made among them. Houses and worms get a second pass, because dressing changes their
// art after they are made.
const std::filesystem::path kRoot(SF_SOURCE_DIR);

struct TemplateArt : ::testing::Test {
  SpriteLibrary sprites;
  AnimationLibrary animations;
  std::optional<PlayContent> content;
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "sparkfield_template_art";

  // Load errors in the art are reported one by one without stopping, so one run lists them all.
  // Missing play content is fatal: gtest then skips the test body, which dereferences content
  // freely, but still runs TearDown.
  void SetUp() override {
    for (const ContentError& e : sprites.LoadDirectory(kRoot / "assets" / "sprites")) ADD_FAILURE() << e.ToString();
    // Needs the sprites loaded above, since the animation library is handed them here.
    for (const ContentError& e : animations.LoadDirectory(kRoot / "assets" / "animations", &sprites))
      ADD_FAILURE() << e.ToString();
    std::vector<ContentError> errors;
    content = LoadPlayContent(kRoot / "levels", &errors);
    ASSERT_TRUE(content) << errors.front().ToString();
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // What is wrong with the pictures and sets under `root`, one line each.
  std::vector<std::string> Faults(Node& root, const std::string& templateName) {
    std::vector<std::string> out;
    auto picture = [&](const std::string& what, const std::string& name) {
      // An empty name means no picture is set and passes; only a name the library cannot find is a
      // fault.
      if (!name.empty() && !sprites.FindPicture(name)) out.push_back(templateName + ": " + what + " '" + name + "'");
    };
    for (SpriteRenderer* r : root.GetComponentsInChildren<SpriteRenderer>(true))
      picture(r->node()->name() + " draws", r->sprite);
    for (Image* i : root.GetComponentsInChildren<Image>(true)) {
      picture(i->node()->name() + " shows", i->sprite);
      // Buttons turn up in the Image scan because Button derives from Image, so their two extra
      // state pictures are checked here.
      if (auto* b = dynamic_cast<Button*>(i)) {
        picture(i->node()->name() + " pressed shows", b->pressedSprite);
        picture(i->node()->name() + " disabled shows", b->disabledSprite);
      }
    }
    for (Animator* a : root.GetComponentsInChildren<Animator>(true)) {
      // Unlike a picture, an empty set name is a fault: an animator has to name a set.
      if (a->animationSet.empty()) out.push_back(templateName + ": the animator of " + a->node()->name() +
                                                 " names no set");
      else if (!animations.Find(a->animationSet))
        out.push_back(templateName + ": no animation set '" + a->animationSet + "'");
    }
    // These names are fields of the component itself, so the renderer and image scans above do not
    // read them.
    for (TowerBox* box : root.GetComponentsInChildren<TowerBox>(true))
      for (const std::string* p : {&box->towerArc_0, &box->towerUp_1, &box->towerSide_2, &box->towerHorizontal_3,
                                   &box->towerVertical_4, &box->towerBomb_5})
        picture("a crate shows", *p);
    for (BoxController* queue : root.GetComponentsInChildren<BoxController>(true))
      for (const std::string& frame : queue->beltFrames) picture("the belt shows", frame);
    return out;
  }
};

TEST_F(TemplateArt, EveryTemplateDrawsPicturesAndPlaysSetsTheArtHas) {
  Debug::SetStderr(false);
  {
    World world;
    // Points storage at the scratch directory before any template is made; TearDown deletes it.
    world.storage() = Storage(dir, dir);
    RegisterPlayScenes(world, *content, kRoot / "levels");
    const GameSettings& g = content->game;
    namespace bt = board_template;
    // Kept by hand: a new template constant or single settings field is covered only once added
    // here. Tower kinds, blooms and vignettes are appended by the loops below and follow their
    // counts.
    std::vector<std::string> names = {
        bt::kBuildMarker, bt::kHouse, bt::kWarpSwitch, bt::kMine, bt::kRocks, bt::kToggleRocks, bt::kEnemyCrystal,
        bt::kCreep, bt::kWorm, bt::kStrawberry, bt::kWarpGate, bt::kEnergyField, bt::kWaterField, bt::kStone,
        bt::kFinalSwitch, bt::kTeleporter, bt::kWarpDust, play::kManager, play::kTowerBox, play::kTowerExplosion,
        play::kTowerDust,
        g.CrystalPrefab, g.CrystalSpreadPrefab, g.CrystalSpread0Prefab, g.CrystalSpread1Prefab,
        g.CrystalSpread2Prefab, g.WaterPrefab, g.WaterSpreadPrefab, g.WaterSpread0Prefab, g.WaterSpread1Prefab,
        g.WaterSpread2Prefab, g.powerUpFlashEffect, g.waterUpFlashEffect, g.bubbleSmile, g.bubbleCreep,
        g.edgeTeleportersPrefab, g.towerCreepPrefab, g.bombExplosionPrefab, g.splash, g.tint, g.towerDragTutorial,
        g.creepedUIPrefab};
    for (int id = 0; id < kTowerKindCount; ++id) names.push_back(TowerTemplateName(id));
    names.insert(names.end(), g.blooms.begin(), g.blooms.end());
    names.insert(names.end(), g.vignettes.begin(), g.vignettes.end());
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      // A missing template ends the test at once, while picture faults below are collected and the
      // loop goes on.
      ASSERT_TRUE(world.templates().Has(name));
      Node* n = world.Instantiate(name, nullptr, {});
      ASSERT_NE(n, nullptr);
      for (const std::string& fault : Faults(*n, name)) ADD_FAILURE() << fault;
    }
    // The pictures the manager takes from the settings: the house markers and the grounds.
    for (const std::string& p : {g.powerOn, g.powerOff, g.waterOn, g.waterOff})
      EXPECT_NE(sprites.FindPicture(p), nullptr) << p;
    for (const std::string& p : g.grounds) EXPECT_NE(sprites.FindPicture(p), nullptr) << p;
    // The level select's slot pictures, the language buttons' and the sound button's, which the menus switch.
    // (the manager made above is the live one; a second would hand over to it and go)
    const GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    Node* manager = gm->node();
    const MenuParts& m = gm->menus().parts();
    // These go straight to the library, without the pass Faults gives an empty name.
    for (const std::string* p : {&m.levelBtn, &m.levelDisBtn, &m.clickedLevelBtn, &m.strawlevelBtn, &m.strawlevelDisBtn,
                                 &m.strawclickedLevelBtn, &m.warpclickedLevelBtn, &m.langaugeBtn, &m.clickedLangaugeBtn})
      EXPECT_NE(sprites.FindPicture(*p), nullptr) << *p;
    for (const ToggleSFX* t : manager->GetComponentsInChildren<ToggleSFX>(true))
      for (const std::string* p : {&t->on, &t->onPressed, &t->off, &t->offPressed})
        EXPECT_NE(sprites.FindPicture(*p), nullptr) << *p;
    // Faults does not look at particle systems, so the gate's are checked here.
    Node* gate = world.Instantiate(bt::kWarpGate, nullptr, {});
    for (const ParticleSystem* ps : gate->GetComponentsInChildren<ParticleSystem>())
      EXPECT_NE(sprites.FindPicture(ps->sprite), nullptr) << ps->sprite;

    // Houses of every size the level files allow, and both kinds of worm piece, dressed after they are made.
    for (int size = -1; size <= 3; ++size) {
      Node* house = world.Instantiate(bt::kHouse, nullptr, {});
      DressHouse(*house, size);
      // Ties the renderer to the art chosen for this size; Faults then checks that the art exists.
      EXPECT_EQ(house->GetComponent<SpriteRenderer>()->sprite, HouseArt(size));
      for (const std::string& fault : Faults(*house, "house of size " + std::to_string(size))) ADD_FAILURE() << fault;
    }
    // The loop compares with HouseArt itself, so it would not notice two sizes sharing a picture.
    // If -1 were treated as 0, or 3 as 2, only these two lines would fail.
    EXPECT_NE(HouseArt(-1), HouseArt(0));
    EXPECT_NE(HouseArt(2), HouseArt(3));
    for (bool head : {true, false}) {
      Node* worm = world.Instantiate(bt::kWorm, nullptr, {});
      DressWorm(*worm, head);
      EXPECT_EQ(worm->GetComponent<Animator>()->animationSet, head ? "wormHead" : "wormBody");
      for (const std::string& fault : Faults(*worm, head ? "worm head" : "worm body")) ADD_FAILURE() << fault;
    }
  }
  // The world's block has closed, so its teardown also ran under the earlier stderr setting.
  Debug::SetStderr(true);
}

}  // namespace
}  // namespace sf

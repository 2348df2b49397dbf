// The game's scenes from its real content: every level file's scene, the manager's own scene and the scenes outside
// the level sequence load and meet the one live manager.
#include <gtest/gtest.h>

#include "content/play_scenes.h"
#include "flow/game_manager.h"
#include "platform/debug.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace sf {
namespace {

TEST(Scenes, EveryPlayScenesLoadsWithOneLiveManager) {
  Debug::SetStderr(false);
  const std::filesystem::path levels = std::filesystem::path(SF_SOURCE_DIR) / "levels";
  std::vector<ContentError> errors;
  const auto content = LoadPlayContent(levels, &errors);
  ASSERT_TRUE(content) << (errors.empty() ? "" : errors.front().ToString());
  const auto dir = std::filesystem::path(::testing::TempDir()) / "sparkfield_scenes";
  std::filesystem::create_directories(dir);
  {
    World world;
    world.storage() = Storage(dir, dir);
    GameManager::IS_DEV = true;
    EXPECT_TRUE(RegisterPlayScenes(world, *content, levels).empty());
    for (const char* scene : {"LVL0", "FAKEEND", "RATEME", "FINAL", "END", "main", "LVL0"}) {
      SCOPED_TRACE(scene);
      ASSERT_TRUE(world.scenes().Has(scene));
      world.scenes().LoadScene(scene);
      for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
      EXPECT_EQ(world.scenes().activeSceneName(), scene);
      EXPECT_EQ(world.FindObjectsOfType<GameManager>().size(), 1u);
      ASSERT_TRUE(GameManager::instance);
    }
    EXPECT_TRUE(GameManager::instance->session().prepared());
    EXPECT_EQ(GameManager::instance->currentLvl, 0);
  }
  std::filesystem::remove_all(dir);
  Debug::SetStderr(true);
}

}  // namespace
}  // namespace sf

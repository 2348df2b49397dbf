// The gallery scenes build from the shipped art, every animated cell finds its set, and a frame draws.
#include "app/gallery_scene.h"

#include <gtest/gtest.h>

#include "content/animation_set.h"
#include "content/sprite_animator.h"
#include "content/sprite_library.h"
#include "platform/debug.h"
#include "platform/headless/headless_backend.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace sf {
namespace {

// Loads the shipped sprites and then the animations, which take the sprite library as an argument,
// and plays each gallery scene for 150 frames on a headless backend. A log sink collects every
// line above Info level while the scene is registered, loaded and run. After that the test looks
// at the scene's animators and renders one frame. The development flag is process-wide state, so
// its old value is kept and put back at the end.
TEST(GalleryScene, BothScenesPlayTheShippedArtWithoutComplaint) {
  const std::filesystem::path assets = std::filesystem::path(SF_SOURCE_DIR) / "assets";
  SpriteLibrary sprites;
  ASSERT_TRUE(sprites.LoadDirectory(assets / "sprites").empty());
  auto animations = std::make_shared<AnimationLibrary>();
  ASSERT_TRUE(animations->LoadDirectory(assets / "animations", &sprites).empty());

  const bool development = Debug::development();
  Debug::SetDevelopment(true);  // warnings are only written in development builds
  for (const std::string scene : {"Gallery", "GalleryBoard"}) {
    std::vector<std::string> warnings;
    // The sink holds a reference to this pass's list, so it is removed before the list goes out of
    // scope.
    const int sink = Debug::AddSink([&](LogLevel level, const std::string& line) {
      if (level != LogLevel::Info) warnings.push_back(line);
    });
    World world;
    HeadlessBackend backend(sprites);
    backend.Attach(world);
    RegisterGalleryScene(world, sprites, animations);
    ASSERT_TRUE(world.scenes().LoadScene(scene));
    backend.Run(world, 150);
    Debug::RemoveSink(sink);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(warnings.empty()) << scene << ": " << warnings.front();
    const auto players = world.FindObjectsOfType<SpriteAnimator>(true);
    // Without this check a scene with no animators would pass the loop below unnoticed.
    EXPECT_FALSE(players.empty()) << scene;
    for (const SpriteAnimator* p : players) EXPECT_NE(p->set(), nullptr) << scene << " " << p->node()->name();
    std::string error;
    EXPECT_NE(RenderFrame(world, sprites, 640, 360, &error), nullptr) << error;
  }
  Debug::SetDevelopment(development);
}

}  // namespace
}  // namespace sf

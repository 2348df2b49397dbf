// The 9 x 6 play area stays fully visible on every screen shape.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/world.h"
#include "presentation/play_area_fit.h"

namespace sf {
namespace {

// Each screen shape gets its own world, sized before the camera exists, and one frame runs before
// the fit is checked.
TEST(PlayAreaFit, ShowsTheWholePlayAreaOnEveryScreenShape) {
  struct Case {
    int w, h;
    float halfHeight;
  };
  // From 3:2 upwards the height decides: 6 / 2 = 3. Narrower screens need 9 / (2 x aspect): 4.5 at
  // 800x800, 9 at 600x1200.
  for (Case c : {Case{1280, 720, 3}, Case{1300, 600, 3}, Case{900, 600, 3}, Case{800, 800, 4.5f}, Case{600, 1200, 9}}) {
    World world;
    world.device().SetScreenSize(c.w, c.h);
    Node* n = world.CreateNode("camera");
    Camera* cam = n->AddComponent<Camera>();
    n->AddComponent<PlayAreaFit>();
    world.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(cam->orthographicSize, c.halfHeight) << c.w << "x" << c.h;
    const float visibleWidth = 2 * cam->orthographicSize * cam->aspect();
    // The slack absorbs float rounding where the width fits exactly, as at 900x600: 2 x 3 x 1.5 =
    // 9.
    EXPECT_GE(visibleWidth + 1e-4f, PlayAreaFit::kWidth);
    EXPECT_GE(2 * cam->orthographicSize + 1e-4f, PlayAreaFit::kHeight);
  }
}

}  // namespace
}  // namespace sf

// The view fits the 9 x 6 play area on every screen shape, and the canvas and the left panel follow the edges.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/world.h"
#include "presentation/camera_resize.h"

namespace sf {
namespace {

struct Fitted {
  World world;
  Camera* cam = nullptr;
  CameraResize* fit = nullptr;
  Node* canvas = nullptr;
  Node* panel = nullptr;
  Fitted(int w, int h, Rect safe = {}) {
    world.device().SetScreenSize(w, h);
    if (safe.w > 0) world.device().safeArea = safe;
    world.BeginBatch();
    Node* n = world.CreateNode("camera");
    n->SetLocalPosition({0, 0, -10});
    cam = n->AddComponent<Camera>();
    fit = n->AddComponent<CameraResize>();
    canvas = world.CreateNode("Canvas", n);
    canvas->SetLocalPosition({0, 0, 10});
    panel = world.CreateNode("LeftPanel", canvas);
    fit->guiCanvas = canvas;
    fit->leftPanel = panel;
    world.EndBatch();
  }
};

TEST(CameraResize, FitsThePlayAreaAndPlacesTheCanvasAndPanelByTheEdges) {
  struct Case {
    int w, h;
    float halfHeight, canvasX, canvasY, widX;
  };
  const Case cases[] = {
      {1920, 1080, 3, 3.35f, 0.01f, 32.0f / 3},  // 16:9: 16/9 x 3 - 2 = 3.333 -> 3.33 + 0.02
      {1024, 768, 3.375f, 2.52f, 0.01f, 9},       // 4:3: 3 x 1.5 / (4/3)
      {1280, 800, 3, 2.82f, 0.01f, 9.6f},         // 16:10
      {2340, 1080, 3, 4.52f, 0.01f, 13},           // 19.5:9
      {2560, 1080, 3.0f, 5.13f, 0.01f, 2560.0f / 1080 * 6},
      {1080, 2340, 9.75f, 2.52f, 0.02f, 9},  // a phone upright: k = 3, ceil(1.5) / 100
      {800, 480, 3, 3.02f, 0, 10},           // k = 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Fitted f(c.w, c.h);
    EXPECT_FLOAT_EQ(f.cam->orthographicSize, c.halfHeight);
    EXPECT_NEAR(f.canvas->position().x, c.canvasX, 1e-5);
    EXPECT_NEAR(f.canvas->position().y, c.canvasY, 1e-5);
    EXPECT_FLOAT_EQ(f.canvas->position().z, 0) << "depth stays";
    EXPECT_NEAR(f.fit->widX, c.widX, 1e-4);
    const float half = f.fit->widX / 2;
    EXPECT_NEAR(f.panel->position().x, 0.2f - half, 1e-5);
    EXPECT_NEAR(f.panel->position().y, c.canvasY + 1, 1e-5);
    EXPECT_FALSE(f.fit->safeArea);
    // The whole play area is in view.
    EXPECT_GE(f.fit->widX + 1e-4f, 9);
    EXPECT_GE(2 * f.cam->orthographicSize + 1e-4f, 6);
  }
}

TEST(CameraResize, ANotchMovesThePanelClearAndAScreenChangeRefits) {
  // A safe area starting 88 pixels in: the panel moves right by the world width of 55 pixels.
  Fitted notched(2340, 1080, Rect{88, 0, 2340 - 88, 1080});
  EXPECT_TRUE(notched.fit->safeArea);
  const Camera* cam = notched.cam;
  const float fiftyFive = cam->ScreenToWorldPoint({55, 0}).x - cam->ScreenToWorldPoint({0, 0}).x;
  EXPECT_NEAR(notched.panel->position().x, fiftyFive + 0.2f - 6.5f, 1e-4);
  EXPECT_NEAR(notched.canvas->position().x, 4.52f, 1e-5) << "a notch on the left leaves the canvas";

  // The notch on the right side (the phone turned the other way) moves the canvas left by the inset.
  Fitted right(2340, 1080, Rect{0, 0, 2340 - 88, 1080});
  EXPECT_FALSE(right.fit->safeArea);
  EXPECT_NEAR(right.canvas->position().x, 4.52f - 88 / 180.0f, 1e-4);

  // A window made narrower is fitted again before the frame is drawn.
  Fitted f(1920, 1080);
  f.world.Step(1.0f / 60);
  const int fits = f.fit->fitCount();
  f.world.Step(1.0f / 60);
  EXPECT_EQ(f.fit->fitCount(), fits) << "nothing changed, nothing refitted";
  f.world.device().SetScreenSize(1024, 768);
  f.world.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(f.cam->orthographicSize, 3.375f);
  EXPECT_NEAR(f.canvas->position().x, 2.52f, 1e-5);
  EXPECT_FLOAT_EQ(f.fit->widX, 9);
}

TEST(CameraResize, WithoutItsCanvasOrPanelNothingMoves) {
  World world;
  world.device().SetScreenSize(1024, 768);
  Node* n = world.CreateNode("camera");
  Camera* cam = n->AddComponent<Camera>();
  CameraResize* fit = n->AddComponent<CameraResize>();
  world.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 3);
  EXPECT_FLOAT_EQ(fit->widX, 0);
}

}  // namespace
}  // namespace sf

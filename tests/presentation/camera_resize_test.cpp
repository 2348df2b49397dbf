// The view fits the 9 x 6 play area on every screen shape, and the canvas and the left panel follow the edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
  Node* menus = nullptr;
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
    menus = world.CreateNode("Menus", canvas);
    fit->guiCanvas = canvas;
    fit->leftPanel = panel;
    fit->menus = menus;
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
      {900, 1000, 5, 2.52f, 0.01f, 9},       // barely taller than wide: laid out across, k = 1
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
    EXPECT_FALSE(f.fit->tall);
    EXPECT_EQ(f.cam->node()->position().xy(), (Vec2{0, 0})) << "the camera rests in the middle";
    EXPECT_FLOAT_EQ(f.menus->localScale().x, 1);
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

// Upright the view is fitted round the board (with 0.3 round it) and the column under it; the camera rests off the
// middle so that the safe area's middle is the layout's, the canvas holds the column under the board's right half,
// the panel is inside the safe area's left edge and the windows are drawn to its width. Turned back across, all of
// it returns to the layout across.
TEST(CameraResize, AnUprightViewIsFittedRoundTheBoardWithTheInterfaceUnderIt) {
  const struct {
    const char* name;
    int w, h;
    Rect safe;
  } cases[] = {
      {"phone", 1080, 2340, {}},
      {"phone, status bar and home bar", 1080, 2340, {0, 60, 1080, 2340 - 60 - 100}},
      {"phone, notch on the left", 1080, 2340, {90, 0, 1080 - 90, 2340}},
      {"window", 420, 720, {}},
  };
  const Rect board = CameraResize::kBoardArea;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fitted f(c.w, c.h, c.safe);
    ASSERT_TRUE(f.fit->tall);
    const Rect view = f.fit->VisibleRect(), safe = f.fit->SafeRect();
    EXPECT_LT(f.cam->orthographicSize, CameraResize::HalfHeightFor(float(c.w) / c.h, 3, 9, 6)) << "the board is larger";
    EXPECT_EQ(f.cam->node()->position().xy(), f.fit->rest);
    EXPECT_NEAR(view.w, f.fit->widX, 1e-4);
    // The board with its margin and the column under it lie in the safe area, in its middle, filling its width or
    // its height.
    const float left = board.x - 0.3f, right = board.x + board.w + 0.3f;
    const float top = board.y + board.h + 0.3f, bottom = -5.49f - 2.51f - 0.3f;
    const float above = safe.y + safe.h - top, below = bottom - safe.y;
    EXPECT_GE(above, -1e-4f);
    EXPECT_GE(below, -1e-4f);
    EXPECT_NEAR(above, below, 1e-3f) << "in the middle from top to bottom";
    EXPECT_NEAR(left - safe.x, safe.x + safe.w - right, 1e-3f) << "in the middle across";
    EXPECT_TRUE(std::fabs(safe.w - (right - left)) < 1e-3f || std::fabs(safe.h - (top - bottom)) < 1e-3f)
        << safe.w << " x " << safe.h;
    // The column's holder: the gate's middle 0.6 in from the board's right side, the restart control's top 0.25
    // under the board's foot.
    EXPECT_NEAR(f.canvas->position().x, 1.22f, 1e-5);
    EXPECT_NEAR(f.canvas->position().y, -5.49f, 1e-5);
    EXPECT_NEAR(f.panel->position().x, safe.x + 0.2f, 1e-4);
    EXPECT_LT(f.panel->position().y + 1.9f, board.y) << "the menu tab is under the board";
    EXPECT_NEAR(f.menus->localScale().x, std::min(1.0f, safe.w / 8.6f), 1e-5);

    // Turned across: the layout across, the camera back in the middle.
    f.world.device().SetScreenSize(c.h, c.w);
    f.world.device().safeArea = {};
    f.fit->LateUpdate();
    EXPECT_FALSE(f.fit->tall);
    EXPECT_EQ(f.cam->node()->position().xy(), (Vec2{0, 0}));
    EXPECT_EQ(f.fit->rest, (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(f.menus->localScale().x, 1);
    EXPECT_EQ(f.menus->localPosition().xy(), (Vec2{0, 0}));
  }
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

// On a phone a finger, not a pointer, presses: a window's small close cross takes a press anywhere a finger's width
// round it (44 CSS pixels at the smallest phone held across), and still closes its window; on the desktop it takes
// only its own picture's presses.
#include <gtest/gtest.h>

#include "flow/game_manager.h"
#include "platform/event_system.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/touch_pad.h"
#include "scenarios/look_game.h"

namespace sf::test {
namespace {

struct Window {
  const char* open;   // the run actions that open it
  const char* close;  // its cross
};
const Window kWindows[] = {
    {"ui:MenuTab;ui:LevelsButton", "LevelsClose"},
    {"ui:MenuTab;ui:OptionsButton", "OptionsClose"},
};

TEST(TouchTargets, ACloseCrossTakesAFingersPressOnPhonesOnly) {
  for (PlatformKind platform : {PlatformKind::Android, PlatformKind::Desktop}) {
    const bool phone = platform == PlatformKind::Android;
    SCOPED_TRACE(phone ? "phone" : "desktop");
    // A phone held across at three device pixels a CSS pixel (844 x 390 CSS pixels).
    LookGame g(2532, 1170, platform);
    ASSERT_TRUE(g.Open("LVL1"));
    for (const Window& w : kWindows) {
      SCOPED_TRACE(w.close);
      g.Do(w.open);
      Node* close = g.world.Find(w.close);
      ASSERT_NE(close, nullptr);
      ASSERT_TRUE(close->activeInHierarchy());
      const Vec2 centre = g.runner->ScreenOf(close->position());
      const float pixelsPerUnit = g.runner->ScreenOf({1, 0, 0}).x - g.runner->ScreenOf({0, 0, 0}).x;
      // Just inside a finger's reach each way, and just outside the cross's own picture.
      const float reach = TouchPad::kFinger / 2 - 0.03f;
      for (Vec2 d : {Vec2{reach, 0}, Vec2{-reach, 0}, Vec2{0, reach}, Vec2{0, -reach}}) {
        // The topmost element there is the cross or a part of it (whose presses go to the cross).
        const auto hits = g.world.events().RaycastAll(centre + d * pixelsPerUnit);
        bool cross = false;
        for (Node* n = hits.empty() ? nullptr : hits.front()->node(); n; n = n->parent()) cross = cross || n == close;
        EXPECT_EQ(cross, phone) << d.x << "," << d.y;
      }
      // The margin's press closes the window as the cross's does.
      if (phone) {
        const Vec2 at = centre + Vec2{0, -reach} * pixelsPerUnit;
        g.runner->PointerDown(at);
        g.runner->Step();
        g.runner->PointerUp(at);
        g.runner->StepSeconds(1);
        EXPECT_FALSE(close->activeInHierarchy()) << "the window closed";
      } else {
        g.Do(std::string("ui:") + w.close);
      }
    }
  }
}

}  // namespace
}  // namespace sf::test

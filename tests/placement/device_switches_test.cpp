// The back key pressed twice quickly quits on Android; objects for mouse and window only leave on phones.
#include <gtest/gtest.h>

#include "platform/steps.h"

#include "placement/disable_on_device.h"
#include "placement/quit_on_double_escape.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {
namespace {

// Each test case builds its own World, sets the platform on its device, attaches the component
// under test to a node and steps frames so that the component can run. The quit test feeds escape
// presses through the world's input and reads the outcome from the device's quit flag, plus the
// debug log on Android. The other test only looks at whether the node is still active.
constexpr float kFrame = 1.0f / 60;

void Seconds(World& w, float s) { test::StepSeconds(w, s); }
void Back(World& w) {
  w.input().PressKey(Key::Escape);
  w.Step(kFrame);
  w.input().ReleaseKey(Key::Escape);
}

TEST(QuitOnDoubleEscape, TwoBackPressesWithinItsDelayQuitOnAndroidOnly) {
  struct Case {
    PlatformKind platform;
    float apart;
    bool quits;
  } cases[] = {{PlatformKind::Android, 0.2f, true},
               {PlatformKind::Android, 0.4f, false},
               {PlatformKind::Desktop, 0.2f, false},
               {PlatformKind::IOS, 0.2f, false}};
  Debug::SetDevelopment(true);
  Debug::SetStderr(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform) * 10 + static_cast<int>(c.apart * 10));
    World w;
    std::vector<std::string> log;
    // Dropping the first 15 characters leaves the bare message to compare; a shorter line would
    // make substr throw. The sink holds log by reference, so it has to be removed before this pass
    // of the loop ends.
    const int sink = Debug::AddSink([&](LogLevel, const std::string& line) { log.push_back(line.substr(15)); });
    w.device().platform = c.platform;
    QuitOnDoubleEscape* q = w.CreateNode("quit")->AddComponent<QuitOnDoubleEscape>();
    w.Step(kFrame);
    Back(w);
    // Back has already stepped one frame after the first press, so the wait is a frame shorter and
    // the two presses lie c.apart seconds apart.
    Seconds(w, c.apart - kFrame);
    Back(w);
    EXPECT_EQ(w.device().quitRequested, c.quits);
    if (c.platform == PlatformKind::Android && !c.quits) {
      // The first press's arming ran out; the second armed it again.
      EXPECT_EQ(q->backCount, 1);
      EXPECT_EQ(log, (std::vector<std::string>{"Starting countdown", "Resetting exit count", "Starting countdown"}));
    }
    Debug::RemoveSink(sink);
  }
  Debug::SetStderr(true);
}

TEST(DisableOnDevice, StaysOnDesktopAndLeavesOnPhones) {
  for (PlatformKind p : {PlatformKind::Desktop, PlatformKind::Android, PlatformKind::IOS}) {
    World w;
    w.device().platform = p;
    Node* n = w.CreateNode("quit control");
    n->AddComponent<DisableOnDevice>();
    w.Step(kFrame);
    EXPECT_EQ(n->activeSelf(), p == PlatformKind::Desktop) << static_cast<int>(p);
  }
}

}  // namespace
}  // namespace sf

// The reset button's countdown: the label counts 3, 2, 1 and the fourth tap resets; a pause of more than 1.5 s
// between taps starts it over; opening the options again starts it over too.
#include <gtest/gtest.h>

#include "platform/steps.h"

#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/reset_progress_script.h"

namespace sf {
namespace {

constexpr float kFrame = 1.0f / 60;

struct Countdown {
  World world;
  ResetProgressScript* r = nullptr;
  Text* label = nullptr;
  int resets = 0;
  Countdown() {
    world.BeginBatch();  // built as a template is: it wakes once wired
    Node* n = world.CreateNode("ResetButton");
    label = world.CreateNode("Label", n)->AddComponent<Text>();
    r = n->AddComponent<ResetProgressScript>();
    r->buttonText = label;
    r->onReset = [this] { ++resets; };
    world.EndBatch();
    world.Step(kFrame);
  }
  void Seconds(float s) { test::StepSeconds(world, s); }
};

TEST(ResetProgressScript, FourTapsWithinTheirTimeResetAndAPauseStartsOver) {
  Countdown c;
  EXPECT_EQ(c.label->text(), "Reset progress");
  for (const char* shown : {"3", "2", "1"}) {
    c.r->ResetProgress();
    EXPECT_EQ(c.label->text(), shown);
    EXPECT_EQ(c.resets, 0);
    c.Seconds(1);
  }
  c.r->ResetProgress();
  EXPECT_EQ(c.resets, 1);

  // Tap, wait 2 s, tap: the countdown started over, and three more taps after that one are needed.
  Countdown d;
  d.r->ResetProgress();
  d.Seconds(2);
  EXPECT_EQ(d.label->text(), "Reset progress");
  d.r->ResetProgress();
  EXPECT_EQ(d.label->text(), "3");
  for (int i = 0; i < 3; ++i) d.r->ResetProgress();
  EXPECT_EQ(d.resets, 1);

  // The options opening again show the countdown from its start.
  Countdown e;
  e.r->ResetProgress();
  e.r->node()->SetActive(false);
  e.r->node()->SetActive(true);
  EXPECT_EQ(e.label->text(), "Reset progress");
  EXPECT_EQ(e.r->clickCount, 3);
  e.r->resetLabel = [] { return std::string("Fortschritt zurücksetzen"); };
  e.r->Restart();
  EXPECT_EQ(e.label->text(), "Fortschritt zurücksetzen");
}

}  // namespace
}  // namespace sf

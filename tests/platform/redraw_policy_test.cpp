// When the window draws: at once for what the player needs to see, at the ambient rate for decoration alone.
#include <gtest/gtest.h>

#include "platform/redraw_policy.h"

namespace sf {
namespace {

// Checks ShouldDraw, which compares a list of items with the picture last passed to Drawn. Item
// builds the entries, and one table varies a single base picture by position, alpha, source or
// kind, along with the time and three flags. The answer depends on what differs: some changes are
// drawn at once, while ambient movement and fades wait until their own interval since the last
// draw has passed.
DrawItem Item(uint32_t source, bool ambient, float x = 0, float alpha = 1, DrawKind kind = DrawKind::Sprite) {
  DrawItem i;
  i.kind = kind;
  // The source number tells items apart between pictures: an ambient item 4 where item 2 was is
  // drawn at once, although both sit at the same place.
  i.source = {source, 1};
  i.ambient = ambient;
  i.position = {x, 0, 0};
  i.picture = "p";
  i.color.a = alpha;
  return i;
}

TEST(RedrawPolicy, DrawsChangesAtOnceAndAmbientOnesAtTheAmbientRate) {
  const DrawList still{Item(1, false), Item(2, true), Item(5, false, 0, 0)};
  RedrawPolicy policy;
  auto should = [&](const DrawList& list, double now, bool input = false, bool viewChanged = false,
                    bool mustDraw = false) {
    // The policy takes the flags in another order than this lambda's parameters, and since all
    // three are bool, a swapped pair would still compile.
    return policy.ShouldDraw({&list, viewChanged, mustDraw, input, now});
  };
  ASSERT_TRUE(should(still, 0));  // nothing is on screen yet
  // Drawn is not called again, so the rows are all judged against this picture at time 0, and a
  // row's now is also the time since the last draw.
  policy.Drawn(still, 0);

  // Half an ambient interval and exactly one: the change is held back at the first and drawn at
  // the second, so the limit itself counts as due.
  const double soon = 0.5 / RedrawPolicy::kAmbientRate, later = 1 / RedrawPolicy::kAmbientRate;
  const DrawList flare{Item(1, false), Item(2, true, 0.3f), Item(5, false, 0, 0)};
  // Where several things differ, the most urgent decides: item 1 fading to 0.9 waits at 1/60 s,
  // even beside item 2 moving by 0.3, but is drawn at once if it also moves by 0.1.
  struct Case {
    const char* what;
    DrawList list;
    double now;
    bool input, viewChanged, mustDraw;
    bool draws;
  } cases[] = {
      {"the same picture", still, 5, false, false, false, false},
      {"the same picture, the output lost", still, 5, false, false, true, true},
      {"the same picture, the camera moved", still, 5, false, true, false, true},
      {"a change to ambient decoration alone, soon", flare, soon, false, false, false, false},
      {"a change to ambient decoration alone, a while later", flare, later, false, false, false, true},
      {"a change to ambient decoration while the player moves", flare, soon, true, false, false, true},
      {"a change to something else", {Item(1, false, 0.1f), Item(2, true)}, soon, false, false, false, true},
      {"an item appears", {Item(1, false), Item(2, true), Item(3, true)}, soon, false, false, false, true},
      {"an item goes", {Item(1, false)}, soon, false, false, false, true},
      {"another ambient item in its place", {Item(1, false), Item(4, true)}, soon, false, false, false, true},
      // A faded-out picture draws nothing, wherever it is; one that shows, however faintly, is drawn.
      {"a faded-out picture moves", {Item(1, false), Item(2, true), Item(5, false, 0.4f, 0)}, soon, false, false,
       false, false},
      {"a faded-out picture goes", {Item(1, false), Item(2, true)}, soon, false, false, false, false},
      {"faded-out pictures come", {Item(6, false, 0, 0), Item(1, false), Item(2, true), Item(5, false, 0, 0)}, soon,
       false, false, false, false},
      {"a faded-out picture starts to show", {Item(1, false), Item(2, true), Item(5, false, 0, 0.01f)}, soon, false,
       false, false, true},
      {"a faded-out picture moves beside an ambient change, soon", {Item(1, false), Item(2, true, 0.3f),
       Item(5, false, 0.4f, 0)}, soon, false, false, false, false},
      {"a faded-out text moves (its shadow may show)", {Item(1, false), Item(2, true),
       Item(5, false, 0.4f, 0, DrawKind::Text)}, soon, false, false, false, true},
      // A fade alone is shown at the fade's rate; anything else that changes with it at once.
      {"a fade, the next frame", {Item(1, false, 0, 0.9f), Item(2, true), Item(5, false, 0, 0)}, 1 / 60.0, false,
       false, false, false},
      {"a fade, a fade's frame later", {Item(1, false, 0, 0.9f), Item(2, true), Item(5, false, 0, 0)},
       1 / RedrawPolicy::kFadeRate, false, false, false, true},
      {"a fade beside an ambient change, the next frame", {Item(1, false, 0, 0.9f), Item(2, true, 0.3f),
       Item(5, false, 0, 0)}, 1 / 60.0, false, false, false, false},
      {"a fade while the player moves", {Item(1, false, 0, 0.9f), Item(2, true), Item(5, false, 0, 0)}, 1 / 60.0,
       true, false, false, true},
      {"a fading picture moves", {Item(1, false, 0.1f, 0.9f), Item(2, true), Item(5, false, 0, 0)}, 1 / 60.0, false,
       false, false, true},
      {"a fade beside an item that appears", {Item(1, false, 0, 0.9f), Item(2, true), Item(3, false)}, 1 / 60.0,
       false, false, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(should(c.list, c.now, c.input, c.viewChanged, c.mustDraw), c.draws) << c.what;
}

}  // namespace
}  // namespace sf

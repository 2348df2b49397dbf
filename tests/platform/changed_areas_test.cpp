// The areas a frame redraws: where items appeared, went or changed, merged; the whole frame when the lists do not
// line up; an area that reaches an item drawn alike only whole grows to take it all.
#include <gtest/gtest.h>

#include "platform/changed_areas.h"

namespace sf {
namespace {

DrawItem Item(uint32_t source, float x = 0) {
  DrawItem i;
  i.source = {source, 1};
  i.position = {x, 0, 0};
  i.picture = "p";
  return i;
}

TEST(ChangedAreas, CoverWhatChangedAndNothingElse) {
  const PixelRect frame{0, 0, 100, 100};
  const DrawList shown{Item(1), Item(2), Item(3)};
  const std::vector<PixelRect> shownAt{{0, 0, 100, 100}, {10, 10, 5, 5}, {80, 80, 5, 5}};
  auto areas = [&](const DrawList& next, const std::vector<PixelRect>& at, const std::vector<bool>* grow = nullptr) {
    return ChangedAreas({&shown, &shownAt}, {&next, &at}, grow, frame);
  };
  EXPECT_EQ(areas(shown, shownAt), std::vector<PixelRect>{}) << "nothing changed";

  // Item 2 moves: where it was and where it is, one area as they touch.
  const DrawList moved{Item(1), Item(2, 1), Item(3)};
  const std::vector<PixelRect> movedAt{{0, 0, 100, 100}, {14, 10, 5, 5}, {80, 80, 5, 5}};
  EXPECT_EQ(areas(moved, movedAt), (std::vector<PixelRect>{{10, 10, 9, 5}}));

  // Item 3 goes and a new one comes far away: two areas, the new one cut at the frame's edge.
  const DrawList swapped{Item(1), Item(2), Item(4)};
  const std::vector<PixelRect> swappedAt{{0, 0, 100, 100}, {10, 10, 5, 5}, {95, 0, 10, 5}};
  EXPECT_EQ(areas(swapped, swappedAt), (std::vector<PixelRect>{{95, 0, 5, 5}, {80, 80, 5, 5}}));

  // Item 2 reaches a part of item 3 that is drawn alike only whole.
  const std::vector<PixelRect> nearAt{{0, 0, 100, 100}, {78, 78, 4, 4}, {80, 80, 5, 5}};
  const std::vector<bool> growTo{false, false, true};
  EXPECT_EQ(areas(moved, nearAt, &growTo), (std::vector<PixelRect>{{10, 10, 5, 5}, {78, 78, 7, 7}}));

  // Two items change places in the order, or one shows twice: the whole frame.
  EXPECT_FALSE(areas({Item(1), Item(3), Item(2)}, {{0, 0, 100, 100}, {80, 80, 5, 5}, {10, 10, 5, 5}}));
  EXPECT_FALSE(areas({Item(1), Item(2), Item(2)}, shownAt));
}

}  // namespace
}  // namespace sf

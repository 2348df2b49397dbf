// EndScript: the real ending. The end word, the thank-you and the review lines in the player's language; a tap goes
// back to level 0.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Image;
class Text;

class EndScript : public Behaviour {
 public:
  Ref<Image> endbg;
  Ref<Text> endline, thank, review;
  bool backing = false;

  // Before the first frame: the scene's own camera goes, the ending is logged good or bad, the lines are set.
  void Start() override;
  // The end screen's tap handler; only the first tap counts.
  void GoBack();
  // The review request. No platform here has a store to ask, so it only logs.
  void ShowStoreRatingDialog();
  // Every strawberry of the game found.
  static bool GoodEnding();
};

}  // namespace sf

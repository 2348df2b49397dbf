// When a window draws: a frame that shows what is on screen already is not drawn again; a change the player caused
// or a change to anything but ambient decoration is drawn at once; changes to ambient decoration alone (a flare
// sweeping the gate, a waiting tower's wobble, a hint's hand) are drawn at the rate pixel art animates at, so a level
// left alone costs next to nothing; fades alone at a rate the eye sees as smooth. No SDL here: every backend paces its frames with it.
#pragma once

#include "platform/draw_list.h"

namespace sf {

// An item that leaves the picture as it is (faded out to nothing): where it is and whether it is there at all do not
// change what the frame shows.
bool DrawsNothing(const DrawItem& item);
// The two lists show the same picture: they are equal but for items that draw nothing.
bool SameOnScreen(const DrawList& shown, const DrawList& next);
// True when `next` differs from `shown` only in items both mark ambient (the same sources, in the same places of
// the list among the items that show): nothing appeared, went or changed that the player needs to see this frame.
bool OnlyAmbientChanges(const DrawList& shown, const DrawList& next);
// True when every difference is an ambient one or an item's opacity alone (a fade): nothing moved, appeared or went.
bool OnlyFadesAndAmbientChanges(const DrawList& shown, const DrawList& next);

class RedrawPolicy {
 public:
  // Frames per second at which changes to ambient decoration alone are shown: the art's idle clips run at 3 to 8.
  static constexpr double kAmbientRate = 5;
  // Frames per second at which a fade alone is shown: smooth to the eye, and half the drawing of the screen's rate
  // (a title fading over the level beneath redraws the whole view every frame).
  static constexpr double kFadeRate = 30;

  struct Frame {
    const DrawList* list = nullptr;  // what the frame would show
    bool viewChanged = false;        // the output's size or the camera moved
    bool mustDraw = false;           // the output lost its contents, or the frame is the last (a screenshot)
    bool input = false;              // the player pressed, moved or typed since the frame before
    double now = 0;                  // seconds, any steady clock
  };
  // Whether to draw this frame; when it says yes, call Drawn with the list that was drawn.
  bool ShouldDraw(const Frame& frame) const;
  void Drawn(DrawList list, double now);
  // Nothing the player needs to see changed: the frame shows what is on screen, or differs only in ambient decoration
  // (call before Drawn).
  bool Still(const Frame& frame) const;
  // Seconds from `now` until changes to ambient decoration alone would be drawn again.
  double NextAmbientIn(double now) const;
  const DrawList& shown() const { return shown_; }

 private:
  DrawList shown_;
  double shownAt_ = 0;
  bool any_ = false;
};

}  // namespace sf

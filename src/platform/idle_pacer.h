// IdlePacer: how long a window's frame loop may sleep once nothing on screen moves. A frame that shows nothing new
// (or only ambient decoration, drawn at its own slow rate) after one more such frame lets the loop sleep until the
// next change the world has scheduled, the ambience's next frame, or at the longest one ambient frame (what behaviours
// change in their updates shows by then); any event wakes it sooner. No SDL here, so it can be tested alone.
#pragma once

namespace sf {

class IdlePacer {
 public:
  struct Frame {
    bool still = false;       // nothing but ambient decoration changed, no input, no scene on its way
    double nextChange = 0;    // seconds until the world's next scheduled change (World::NextChangeIn)
    double nextAmbient = 0;   // seconds until ambient changes would be drawn (RedrawPolicy::NextAmbientIn)
  };
  // Seconds the loop may sleep after this frame before it steps again; 0 to go on at the frame rate.
  double Sleep(const Frame& frame);

 private:
  int stillFrames_ = 0;
};

}  // namespace sf
